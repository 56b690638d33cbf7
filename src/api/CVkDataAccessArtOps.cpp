// Store operations of the art and colour functions: each runs one operation of a command object and
// returns its code.
#include "api/CVkArtCmd.h"
#include "api/CVkPathCmd.h"
#include "model/CVkDataAccess.h"

// The command object lives for this one call, so nothing it holds, such as accumulated bounds,
// carries over to the next store call.
unsigned long CVkDataAccess::CreateArt(short type, short placement, void* reference, void** newArt) {
    CVkArtCmd cmd;
    return cmd.CreateArt(type, placement, reference, newArt);
}

// `type` must match the source's own kind; it does not convert the copy to another kind.
unsigned long CVkDataAccess::CopyArt(short type, short placement, void* reference, void* source, void** newArt) {
    CVkArtCmd cmd;
    return cmd.CopyArt(type, placement, reference, source, newArt);
}

// Passes the address of the caller's handle, not the handle itself.
unsigned long CVkDataAccess::DeleteArt(void** art) {
    CVkArtCmd cmd;
    return cmd.DeleteArt(art);
}

unsigned long CVkDataAccess::GetArtType(void* art, short* type) {
    CVkArtCmd cmd;
    return cmd.GetArtType(art, type);
}

// Null with code 0 means the art has no parent.
unsigned long CVkDataAccess::GetArtParent(void* art, void** parent) {
    CVkArtCmd cmd;
    return cmd.GetArtParent(art, parent);
}

unsigned long CVkDataAccess::GetArtFirstChild(void* art, void** child) {
    CVkArtCmd cmd;
    return cmd.GetArtFirstChild(art, child);
}

// Art without a parent has no siblings and gives null with code 0, here and in the
// previous-sibling call.
unsigned long CVkDataAccess::GetArtSibling(void* art, void** sibling) {
    CVkArtCmd cmd;
    return cmd.GetArtSibling(art, sibling);
}

unsigned long CVkDataAccess::GetArtPreSibling(void* art, void** sibling) {
    CVkArtCmd cmd;
    return cmd.GetArtPreSibling(art, sibling);
}

// CVkArtCmd::SelectionCallback also reads bounds through this call, so a change here reaches the
// accumulated bounds too.
unsigned long CVkDataAccess::GetArtBounds(void* art, VKRECT* rect) {
    CVkArtCmd cmd;
    return cmd.GetArtBounds(art, rect);
}

unsigned long CVkDataAccess::SetBoundingBox(void* art, const VKRECT* rect) {
    CVkArtCmd cmd;
    return cmd.SetBoundingBox(art, rect);
}

unsigned long CVkDataAccess::GetArtMatrix(void* art, VKVIFMATRIX* matrix) {
    CVkArtCmd cmd;
    return cmd.GetArtMatrix(art, matrix);
}

unsigned long CVkDataAccess::SetArtMatrix(void* art, const VKVIFMATRIX* matrix) {
    CVkArtCmd cmd;
    return cmd.SetArtMatrix(art, matrix);
}

// The length of `value` is not passed, so the caller must supply a buffer large enough for the tag
// text.
unsigned long CVkDataAccess::GetArtTag(void* art, const char* key, char* value) {
    CVkArtCmd cmd;
    return cmd.GetArtTag(art, key, value);
}

// The pointers are not const in this signature, but the command takes them as const and does not
// write through them.
unsigned long CVkDataAccess::SetArtTag(void* art, char* key, char* value) {
    CVkArtCmd cmd;
    return cmd.SetArtTag(art, key, value);
}

// Selection belongs to the path command object, unlike the neighbouring calls that use the art
// command.
unsigned long CVkDataAccess::SetSelect(void* art, int select) {
    CVkPathCmd cmd;
    return cmd.SetSelect(art, select);
}

unsigned long CVkDataAccess::GetSelect(void* art, int* select) {
    CVkPathCmd cmd;
    return cmd.GetSelect(art, select);
}

// The destination comes first. The group must already exist, and the compound must have a parent.
unsigned long CVkDataAccess::ConvertCompoundToGroup(void* group, void* compound) {
    CVkArtCmd cmd;
    return cmd.ConvertCompoundToGroup(group, compound);
}

// `index` picks the slot of a path and has no effect for a layer.
unsigned long CVkDataAccess::GetPathColor(short index, void* art, VKCOLOR* color, int* hasColor) {
    CVkArtCmd cmd;
    return cmd.GetPathColor(index, art, color, hasColor);
}

unsigned long CVkDataAccess::GetPathColorName(short index, void* art, char* name) {
    CVkArtCmd cmd;
    return cmd.GetPathColorName(index, art, name);
}

// Sets colour and name together; `color` must not be null, since the command dereferences it.
unsigned long CVkDataAccess::SetPathColor(short index, void* art, const VKCOLOR* color, const char* name) {
    CVkArtCmd cmd;
    return cmd.SetPathColor(index, art, color, name);
}

// The way to change a name without supplying colour values.
unsigned long CVkDataAccess::SetPathColorName(short index, void* art, const char* name) {
    CVkArtCmd cmd;
    return cmd.SetPathColorName(index, art, name);
}
