// The document API: documents, layers, art, paths, reference maps, cut order, progress and version functions.
// Every function returns 0 or an error code (see VkError.h); out-parameters are meaningful only after 0. Art
// handles are opaque pointers to nodes of a document in the store. These functions have C++ linkage.
#ifndef VK_VKGI_H
#define VK_VKGI_H

#include "VkError.h"
#include "VkTypes.h"

using VkTraceProc     = unsigned long (*)(void* userData, void* art);
using VkTraceInfoProc = unsigned long (*)(void* userData, void* art, const char* userInfo);

// documents, version, progress
unsigned long VkGiCreateDocument(short kind, short* index);
unsigned long VkGiGetActiveDocumentIndex(short* index);
unsigned long VkGiSetActiveDocument(short index);
unsigned long VkGiDeleteActiveDocument();
unsigned long VkGiDeleteAllDocuments();
unsigned long VkGiGetDocBoundBox(VKRECT* rect);
unsigned long VkGiSetDocBoundingBox(const VKRECT* rect);
unsigned long VkGiGetLayerCount(short* count);
unsigned long VkGiGetLibVersion(short* major, short* minor, short* revision);
unsigned long VkGiSetUseLibVersion(short major, short minor);
unsigned long VkGiSetProgressFunction(void (*)(void*, short, int*), void (*)(void*, short, short),
                                      void (*)(void*), void (*)(void*), void (*)(void*, char*));
// layers
unsigned long VkGiCreateLayer(short position, void* reference, void** newLayer);
unsigned long VkGiGetLayer(void** layer, short index);
unsigned long VkGiDeleteLayer(void* layer);
unsigned long VkGiGetLayerName(void* layer, char* name);
unsigned long VkGiSetLayerName(void* layer, const char* name);
unsigned long VkGiGetLayerFromName(void** layer, const char* name);
unsigned long VkGiGetLayerColor(void* layer, VKCOLOR* color, int* hasColor);
unsigned long VkGiSetLayerColor(void* layer, const VKCOLOR* color, const char* colorName);
unsigned long VkGiGetLayerColorName(void* layer, char* colorName);
// art
unsigned long VkGiCreateArt(short type, short placement, void* reference, void** newArt);
unsigned long VkGiCopyArt(short type, short placement, void* reference, void* source, void** newArt);
unsigned long VkGiDeleteArt(void** art);
unsigned long VkGiGetArtType(void* art, short* type);
unsigned long VkGiGetArtParent(void* art, void** parent);
unsigned long VkGiGetArtFirstChild(void* art, void** child);
unsigned long VkGiGetArtSibling(void* art, void** sibling);
unsigned long VkGiGetArtPreSibling(void* art, void** sibling);
unsigned long VkGiGetArtBounds(void* art, VKRECT* rect);
unsigned long VkGiSetBoundingBox(void* art, const VKRECT* rect);
unsigned long VkGiGetArtMatrix(void* art, VKVIFMATRIX* matrix);
unsigned long VkGiSetArtMatrix(void* art, const VKVIFMATRIX* matrix);
unsigned long VkGiGetArtTag(void* art, const char* key, char* value);
unsigned long VkGiSetArtTag(void* art, char* key, char* value);
unsigned long VkGiSetSelect(void* art, int select);
unsigned long VkGiGetSelect(void* art, int* select);
unsigned long VkGiConvertCompoundToGroup(void* group, void* compound);
unsigned long VkGiGetArtsBoundsByFlag(VKRECT* rect, unsigned char mask, int all);
unsigned long VkGiGetArtsBoundsByKey(VKRECT* rect, const char* key);
unsigned long VkGiCheckTombo(short table);
// paths, components, colours, attributes
unsigned long VkGiGetPathSegmentCount(void* art, long* count);
unsigned long VkGiGetPathSegment(void* component, long index, void* record);
unsigned long VkGiGetBezierPoint(void* component, long index, VKBEZIERPOINT* point);
unsigned long VkGiGetArcPoint(void* component, long index, VKARCPOINT* arc);
unsigned long VkGiSetBezierPoint(void* component, VKBEZIERPOINT* point);
unsigned long VkGiSetBezierPoint(void* component, long index, VKBEZIERPOINT* point);
unsigned long VkGiReplaceBezierPoint(void* component, long index, VKBEZIERPOINT* point);
unsigned long VkGiGetPathClosed(void* path, int* closed);
unsigned long VkGiSetPathClosed(void* path, int closed);
unsigned long VkGiGetPathClockWise(void* path, int* clockwise);
unsigned long VkGiSetPathClockWise(void* path, int clockwise);
unsigned long VkGiReverseBezierPoint(void* component);
unsigned long VkGiSortBezierPoint(void* component, long index, int closed);
unsigned long VkGiSetBezierStartInPoint(void* component, VKPOINT point);
unsigned long VkGiGetPathColor(short index, void* art, VKCOLOR* color, int* hasColor);
unsigned long VkGiGetPathColorName(short index, void* art, char* name);
unsigned long VkGiSetPathColor(short index, void* art, const VKCOLOR* color, const char* name);
unsigned long VkGiSetPathColorName(short index, void* art, const char* name);
unsigned long VkGiGetPathAttrFlag(void* art, unsigned char* flags);
unsigned long VkGiSetPathAttrFlag(void* art, unsigned char flags);
unsigned long VkGiSetPathProp(void* art, short prop);
unsigned long VkGiGetPathStartSegment(void* art, short* segment);
unsigned long VkGiSetPathStartSegment(void* art, short segment);
unsigned long VkGiGetPathPatternID(void* art, long& id);
unsigned long VkGiSetPathPatternID(void* art, long id);
unsigned long VkGiGetPathPlotInfo(void* art, int& value, char* text);
unsigned long VkGiSetPathPlotInfo(void* art, int value, const char* text);
unsigned long VkGiCopyPath(void* source, short placement, void* reference, void** newArt);
unsigned long VkGiTracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback);
// Whole runs: copies `count` points (records) of a component, from index on, into the caller's array, as
// that many VkGiGetBezierPoint (VkGiGetArcPoint) calls would. Null (5,13); not a Bezier (arc) component
// (5,14); a run that does not lie within the stored points, or a negative index or count, (5,6) with nothing
// copied.
unsigned long VkGiGetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points);
// The anchors alone of a run of Bezier points, with the checks and codes of VkGiGetBezierPoints in the same
// order: null (5,13); not a Bezier component (5,14); a run outside the stored points, or a negative index or
// count, (5,6) with nothing copied and lineOnly left as it was. lineOnly (may be null) is set to 1 when no
// point of the whole component holds handles or extra bytes of its own: every point is then a line point (both
// handles its anchor bit for bit, extra bytes zero) and the anchors are all there is to read. It is 0 when
// some point may hold more; read the points with VkGiGetBezierPoints then.
unsigned long VkGiGetBezierAnchors(void* component, long index, long count, VKPOINT* anchors, int* lineOnly);
unsigned long VkGiGetArcPoints(void* component, long index, long count, VKARCPOINT* arcs);
// A path's arc records and the art after it in one call, as reading paths ahead of a trace wants them. Null
// (5,13); art that is not a path (5,14). Otherwise count receives the number of records of all the path's arc
// components together, in child order, or 0 when the path's attribute flags share no bit with `mask` (a trace
// with that mask passes over the path); the records are copied into `arcs` when there are at most `capacity`
// of them, and nothing is copied otherwise. sibling (may be null) receives what VkGiGetArtSibling would.
unsigned long VkGiGetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity, long* count,
                              void** sibling);
