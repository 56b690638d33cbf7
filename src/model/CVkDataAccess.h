// The document store: the process-wide owner of every VIF document, the active document, the progress
// functions and the version answers, and one store operation per exported document function.
//
// A store operation has the parameters of its exported function and returns the code instead of raising it,
// so that code already running in a context of its own (the import builder, the geometry functions) calls it
// directly. The art, layer and path operations run one operation of a command object (CVkLayerCmd, CVkArtCmd,
// CVkPathCmd); the document operations work on the store itself.
//
// Art that no container holds (a node created or copied with a placement outside 0..5, a child its container
// refused, art taken out of the tree by DeleteArt or ConvertCompoundToGroup, a layer created with a position
// outside 0..3) is kept by the store, so that its handle stays valid and it is destroyed at the latest by
// DeleteAllDocuments or when the library is unloaded.
#ifndef VK_MODEL_CVKDATAACCESS_H
#define VK_MODEL_CVKDATAACCESS_H

#include "model/CVkVIFData.h"

#include <vk/VkGi.h>
#include <vk/VkTypes.h>

#include <memory>
#include <unordered_set>
#include <vector>

class CVkArt;

class CVkDataAccess {
public:
    using ProgressStartProc = void (*)(void*, short, int*);
    using ProgressStepProc = void (*)(void*, short, short);
    using ProgressEndProc = void (*)(void*);
    using ProgressAbortProc = void (*)(void*);
    using ProgressTextProc = void (*)(void*, char*);

    // Created on the first call; destroyed, with every remaining document, when the library is unloaded.
    // Defined here: every exported function asks for it, and a call cost more than the answer.
    static CVkDataAccess* GetInstance() {
        static CVkDataAccess store;
        return &store;
    }
    virtual ~CVkDataAccess();
    CVkDataAccess(const CVkDataAccess&) = delete;
    CVkDataAccess& operator=(const CVkDataAccess&) = delete;

    // --- the store itself
    short GetActiveDocumentIndex() const { return active_; }
    CVkVIFMemoryData* GetActiveDocument() const;
    // Takes over a node that no container holds (see the file comment).
    void KeepDetached(CVkArt* art);
    // Destroys a node kept by KeepDetached; false when the store does not keep it.
    bool DestroyDetached(CVkArt* art);
    // To be called just before `root` and its subtree are destroyed: every node the store keeps whose parent
    // lies in that subtree loses its parent. Kept art stays valid, so its parent query and everything that
    // goes through its parent (siblings, placements next to it, unlinking) must never reach destroyed art.
    void ReleaseParentsInside(CVkArt* root);

    // --- documents, version, progress (no command object)
    unsigned long CreateDocument(short kind, short* index);
    unsigned long GetActiveDocumentIndex(short* index);
    unsigned long SetActiveDocument(short index);
    unsigned long DeleteActiveDocument();
    unsigned long DeleteAllDocuments();
    unsigned long GetDocBoundBox(VKRECT* rect);
    unsigned long SetDocBoundingBox(const VKRECT* rect);
    unsigned long GetLayerCount(short* count);
    unsigned long GetLibVersion(short* major, short* minor, short* revision);
    unsigned long SetUseLibVersion(short major, short minor);
    unsigned long SetProgressFunction(ProgressStartProc start, ProgressStepProc step, ProgressEndProc end,
                                      ProgressAbortProc abort, ProgressTextProc text);

    // --- layers (CVkLayerCmd; the colour operations CVkArtCmd)
    unsigned long CreateLayer(short position, void* reference, void** newLayer);
    unsigned long GetLayer(void** layer, short index);
    unsigned long DeleteLayer(void* layer);
    unsigned long GetLayerName(void* layer, char* name);
    unsigned long SetLayerName(void* layer, const char* name);
    unsigned long GetLayerFromName(void** layer, const char* name);
    unsigned long GetLayerColor(void* layer, VKCOLOR* color, int* hasColor);
    unsigned long SetLayerColor(void* layer, const VKCOLOR* color, const char* colorName);
    unsigned long GetLayerColorName(void* layer, char* colorName);

    // --- art (CVkArtCmd; the selection pair CVkPathCmd)
    unsigned long CreateArt(short type, short placement, void* reference, void** newArt);
    unsigned long CopyArt(short type, short placement, void* reference, void* source, void** newArt);
    unsigned long DeleteArt(void** art);
    unsigned long GetArtType(void* art, short* type);
    unsigned long GetArtParent(void* art, void** parent);
    unsigned long GetArtFirstChild(void* art, void** child);
    unsigned long GetArtSibling(void* art, void** sibling);
    unsigned long GetArtPreSibling(void* art, void** sibling);
    unsigned long GetArtBounds(void* art, VKRECT* rect);
    unsigned long SetBoundingBox(void* art, const VKRECT* rect);
    unsigned long GetArtMatrix(void* art, VKVIFMATRIX* matrix);
    unsigned long SetArtMatrix(void* art, const VKVIFMATRIX* matrix);
    unsigned long GetArtTag(void* art, const char* key, char* value);
    unsigned long SetArtTag(void* art, char* key, char* value);
    unsigned long SetSelect(void* art, int select);
    unsigned long GetSelect(void* art, int* select);
    unsigned long ConvertCompoundToGroup(void* group, void* compound);
    // Defined with the reference-map functions.
    unsigned long GetArtsBoundsByFlag(VKRECT* rect, unsigned char mask, int all);
    unsigned long GetArtsBoundsByKey(VKRECT* rect, const char* key);
    unsigned long CheckTombo(short table);

