// Exported attribute functions (flags, property bits, start segment, pattern id, plot info) of any art.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::ExportedRead;
using vk::RaiseIfError;

// Read for every path a drawing traces, in the exported read's frame (see ExportedRead).
unsigned long VkGiGetPathAttrFlag(void* art, unsigned char* flags) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetPathAttrFlag(art, flags); });
}
unsigned long VkGiSetPathAttrFlag(void* art, unsigned char flags) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathAttrFlag(art, flags)); });
}
// The bits arrive in a signed short, so a value with the top bit set is negative: 0x8000 is
// -32768, and widening it to int fills the upper bits with ones.
unsigned long VkGiSetPathProp(void* art, short prop) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathProp(art, prop)); });
}
unsigned long VkGiGetPathStartSegment(void* art, short* segment) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathStartSegment(art, segment)); });
}
// A wider argument is narrowed to short before the call is made: 40000 arrives as -25536.
unsigned long VkGiSetPathStartSegment(void* art, short segment) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathStartSegment(art, segment)); });
}
// The result is a reference, so the call site shows no address operator and the caller must have a
// long variable, not an int, to bind to it.
unsigned long VkGiGetPathPatternID(void* art, long& id) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathPatternID(art, id)); });
}
unsigned long VkGiSetPathPatternID(void* art, long id) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathPatternID(art, id)); });
}
// Mixes both styles of output: value is bound by reference, text is written through a pointer.
unsigned long VkGiGetPathPlotInfo(void* art, int& value, char* text) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathPlotInfo(art, value, text)); });
}
unsigned long VkGiSetPathPlotInfo(void* art, int value, const char* text) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathPlotInfo(art, value, text)); });
}
