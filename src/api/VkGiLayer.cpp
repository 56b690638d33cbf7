// Exported layer functions.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::RaiseIfError;

// Passes layer calls through to a CVkDataAccess object: each function wraps one method call in a
// lambda, and Exported supplies the object and the returned value. RaiseIfError raises a non-zero
// method result, while 0 lets the lambda finish. The lambdas capture the parameters by reference,
// so they have to run before the exported function returns.
unsigned long VkGiCreateLayer(short position, void* reference, void** newLayer) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CreateLayer(position, reference, newLayer)); });
}
unsigned long VkGiGetLayer(void** layer, short index) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayer(layer, index)); });
}
// A void** converts to void* without a cast, so passing the address of a layer handle instead of
// the handle itself still compiles.
unsigned long VkGiDeleteLayer(void* layer) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.DeleteLayer(layer)); });
}
unsigned long VkGiGetLayerName(void* layer, char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayerName(layer, name)); });
}
unsigned long VkGiSetLayerName(void* layer, const char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetLayerName(layer, name)); });
}
unsigned long VkGiGetLayerFromName(void** layer, const char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayerFromName(layer, name)); });
}
unsigned long VkGiGetLayerColor(void* layer, VKCOLOR* color, int* hasColor) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayerColor(layer, color, hasColor)); });
}
unsigned long VkGiSetLayerColor(void* layer, const VKCOLOR* color, const char* colorName) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetLayerColor(layer, color, colorName)); });
}
unsigned long VkGiGetLayerColorName(void* layer, char* colorName) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayerColorName(layer, colorName)); });
}
