// Exported path, component, copy and walk functions.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::ExportedRead;
using vk::RaiseIfError;

// The reads a drawing makes for every path and component, in the exported read's frame (see ExportedRead).
unsigned long VkGiGetPathSegmentCount(void* art, long* count) {
    // The count travels through the pointer and the status through the return value, so a count of
    // 0 is distinct from a failure.
    return ExportedRead([&](CVkDataAccess& s) { return s.GetPathSegmentCount(art, count); });
}
// The record is untyped, so the compiler cannot check what the caller passes; VkGiGetBezierPoint
// and VkGiGetArcPoint take typed points instead.
unsigned long VkGiGetPathSegment(void* component, long index, void* record) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathSegment(component, index, record)); });
}
unsigned long VkGiGetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetBezierPoint(component, index, point)); });
}
unsigned long VkGiGetArcPoint(void* component, long index, VKARCPOINT* arc) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetArcPoint(component, index, arc)); });
}
unsigned long VkGiGetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetBezierPoints(component, index, count, points)); });
}
// Takes the same index and count as VkGiGetBezierPoints but fills plain VKPOINTs and a separate
// lineOnly result, and hands its status back as a value where that one raises it.
unsigned long VkGiGetBezierAnchors(void* component, long index, long count, VKPOINT* anchors, int* lineOnly) {
    return ExportedRead(
        [&](CVkDataAccess& s) { return s.GetBezierAnchors(component, index, count, anchors, lineOnly); });
}
unsigned long VkGiGetArcPoints(void* component, long index, long count, VKARCPOINT* arcs) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetArcPoints(component, index, count, arcs); });
}
// One call has three outputs: the arcs, their count and a sibling handle. The capacity is passed
// along with the array because GetPathArcs cannot learn the array's size from the pointer.
unsigned long VkGiGetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity, long* count,
                              void** sibling) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetPathArcs(path, mask, arcs, capacity, count, sibling); });
}
// Overloaded with the indexed form below, so the two need C++ linkage; extern "C" would allow only
// one function of this name. Without an index, the position is left to the two-argument
// SetBezierPoint.
unsigned long VkGiSetBezierPoint(void* component, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierPoint(component, point)); });
}
unsigned long VkGiSetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierPoint(component, index, point)); });
}
// Has the same parameters as the indexed VkGiSetBezierPoint but reaches a different operation, so
// exchanging the two compiles without a warning.
unsigned long VkGiReplaceBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.ReplaceBezierPoint(component, index, point)); });
}
unsigned long VkGiGetPathClosed(void* path, int* closed) {
    return ExportedRead([&](CVkDataAccess& s) { return s.GetPathClosed(path, closed); });
}
unsigned long VkGiSetPathClosed(void* path, int closed) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathClosed(path, closed)); });
}
unsigned long VkGiGetPathClockWise(void* path, int* clockwise) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetPathClockWise(path, clockwise)); });
}
unsigned long VkGiSetPathClockWise(void* path, int clockwise) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetPathClockWise(path, clockwise)); });
}
unsigned long VkGiReverseBezierPoint(void* component) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.ReverseBezierPoint(component)); });
}
unsigned long VkGiSortBezierPoint(void* component, long index, int closed) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SortBezierPoint(component, index, closed)); });
}
// The point is taken by value, so the caller's own copy stays as it was.
unsigned long VkGiSetBezierStartInPoint(void* component, VKPOINT point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierStartInPoint(component, point)); });
}
unsigned long VkGiCopyPath(void* source, short placement, void* reference, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CopyPath(source, placement, reference, newArt)); });
}
// userData is passed on without being looked at here. A code raised while the callback runs goes
// to whichever context is innermost at that moment, so a callback that pushes its own context has
// to pop it before it returns; otherwise a later raise would land in a frame that is gone.
unsigned long VkGiTracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.TracePath(root, mask, userData, callback)); });
}
