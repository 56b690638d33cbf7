// Exported colour functions of paths and layers.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::RaiseIfError;

// Gets and sets the colours of an art through CVkDataAccess, as a VKCOLOR or by name, and raises
// non-zero results with RaiseIfError. The index comes before the art, whereas the attribute
// functions take the art first.
unsigned long VkGiGetPathColor(short index, void* art, VKCOLOR* color, int* hasColor) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathColor(index, art, color, hasColor)); });
}
unsigned long VkGiGetPathColorName(short index, void* art, char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathColorName(index, art, name)); });
}
// Passes a colour record and a name together; VkGiSetPathColorName passes the name alone.
unsigned long VkGiSetPathColor(short index, void* art, const VKCOLOR* color, const char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathColor(index, art, color, name)); });
}
unsigned long VkGiSetPathColorName(short index, void* art, const char* name) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathColorName(index, art, name)); });
}
