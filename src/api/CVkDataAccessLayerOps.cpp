// Store operations of the layer functions: each runs one operation of a layer (or, for colours, art)
// command object and returns its code.
#include "api/CVkArtCmd.h"
#include "api/CVkLayerCmd.h"
#include "model/CVkDataAccess.h"

// `reference` may be null; if given, it must be a layer, otherwise the code is (3,13).
unsigned long CVkDataAccess::CreateLayer(short position, void* reference, void** newLayer) {
    CVkLayerCmd cmd;
    return cmd.CreateLayer(position, reference, newLayer);
}

unsigned long CVkDataAccess::GetLayer(void** layer, short index) {
    CVkLayerCmd cmd;
    return cmd.GetLayer(layer, index);
}

// A null handle gives (3,16) and art of another kind (3,14).
unsigned long CVkDataAccess::DeleteLayer(void* layer) {
    CVkLayerCmd cmd;
    return cmd.DeleteLayer(layer);
}

unsigned long CVkDataAccess::GetLayerName(void* layer, char* name) {
    CVkLayerCmd cmd;
    return cmd.GetLayerName(layer, name);
}

// A null layer gives (6,16) here but (3,16) when the name is read.
unsigned long CVkDataAccess::SetLayerName(void* layer, const char* name) {
    CVkLayerCmd cmd;
    return cmd.SetLayerName(layer, name);
}

// No match is not an error: the code is 0 and the output is null.
unsigned long CVkDataAccess::GetLayerFromName(void** layer, const char* name) {
    CVkLayerCmd cmd;
    return cmd.GetLayerFromName(layer, name);
}

// Layer colours go through the art command, which shares its colour code with paths. Art that is
// not a layer therefore gives (3,7), not the (3,14) of the name calls.
unsigned long CVkDataAccess::GetLayerColor(void* layer, VKCOLOR* color, int* hasColor) {
    CVkArtCmd cmd;
    return cmd.GetLayerColor(layer, color, hasColor);
}

unsigned long CVkDataAccess::SetLayerColor(void* layer, const VKCOLOR* color, const char* colorName) {
    CVkArtCmd cmd;
    return cmd.SetLayerColor(layer, color, colorName);
}

unsigned long CVkDataAccess::GetLayerColorName(void* layer, char* colorName) {
    CVkArtCmd cmd;
    return cmd.GetLayerColorName(layer, colorName);
}
