// Exported document, version and progress functions.
#include "api/ApiSupport.h"

#include <vk/VkGi.h>

using vk::Exported;
using vk::RaiseIfError;

// Exposes the document, version and progress operations of the store, in the same pattern as the
// art functions: Exported supplies the store and returns the code that RaiseIfError passes on.
// Documents are addressed by a short index, and one of them is active at a time.
unsigned long VkGiCreateDocument(short kind, short* index) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.CreateDocument(kind, index)); });
}
unsigned long VkGiGetActiveDocumentIndex(short* index) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetActiveDocumentIndex(index)); });
}
unsigned long VkGiSetActiveDocument(short index) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetActiveDocument(index)); });
}
// Takes no index, so another document has to be made active with VkGiSetActiveDocument before it
// can be deleted this way.
unsigned long VkGiDeleteActiveDocument() {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.DeleteActiveDocument()); });
}
unsigned long VkGiDeleteAllDocuments() {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.DeleteAllDocuments()); });
}
unsigned long VkGiGetDocBoundBox(VKRECT* rect) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetDocBoundBox(rect)); });
}
unsigned long VkGiSetDocBoundingBox(const VKRECT* rect) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetDocBoundingBox(rect)); });
}
unsigned long VkGiGetLayerCount(short* count) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLayerCount(count)); });
}
unsigned long VkGiGetLibVersion(short* major, short* minor, short* revision) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.GetLibVersion(major, minor, revision)); });
}
unsigned long VkGiSetUseLibVersion(short major, short minor) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetUseLibVersion(major, minor)); });
}
// `end` and `abort` have the same function type, so a swapped pair compiles unnoticed; keep the
// order start, step, end, abort, text.
unsigned long VkGiSetProgressFunction(void (*start)(void*, short, int*), void (*step)(void*, short, short),
                                      void (*end)(void*), void (*abort)(void*), void (*text)(void*, char*)) {
    return Exported([&](CVkDataAccess& s) { RaiseIfError(s.SetProgressFunction(start, step, end, abort, text)); });
}
