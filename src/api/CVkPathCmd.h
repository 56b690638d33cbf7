// Command object of the path family: segment and point access, orientation values, Bezier editing, path
// copies, the path walk and group selection. Each operation validates in a fixed order inside its own
// exception context and returns 0 or the first code raised.
#ifndef VK_API_CVKPATHCMD_H
#define VK_API_CVKPATHCMD_H

#include <vk/VkGi.h>
#include <vk/VkTypes.h>

class CVkPathCmd {
public:
    CVkPathCmd() = default;
    virtual ~CVkPathCmd() = default;
    CVkPathCmd(const CVkPathCmd&) = delete;
    CVkPathCmd& operator=(const CVkPathCmd&) = delete;

    unsigned long GetPathSegmentCount(void* art, long* count);
    unsigned long GetPathSegment(void* component, long index, void* record);
    unsigned long GetBezierPoint(void* component, long index, VKBEZIERPOINT* point);
    unsigned long GetArcPoint(void* component, long index, VKARCPOINT* arc);
    unsigned long GetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points);
    unsigned long GetBezierAnchors(void* component, long index, long count, VKPOINT* anchors, int* lineOnly);
    unsigned long GetArcPoints(void* component, long index, long count, VKARCPOINT* arcs);
    unsigned long GetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity, long* count,
                              void** sibling);
    unsigned long AppendBezierPoint(void* component, const VKBEZIERPOINT* point);
    unsigned long InsertBezierPoint(void* component, long index, const VKBEZIERPOINT* point);
    unsigned long ReplaceBezierPoint(void* component, long index, const VKBEZIERPOINT* point);
    unsigned long GetPathClosed(void* path, int* closed);
    unsigned long SetPathClosed(void* path, int closed);
    unsigned long GetPathClockWise(void* path, int* clockwise);
    unsigned long SetPathClockWise(void* path, int clockwise);
    unsigned long ReverseBezierPoint(void* component);
    unsigned long SortBezierPoint(void* component, long index, int closed);
    unsigned long SetBezierStartInPoint(void* component, VKPOINT point);
    unsigned long CopyPath(void* source, short placement, void* reference, void** newArt);
    unsigned long TracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback);
    unsigned long SetSelect(void* art, int select);
    unsigned long GetSelect(void* art, int* select);

    // This and the next function return a point index, or -1 if the component is not a Bezier, so
    // the result must not be read as an error code.
    long GetPrevPointIndex(void* component, long index);
    long GetNextPointIndex(void* component, long index);
    unsigned long RotateBezierPoint(void* component, long index);
    unsigned long AddArcPoint(void* component, const VKARCPOINT* arc);
    unsigned long CalcPathBounds(void* art, VKRECT* rect);
    unsigned long TrimPathStorage(void* path);
    unsigned long AppendLinePoints(void* component, const VKPOINT* anchors, int count);
};

#endif
