// Fuzz target: the importer. The input is the plot file's bytes; they go through the same front end and
// driver as VkImPLTToVIF (CVkFile, CVkPLTFormat, the interpreter and the builder), only the byte stream is
// opened over the input in memory instead of on a file. The new document is then read back through the
// document API the way the plug-in shell reads it, arcs converted to Bezier points included.
#include "Targets.h"

#include <vk/Vk.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "interpreter/CVkFile.h"
#include "interpreter/CVkPLTFormat.h"
#include "interpreter/ImportLimits.h"

namespace vkfuzz {
namespace {

// The plot format over a memory stream: everything but Open is the format of VkImPLTToVIF.
class MemoryPLTFormat : public CVkPLTFormat {
public:
    MemoryPLTFormat(const std::uint8_t* data, std::size_t size, double stepSize)
        : CVkPLTFormat(stepSize), data_(data), size_(size) {}

    unsigned long Open(const char*, const char* mode) override {
        if (m_poStream != nullptr) Close();
        // fmemopen needs a buffer even for an empty file; the stream is read-only, so the cast is safe.
        static char emptyFile[1];
        void* buffer = size_ != 0 ? const_cast<std::uint8_t*>(data_) : static_cast<void*>(emptyFile);
        m_poStream = fmemopen(buffer, size_, mode);
        return m_poStream != nullptr ? 0 : gMakeErrCode(1, 2);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct WalkTotals {
    long paths = 0;
    std::int64_t points = 0;
};

unsigned long ReadComponent(void* component, WalkTotals* totals) {
    short type = -1;
    Check(VkGiGetArtType(component, &type) == 0, "a component's type cannot be read");
    Check(type == 2 || type == 5, "the importer made a component that is neither Bezier nor arc");
    long count = -1;
    Check(VkGiGetPathSegmentCount(component, &count) == 0 && count >= 0, "a component's point count is unreadable");
    totals->points += count;
    for (long i = 0; i < count; ++i) {
        if (type == 2) {
            VKBEZIERPOINT p;
            Check(VkGiGetBezierPoint(component, i, &p) == 0, "a Bezier point of an imported path is unreadable");
        } else {
            VKARCPOINT arc;
            Check(VkGiGetArcPoint(component, i, &arc) == 0, "an arc of an imported path is unreadable");
            VKCURVEPOINT* curve = nullptr;
            int pieces = 0;
            Check(VkViArcToCurves(&arc, &curve, &pieces) == 0, "an imported arc does not convert to curves");
            VkViFreePoints(curve);
        }
    }
    return 0;
}

unsigned long ReadPath(void* userData, void* path) {
    WalkTotals* totals = static_cast<WalkTotals*>(userData);
    ++totals->paths;
    int closed = -1;
    Check(VkGiGetPathClosed(path, &closed) == 0, "an imported path's closed value is unreadable");
    VKRECT bounds;
    Check(VkGiGetArtBounds(path, &bounds) == 0, "an imported path's bounds are unreadable");
    char colorName[256] = {};
    Check(VkGiGetPathColorName(2, path, colorName) == 0 && std::strcmp(colorName, "Black") == 0,
          "an imported path is not coloured Black");
    void* component = nullptr;
    Check(VkGiGetArtFirstChild(path, &component) == 0 && component != nullptr, "an imported path has no component");
    for (; component != nullptr; VkGiGetArtSibling(component, &component)) ReadComponent(component, totals);
    return 0;
}

bool IsImportResult(unsigned long code) {
    return code == 0 || code == 1 || code == gMakeErrCode(1, vk::kFigureCappedCode) ||
           code == gMakeErrCode(1, vk::kImportLimitCode);
}

}  // namespace

int RunImport(const std::uint8_t* data, std::size_t size) {
    short docIndex = -1;
    unsigned long result;
    {
        CVkFile file(new MemoryPLTFormat(data, size, 0.0));
        result = file.Import("memory", 0, &docIndex);
    }
    Check(IsImportResult(result), "the import ended with a code outside its documented results");

    short layers = 0;
    Check(VkGiGetLayerCount(&layers) == 0 && layers == 1, "the import did not leave exactly its one layer");
    void* layer = nullptr;
    Check(VkGiGetLayer(&layer, 0) == 0, "layer 0 of the import is unreadable");
    WalkTotals totals;
    Check(VkGiTracePath(layer, 0xFF, &totals, ReadPath) == 0, "the walk over the imported paths failed");
    Check((result == 1) == (totals.paths == 0), "an import that drew paths reported nothing drawn, or vice versa");
    // The allowance is kMaxImportHandOvers plus kHandOversPerByte for every byte of the file, and every
    // hand-over stores at most two points (the first segment of a path or component stores its start as well).
    const std::int64_t allowance =
        vk::kMaxImportHandOvers + vk::kHandOversPerByte * static_cast<std::int64_t>(size);
    Check(totals.points <= 2 * allowance, "an import stored more points than its limit allows");

    VkGiDeleteAllDocuments();
    return 0;
}

}  // namespace vkfuzz
