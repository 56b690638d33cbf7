// Store operations of the path and component functions: each runs one operation of a path command object
// and returns its code.
#include "api/CVkPathCmd.h"
#include "model/CVkDataAccess.h"

// The command object is a local, so whatever it holds ends with the call. State that has to
// outlast one store call must live in the art or in the caller's variables.
unsigned long CVkDataAccess::GetPathSegmentCount(void* art, long* count) {
    CVkPathCmd cmd;
    return cmd.GetPathSegmentCount(art, count);
}

// Both the component handle and the record are untyped, so the compiler accepts a path handle or a
// record of the wrong struct here.
unsigned long CVkDataAccess::GetPathSegment(void* component, long index, void* record) {
    CVkPathCmd cmd;
    return cmd.GetPathSegment(component, index, record);
}

unsigned long CVkDataAccess::GetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    CVkPathCmd cmd;
    return cmd.GetBezierPoint(component, index, point);
}

// The turn comes from direction, with sweep giving only the size. Around center (0,0) from start
// (10,0), a sweep of 90 ends at (0,10) for direction 1 and at (0,-10) for -1.
unsigned long CVkDataAccess::GetArcPoint(void* component, long index, VKARCPOINT* arc) {
    CVkPathCmd cmd;
    return cmd.GetArcPoint(component, index, arc);
}

unsigned long CVkDataAccess::GetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points) {
    CVkPathCmd cmd;
    return cmd.GetBezierPoints(component, index, count, points);
}

// The anchors come back as bare VKPOINTs, so handles and the extra bytes have no place in this
// result.
unsigned long CVkDataAccess::GetBezierAnchors(void* component, long index, long count, VKPOINT* anchors,
                                              int* lineOnly) {
    CVkPathCmd cmd;
    return cmd.GetBezierAnchors(component, index, count, anchors, lineOnly);
}

unsigned long CVkDataAccess::GetArcPoints(void* component, long index, long count, VKARCPOINT* arcs) {
    CVkPathCmd cmd;
    return cmd.GetArcPoints(component, index, count, arcs);
}

unsigned long CVkDataAccess::GetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity,
                                         long* count, void** sibling) {
    CVkPathCmd cmd;
    return cmd.GetPathArcs(path, mask, arcs, capacity, count, sibling);
}

// The overload decides the operation: without an index the point goes to the append operation,
// with one to the insert operation. Dropping the index argument therefore still compiles but
// changes the edit.
unsigned long CVkDataAccess::SetBezierPoint(void* component, VKBEZIERPOINT* point) {
    CVkPathCmd cmd;
    return cmd.AppendBezierPoint(component, point);
}

unsigned long CVkDataAccess::SetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    CVkPathCmd cmd;
    return cmd.InsertBezierPoint(component, index, point);
}

unsigned long CVkDataAccess::ReplaceBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    CVkPathCmd cmd;
    return cmd.ReplaceBezierPoint(component, index, point);
}

unsigned long CVkDataAccess::GetPathClosed(void* path, int* closed) {
    CVkPathCmd cmd;
    return cmd.GetPathClosed(path, closed);
}

unsigned long CVkDataAccess::SetPathClosed(void* path, int closed) {
    CVkPathCmd cmd;
    return cmd.SetPathClosed(path, closed);
}

unsigned long CVkDataAccess::GetPathClockWise(void* path, int* clockwise) {
    CVkPathCmd cmd;
    return cmd.GetPathClockWise(path, clockwise);
}

unsigned long CVkDataAccess::SetPathClockWise(void* path, int clockwise) {
    CVkPathCmd cmd;
    return cmd.SetPathClockWise(path, clockwise);
}

unsigned long CVkDataAccess::ReverseBezierPoint(void* component) {
    CVkPathCmd cmd;
    return cmd.ReverseBezierPoint(component);
}

unsigned long CVkDataAccess::SortBezierPoint(void* component, long index, int closed) {
    CVkPathCmd cmd;
    return cmd.SortBezierPoint(component, index, closed);
}

// The point is taken by value, so the caller's own copy stays as it was.
unsigned long CVkDataAccess::SetBezierStartInPoint(void* component, VKPOINT point) {
    CVkPathCmd cmd;
    return cmd.SetBezierStartInPoint(component, point);
}

// The source comes first here, while CVkArtCmd::CopyArt takes it after the reference. Both are
// void pointers, so swapped arguments still compile.
unsigned long CVkDataAccess::CopyPath(void* source, short placement, void* reference, void** newArt) {
    CVkPathCmd cmd;
    return cmd.CopyPath(source, placement, reference, newArt);
}

// The callback may call back into the store, as CVkArtCmd::SelectionCallback does for flags and
// bounds; those reads use command objects of their own. With that callback, userData must be a
// CVkArtCmd, and ResetBounds has to run before a new trace, or the earlier rectangle is widened:
// right 10 merged with right 30 gives 30, even if the 10 came from the last trace.
unsigned long CVkDataAccess::TracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback) {
    CVkPathCmd cmd;
    return cmd.TracePath(root, mask, userData, callback);
}

unsigned long CVkDataAccess::RotateBezierPoint(void* component, long index) {
    CVkPathCmd cmd;
    return cmd.RotateBezierPoint(component, index);
}

unsigned long CVkDataAccess::AddArcPoint(void* component, VKARCPOINT* arc) {
    CVkPathCmd cmd;
    return cmd.AddArcPoint(component, arc);
}

unsigned long CVkDataAccess::CalcPathBounds(void* art, VKRECT* rect) {
    CVkPathCmd cmd;
    return cmd.CalcPathBounds(art, rect);
}

unsigned long CVkDataAccess::TrimPathStorage(void* path) {
    CVkPathCmd cmd;
    return cmd.TrimPathStorage(path);
}

unsigned long CVkDataAccess::AppendLinePoints(void* component, const VKPOINT* anchors, int count) {
    CVkPathCmd cmd;
    return cmd.AppendLinePoints(component, anchors, count);
}

// Unlike the operations above, this returns the operation's signed result directly, with no out
// parameter, so the value must not be tested as an error code.
long CVkDataAccess::GetPrevPointIndex(void* component, long index) {
    CVkPathCmd cmd;
    return cmd.GetPrevPointIndex(component, index);
}

long CVkDataAccess::GetNextPointIndex(void* component, long index) {
    CVkPathCmd cmd;
    return cmd.GetNextPointIndex(component, index);
}
