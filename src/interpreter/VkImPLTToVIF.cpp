// The exported plot-file importer: the plain import, the import with panel settings and a report, and the
// report of the most recent import.
#include <vk/VkIm.h>

#include "foundation/Guard.h"
#include "interpreter/CVkFile.h"
#include "interpreter/CVkPLTFormat.h"
#include "interpreter/ImportReport.h"
#include "interpreter/ImportSettings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

VKIMPORTREPORT& LastReport() {
    static VKIMPORTREPORT report = vk::EmptyReport();
    return report;
}

// True when the caller's record of `size` bytes holds the whole field at `offset`.
constexpr bool Holds(unsigned int size, std::size_t offset, std::size_t length) { return offset + length <= size; }

// The caller's settings with the library's defaults for what its record does not hold; 0 or the code that
// refuses them.
unsigned long ReadSettings(const VKIMPORTSETTINGS* given, vk::ImportSettings& out) {
    out = vk::ImportSettings{};
    if (given == nullptr) return 0;
    const unsigned int size = given->size;
    if (size < sizeof given->size) return VK_IM_ERROR_RECORD_SIZE;
    VKIMPORTSETTINGS s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(&s, given, std::min<std::size_t>(size, sizeof s));
    // A field the caller's record holds only in part is not the caller's.
    if (!Holds(size, offsetof(VKIMPORTSETTINGS, dialect), sizeof s.dialect)) s.dialect = 0;
    if (!Holds(size, offsetof(VKIMPORTSETTINGS, mediaWidth), sizeof s.mediaWidth)) s.mediaWidth = 0;
    if (!Holds(size, offsetof(VKIMPORTSETTINGS, mediaHeight), sizeof s.mediaHeight)) s.mediaHeight = 0;
    if (!Holds(size, offsetof(VKIMPORTSETTINGS, initialised), sizeof s.initialised)) s.initialised = 0;
    if (!Holds(size, offsetof(VKIMPORTSETTINGS, penLayers), sizeof s.penLayers)) s.penLayers = 0;

    switch (s.dialect) {
        case VK_IM_DIALECT_AUTO: out.dialect = vk::ImportSettings::kDetect; break;
        case VK_IM_DIALECT_HPGL: out.dialect = 0; break;
        case VK_IM_DIALECT_GPGL: out.dialect = 2; break;
        default: return VK_IM_ERROR_SETTING;
    }
    const bool noMedia = s.mediaWidth == 0 && s.mediaHeight == 0;
    const bool media = std::isfinite(s.mediaWidth) && std::isfinite(s.mediaHeight) && s.mediaWidth > 0 &&
                       s.mediaHeight > 0;
    if (!noMedia && !media) return VK_IM_ERROR_SETTING;
    out.mediaWidth = s.mediaWidth;
    out.mediaHeight = s.mediaHeight;
    out.initialised = s.initialised != 0;
    out.penLayers = s.penLayers != 0;
    return 0;
}

// Copies as much of `from` as the caller's record holds, leaving its size field as the caller set it.
void CopyReport(const VKIMPORTREPORT& from, VKIMPORTREPORT* to) {
    const unsigned int size = to->size;
    std::memcpy(to, &from, std::min<std::size_t>(size, sizeof from));
    to->size = size;
}

unsigned long Import(const char* path, unsigned short useExisting, short* docIndex, double* stepSize,
                     const vk::ImportSettings& settings, VKIMPORTREPORT& report) {
    return vk::Guarded([&] {
        // No step size to read is the same as asking for the default.
        const double step = stepSize != nullptr ? *stepSize : 0.0;
        CVkPLTFormat* format = new CVkPLTFormat(step);
        CVkFile file(format);
        format->SetImportSettings(settings);
        format->SetReport(&report);
        vk::RaiseIfError(file.Import(path, useExisting, docIndex));
    });
}

// The import of either exported function: the report is made whatever the result and kept as the last one.
unsigned long ImportWithReport(const char* path, unsigned short useExisting, short* docIndex, double* stepSize,
                               const vk::ImportSettings& settings, VKIMPORTREPORT* callerReport) {
    VKIMPORTREPORT report = vk::EmptyReport();
    const unsigned long result = Import(path, useExisting, docIndex, stepSize, settings, report);
    report.result = result;
    LastReport() = report;
    if (callerReport != nullptr) CopyReport(report, callerReport);
    return result;
}

}  // namespace

extern "C" unsigned long VkImPLTToVIF(const char* path, unsigned short useExisting, short* docIndex,
                                      double* stepSize) {
    return ImportWithReport(path, useExisting, docIndex, stepSize, vk::ImportSettings{}, nullptr);
}

extern "C" unsigned long VkImPLTToVIFWithSettings(const char* path, unsigned short useExisting, short* docIndex,
                                                  double* stepSize, const VKIMPORTSETTINGS* settings,
                                                  VKIMPORTREPORT* report) {
    if (report != nullptr && report->size < sizeof report->size) return VK_IM_ERROR_RECORD_SIZE;
    vk::ImportSettings taken;
    const unsigned long refused = ReadSettings(settings, taken);
    if (refused != 0) {
        // Nothing was read; the refusal is still the most recent import's result.
        VKIMPORTREPORT r = vk::EmptyReport();
        r.result = refused;
        LastReport() = r;
        if (report != nullptr) CopyReport(r, report);
        return refused;
    }
    return ImportWithReport(path, useExisting, docIndex, stepSize, taken, report);
}

extern "C" unsigned long VkImGetLastImportReport(VKIMPORTREPORT* report) {
    if (report == nullptr) return VK_IM_ERROR_NULL;
    if (report->size < sizeof report->size) return VK_IM_ERROR_RECORD_SIZE;
    CopyReport(LastReport(), report);
    return 0;
}
