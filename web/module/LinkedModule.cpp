// The linked import module.
#include "LinkedModule.h"

#include "host/Host.h"
#include "plugin/Plugin.h"

extern "C" int PluginMain(const char* caller, const char* selector, void* message);

namespace vkweb {

namespace {

// The file the module is told it lives in; nothing is read from it while the import runs without dialogs.
constexpr const char kModulePath[] = "/vkplotimport";

}  // namespace

vkhost::PluginEntry& LinkedModule::Attach(vkhost::Host& host) const {
    // A loaded module starts with the flags of a fresh load; the linked one is given them again for each
    // host, which is new for each import, as it would be for a module loaded anew.
    vkplugin::gUnloaded = 1;
    vkplugin::gMenusInstalled = false;
    return host.LinkPlugin(kModulePath, &PluginMain);
}

bool LinkedModule::ResolveApi(const vkhost::PluginEntry&, plotimport::DocumentApi& api, std::string&) const {
    api.GetActiveDocumentIndex = &VkGiGetActiveDocumentIndex;
    api.GetLayerCount = &VkGiGetLayerCount;
    api.GetLayer = &VkGiGetLayer;
    api.GetLayerName = &VkGiGetLayerName;
    api.GetLayerColor = &VkGiGetLayerColor;
    api.GetLayerColorName = &VkGiGetLayerColorName;
    api.GetArtFirstChild = &VkGiGetArtFirstChild;
    api.GetArtSibling = &VkGiGetArtSibling;
    api.GetArtType = &VkGiGetArtType;
    api.GetArtBounds = &VkGiGetArtBounds;
    api.GetPathSegmentCount = &VkGiGetPathSegmentCount;
    api.GetPathSegment = &VkGiGetPathSegment;
    api.GetBezierPoint = &VkGiGetBezierPoint;
    api.GetArcPoint = &VkGiGetArcPoint;
    api.GetPathClosed = &VkGiGetPathClosed;
    api.GetPathClockWise = &VkGiGetPathClockWise;
    api.GetPathColor = &VkGiGetPathColor;
    api.GetPathColorName = &VkGiGetPathColorName;
    api.GetPathAttrFlag = &VkGiGetPathAttrFlag;
    return true;
}

std::optional<VKIMPORTREPORT> LinkedModule::LastReport(const vkhost::PluginEntry&) const {
    VKIMPORTREPORT report{};
    report.size = sizeof report;
    if (VkImGetLastImportReport(&report) != 0) return std::nullopt;
    return report;
}

}  // namespace vkweb
