// Exported path, component, copy and walk functions.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::ExportedOutOfLine;
using vk::RaiseIfError;

// The reads a drawing makes for every path and component answer the common case without this function's
// frame (see CVkPathCmd); anything the store refuses goes through the frame and fails there, as before.
unsigned long VkGiGetPathSegmentCount(void* art, long* count) {
    if (art != nullptr && CVkDataAccess::GetInstance()->GetPathSegmentCount(art, count) == 0) return 0;
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetPathSegmentCount(art, count)); });
}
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
unsigned long VkGiGetBezierAnchors(void* component, long index, long count, VKPOINT* anchors, int* lineOnly) {
    if (component != nullptr &&
        CVkDataAccess::GetInstance()->GetBezierAnchors(component, index, count, anchors, lineOnly) == 0)
        return 0;
    return ExportedOutOfLine(
        [&](CVkDataAccess& s) { RaiseIfError(s.GetBezierAnchors(component, index, count, anchors, lineOnly)); });
}
unsigned long VkGiGetArcPoints(void* component, long index, long count, VKARCPOINT* arcs) {
    if (component != nullptr && CVkDataAccess::GetInstance()->GetArcPoints(component, index, count, arcs) == 0)
        return 0;
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetArcPoints(component, index, count, arcs)); });
}
unsigned long VkGiSetBezierPoint(void* component, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierPoint(component, point)); });
}
unsigned long VkGiSetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierPoint(component, index, point)); });
}
unsigned long VkGiReplaceBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.ReplaceBezierPoint(component, index, point)); });
}
unsigned long VkGiGetPathClosed(void* path, int* closed) {
    if (path != nullptr && CVkDataAccess::GetInstance()->GetPathClosed(path, closed) == 0) return 0;
    return ExportedOutOfLine([&](CVkDataAccess& s) { RaiseIfError(s.GetPathClosed(path, closed)); });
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
unsigned long VkGiSetBezierStartInPoint(void* component, VKPOINT point) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetBezierStartInPoint(component, point)); });
}
unsigned long VkGiCopyPath(void* source, short placement, void* reference, void** newArt) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CopyPath(source, placement, reference, newArt)); });
}
unsigned long VkGiTracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.TracePath(root, mask, userData, callback)); });
}