// reference maps
unsigned long VkGiCreateRefMapTable(short* index);
unsigned long VkGiDeleteSpecificRefMapTable(short index);
unsigned long VkGiDeleteRefMapTable();
unsigned long VkGiSetRefMapIndex(short index);
unsigned long VkGiSetRefMapLayerIndex(short index);
unsigned long VkGiSetRefMapColorIndex(short index);
unsigned long VkGiSetRefMapTileIndex(short index);
unsigned long VkGiSetRefMapRouterOffsetSIndex(short index);
unsigned long VkGiSetRefMapRouterOffsetEIndex(short index);
unsigned long VkGiSetRefMapRouterPlotIndex(short index);
unsigned long VkGiSetRefMapPlotConditionIndex(short index);
short VkGiGetRefMapRouterPlotIndex();
short VkGiGetRefMapPlotConditionIndex();
int   VkGiGetRefMapArtCount(short table);
unsigned long VkGiAddRefMapData(short table, const char* key, unsigned char info, void* art);
unsigned long VkGiFindRefMapInfo(short table, const char* key, unsigned char* info);
unsigned long VkGiSetRefMapInfo(short table, const char* key, unsigned char info);
unsigned long VkGiSetRefMapUserInfo(short table, const char* key, short kind, void* data);
unsigned long VkGiGetRefMapUserInfo(short table, const char* key, long* out);
unsigned long VkGiSetAllRefMapUserInfo(short table, short kind, void* data);
unsigned long VkGiRefMapTablePathTrace(short table, unsigned char filter, void* userData, VkTraceProc proc);
unsigned long VkGiRefMapTableTrace(short table, unsigned char filter, void* userData, VkTraceProc proc, int expand);
unsigned long VkGiRefMapTableTraceWithInfo(short table, unsigned char filter, void* userData, VkTraceInfoProc proc, int expand);
unsigned long VkGiRefMapTableUniqTrace(short table, void* userData, VkTraceProc proc);
unsigned long VkGiRefMapTableMatchTrace(short table, const char* key, unsigned char filter, void* userData, VkTraceProc proc, int expand);
unsigned long VkGiRefMapTableOrderTrace(short table, unsigned char filter, short& state, void* userData, VkTraceProc proc, int expand);
// cut order
void VkGiInitializeCutOrder();
void VkGiReverseRefMapCurOrder(short table);
void VkGiChangeCutOrder(short table, const char* key, int position);
unsigned long VkGiRegistTileCutOrder(const char* prefix, int count);
void VkGiGetInfoAtCutOrder(short table, short position, char* key, char* info);

#endif