    // --- paths and components (CVkPathCmd)
    unsigned long GetPathSegmentCount(void* art, long* count);
    unsigned long GetPathSegment(void* component, long index, void* record);
    unsigned long GetBezierPoint(void* component, long index, VKBEZIERPOINT* point);
    unsigned long GetArcPoint(void* component, long index, VKARCPOINT* arc);
    unsigned long GetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points);
    unsigned long GetBezierAnchors(void* component, long index, long count, VKPOINT* anchors, int* lineOnly);
    unsigned long GetArcPoints(void* component, long index, long count, VKARCPOINT* arcs);
    unsigned long GetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity, long* count,
                              void** sibling);
    unsigned long SetBezierPoint(void* component, VKBEZIERPOINT* point);  // appends
    unsigned long SetBezierPoint(void* component, long index, VKBEZIERPOINT* point);  // inserts before index
    unsigned long ReplaceBezierPoint(void* component, long index, VKBEZIERPOINT* point);
    unsigned long GetPathClosed(void* path, int* closed);
    unsigned long SetPathClosed(void* path, int closed);
    unsigned long GetPathClockWise(void* path, int* clockwise);
    unsigned long SetPathClockWise(void* path, int clockwise);
    unsigned long ReverseBezierPoint(void* component);
    unsigned long SortBezierPoint(void* component, long index, int closed);
    unsigned long SetBezierStartInPoint(void* component, VKPOINT point);
    unsigned long CopyPath(void* source, short placement, void* reference, void** newArt);
    unsigned long TracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback);

    // --- colours (CVkArtCmd): index 1 or 2 chooses a path's slot; a layer ignores it
    unsigned long GetPathColor(short index, void* art, VKCOLOR* color, int* hasColor);
    unsigned long GetPathColorName(short index, void* art, char* name);
    unsigned long SetPathColor(short index, void* art, const VKCOLOR* color, const char* name);
    unsigned long SetPathColorName(short index, void* art, const char* name);

    // --- attributes of any art (the record is read and attached through CVkArtCmd)
    unsigned long GetPathAttrFlag(void* art, unsigned char* flags);
    unsigned long SetPathAttrFlag(void* art, unsigned char flags);
    unsigned long SetPathProp(void* art, short prop);
    unsigned long GetPathStartSegment(void* art, short* segment);
    unsigned long SetPathStartSegment(void* art, short segment);
    unsigned long GetPathPatternID(void* art, long& id);
    unsigned long SetPathPatternID(void* art, long id);
    unsigned long GetPathPlotInfo(void* art, int& value, char* text);
    unsigned long SetPathPlotInfo(void* art, int value, const char* text);

    // --- store operations without an exported function (CVkPathCmd)
    // The index before / after `index` in a Bezier component, cyclic; -1 for a null or non-Bezier handle.
    long GetPrevPointIndex(void* component, long index);
    long GetNextPointIndex(void* component, long index);
    // The point at index becomes the first; startIn is not touched. Null (5,13); not a Bezier (5,14).
    unsigned long RotateBezierPoint(void* component, long index);
    // Appends a copy of the record to an arc component. Null (5,13); not an arc component (5,14).
    unsigned long AddArcPoint(void* component, VKARCPOINT* arc);
    // The art's CalcBounds: a path's bounds from its components, (5,8) without components; any other art
    // leaves the rectangle as it was. Null (5,13).
    unsigned long CalcPathBounds(void* art, VKRECT* rect);
    // Gives back the spare storage of a finished path's components (the importer calls it when a path is
    // complete); nothing a caller can read changes. Null (5,13); not a path (5,14).
    unsigned long TrimPathStorage(void* path);
    // Appends `count` line points (both handles on the anchor, no extra bytes) with the given anchors, in
    // order: what as many appends of such points do, in one step. Null (5,13); not a Bezier (5,14).
    unsigned long AppendLinePoints(void* component, const VKPOINT* anchors, int count);

private:
    CVkDataAccess() = default;

    ProgressStartProc progressStart_ = nullptr;
    ProgressStepProc progressStep_ = nullptr;
    ProgressEndProc progressEnd_ = nullptr;
    ProgressAbortProc progressAbort_ = nullptr;
    ProgressTextProc progressText_ = nullptr;
    std::vector<std::unique_ptr<CVkVIFMemoryData>> documents_;  // an empty slot for a deleted document
    short active_ = -1;
    short usedMajor_ = 1;
    short usedMinor_ = 3;
    std::unordered_set<CVkArt*> detached_;  // owning
};

#endif
