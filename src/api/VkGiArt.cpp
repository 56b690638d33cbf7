// Exported art functions (the bounds queries over reference maps and the register-mark check live with
// the reference-map functions).
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::ExportedOutOfLine;
using vk::RaiseIfError;

unsigned long VkGiCreateArt(short type, short placement, void* reference, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CreateArt(type, placement, reference, newArt)); });
}
unsigned long VkGiCopyArt(short type, short placement, void* reference, void* source, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CopyArt(type, placement, reference, source, newArt)); });
}
unsigned long VkGiDeleteArt(void** art) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.DeleteArt(art)); });
}
// The walks through the tree cannot fail for a handle (see CVkArtCmd): they answer it without this
// function's frame; a null handle goes through the frame and fails there, as before.
unsigned long VkGiGetArtType(void* art, short* type) {
    if (art != nullptr) return CVkDataAccess::GetInstance()->GetArtType(art, type);
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArtType(art, type)); });
}
unsigned long VkGiGetArtParent(void* art, void** parent) {
    if (art != nullptr) return CVkDataAccess::GetInstance()->GetArtParent(art, parent);
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArtParent(art, parent)); });
}
unsigned long VkGiGetArtFirstChild(void* art, void** child) {
    if (art != nullptr) return CVkDataAccess::GetInstance()->GetArtFirstChild(art, child);
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArtFirstChild(art, child)); });
}
unsigned long VkGiGetArtSibling(void* art, void** sibling) {
    if (art != nullptr) return CVkDataAccess::GetInstance()->GetArtSibling(art, sibling);
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArtSibling(art, sibling)); });
}
unsigned long VkGiGetArtPreSibling(void* art, void** sibling) {
    if (art != nullptr) return CVkDataAccess::GetInstance()->GetArtPreSibling(art, sibling);
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArtPreSibling(art, sibling)); });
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
unsigned long VkGiSetSelect(void* art, int select) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetSelect(art, select)); });
}
unsigned long VkGiGetSelect(void* art, int* select) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetSelect(art, select)); });
}
unsigned long VkGiConvertCompoundToGroup(void* group, void* compound) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.ConvertCompoundToGroup(group, compound)); });
}
