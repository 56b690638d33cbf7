// Resolution of the module's document API by the decorated names the C++ compiler gives its functions.
#include "DocumentApi.h"

#include <dlfcn.h>

namespace plotimport {

namespace {

template <class Function>
bool Resolve(void* library, const char* symbol, const char* name, Function& out, std::string& missing) {
    // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
    out = reinterpret_cast<Function>(dlsym(library, symbol));
    if (out == nullptr) missing = name;
    return out != nullptr;
}

}  // namespace

bool ResolveDocumentApi(void* library, DocumentApi& api, std::string& missing) {
    // Decorated names of the Itanium C++ ABI (GCC and Clang on Linux): _Z, the name's length, the name, the
    // parameter types (P pointer, v void, s short, l long, i int, c char, h unsigned char, S_ the first
    // pointer type repeated).
#define VK_RESOLVE(field, symbol) Resolve(library, symbol, "VkGi" #field, api.field, missing)
    return VK_RESOLVE(GetActiveDocumentIndex, "_Z26VkGiGetActiveDocumentIndexPs") &&
           VK_RESOLVE(GetLayerCount, "_Z17VkGiGetLayerCountPs") &&
           VK_RESOLVE(GetLayer, "_Z12VkGiGetLayerPPvs") &&
           VK_RESOLVE(GetLayerName, "_Z16VkGiGetLayerNamePvPc") &&
           VK_RESOLVE(GetLayerColor, "_Z17VkGiGetLayerColorPvP7VKCOLORPi") &&
           VK_RESOLVE(GetLayerColorName, "_Z21VkGiGetLayerColorNamePvPc") &&
           VK_RESOLVE(GetArtFirstChild, "_Z20VkGiGetArtFirstChildPvPS_") &&
           VK_RESOLVE(GetArtSibling, "_Z17VkGiGetArtSiblingPvPS_") &&
           VK_RESOLVE(GetArtType, "_Z14VkGiGetArtTypePvPs") &&
           VK_RESOLVE(GetArtBounds, "_Z16VkGiGetArtBoundsPvP6VKRECT") &&
           VK_RESOLVE(GetPathSegmentCount, "_Z23VkGiGetPathSegmentCountPvPl") &&
           VK_RESOLVE(GetPathSegment, "_Z18VkGiGetPathSegmentPvlS_") &&
           VK_RESOLVE(GetBezierPoint, "_Z18VkGiGetBezierPointPvlP13VKBEZIERPOINT") &&
           VK_RESOLVE(GetArcPoint, "_Z15VkGiGetArcPointPvlP10VKARCPOINT") &&
           VK_RESOLVE(GetPathClosed, "_Z17VkGiGetPathClosedPvPi") &&
           VK_RESOLVE(GetPathClockWise, "_Z20VkGiGetPathClockWisePvPi") &&
           VK_RESOLVE(GetPathColor, "_Z16VkGiGetPathColorsPvP7VKCOLORPi") &&
           VK_RESOLVE(GetPathColorName, "_Z20VkGiGetPathColorNamesPvPc") &&
           VK_RESOLVE(GetPathAttrFlag, "_Z19VkGiGetPathAttrFlagPvPh");
#undef VK_RESOLVE
}

}  // namespace plotimport
