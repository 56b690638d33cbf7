// Exported art functions (the bounds queries over reference maps and the register-mark check live with
// the reference-map functions).
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::ExportedRead;
using vk::RaiseIfError;

// CreateArt reports by status, and the lambda returns nothing, so RaiseIfError is what carries a
// failure out. A 0 falls through; any other code goes to Exception, which records it as the last
// raised code and leaves the lambda for the innermost context. Codes built by gMakeErrCode have
// their lowest bit set, as in 0x02000301 for module 2, code 3, so none of them passes for success.
unsigned long VkGiCreateArt(short type, short placement, void* reference, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CreateArt(type, placement, reference, newArt)); });
}
// The reference comes before the source here, while VkGiCopyPath takes the source first. Both are
// void*, so swapped arguments still compile.
unsigned long VkGiCopyArt(short type, short placement, void* reference, void* source, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CopyArt(type, placement, reference, source, newArt)); });
}
// Takes the address of the caller's handle, not the handle itself as the other calls do, so
// DeleteArt can change the caller's variable.
unsigned long VkGiDeleteArt(void** art) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.DeleteArt(art)); });
}
// The walks through the tree, which a drawing makes for every path, in the exported read's frame (see
// ExportedRead).
unsigned long VkGiGetArtType(void* art, short* type) {
    // The lambda must return the status: unlike in Exported, no RaiseIfError stands here to pass a
    // failure on.
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArtType(art, type); });
}
unsigned long VkGiGetArtParent(void* art, void** parent) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArtParent(art, parent); });
}
unsigned long VkGiGetArtFirstChild(void* art, void** child) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArtFirstChild(art, child); });
}
unsigned long VkGiGetArtSibling(void* art, void** sibling) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArtSibling(art, sibling); });
}
unsigned long VkGiGetArtPreSibling(void* art, void** sibling) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArtPreSibling(art, sibling); });
}
unsigned long VkGiGetArtBounds(void* art, VKRECT* rect) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetArtBounds(art, rect)); });
}
unsigned long VkGiSetBoundingBox(void* art, const VKRECT* rect) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBoundingBox(art, rect)); });
}
unsigned long VkGiGetArtMatrix(void* art, VKVIFMATRIX* matrix) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetArtMatrix(art, matrix)); });
}
unsigned long VkGiSetArtMatrix(void* art, const VKVIFMATRIX* matrix) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetArtMatrix(art, matrix)); });
}
unsigned long VkGiGetArtTag(void* art, const char* key, char* value) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetArtTag(art, key, value)); });
}
unsigned long VkGiSetArtTag(void* art, char* key, char* value) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetArtTag(art, key, value)); });
}
// The int is handed on as given, not reduced to 0 or 1.
unsigned long VkGiSetSelect(void* art, int select) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetSelect(art, select)); });
}
unsigned long VkGiGetSelect(void* art, int* select) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetSelect(art, select)); });
}
// Group first, compound second; both are void*, so the compiler cannot notice a swap.
unsigned long VkGiConvertCompoundToGroup(void* group, void* compound) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.ConvertCompoundToGroup(group, compound)); });
}
