// The document API of the loaded import module. The module keeps the document that an import creates in its
// own store, so the program reads it back through the functions the module exports, resolved by their
// exported (decorated) names; the declarations of <vk/VkGi.h> give their types.
#ifndef PLOTIMPORT_DOCUMENTAPI_H
#define PLOTIMPORT_DOCUMENTAPI_H

#include <string>

#include <vk/VkGi.h>

namespace plotimport {

struct DocumentApi {
    decltype(&VkGiGetActiveDocumentIndex) GetActiveDocumentIndex = nullptr;
    decltype(&VkGiGetLayerCount) GetLayerCount = nullptr;
    decltype(&VkGiGetLayer) GetLayer = nullptr;
    decltype(&VkGiGetLayerName) GetLayerName = nullptr;
    decltype(&VkGiGetLayerColor) GetLayerColor = nullptr;
    decltype(&VkGiGetLayerColorName) GetLayerColorName = nullptr;
    decltype(&VkGiGetArtFirstChild) GetArtFirstChild = nullptr;
    decltype(&VkGiGetArtSibling) GetArtSibling = nullptr;
    decltype(&VkGiGetArtType) GetArtType = nullptr;
    decltype(&VkGiGetArtBounds) GetArtBounds = nullptr;
    decltype(&VkGiGetPathSegmentCount) GetPathSegmentCount = nullptr;
    decltype(&VkGiGetPathSegment) GetPathSegment = nullptr;
    decltype(&VkGiGetBezierPoint) GetBezierPoint = nullptr;
    decltype(&VkGiGetArcPoint) GetArcPoint = nullptr;
    decltype(&VkGiGetPathClosed) GetPathClosed = nullptr;
    decltype(&VkGiGetPathClockWise) GetPathClockWise = nullptr;
    decltype(&VkGiGetPathColor) GetPathColor = nullptr;
    decltype(&VkGiGetPathColorName) GetPathColorName = nullptr;
    decltype(&VkGiGetPathAttrFlag) GetPathAttrFlag = nullptr;
};

// Resolves every function from the module's library handle (from dlopen). On failure `missing` names the
// first function the module does not export and the result is false.
bool ResolveDocumentApi(void* library, DocumentApi& api, std::string& missing);

}  // namespace plotimport

#endif
