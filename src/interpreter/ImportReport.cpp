// The import report from the plotter state's tallies and from the drawing the import left in the document.
#include "interpreter/ImportReport.h"

#include "interpreter/CommandTable.h"
#include "interpreter/Commands.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace vk {

namespace {

static_assert(kTallySlots == kCommandSlots, "one tally per command of the table");

bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (std::strcmp(name, n) == 0) return true;
    }
    return false;
}

int SkippedKind(int slot, const char* name) {
    if (slot >= kGpglStart) return VK_IM_SKIPPED_OTHER;
    if (IsOneOf(name, {"LB", "BL", "WD", "KB"})) return VK_IM_SKIPPED_LABEL;
    if (IsOneOf(name, {"FT", "RA", "RR", "WG", "PM", "EP", "FP"})) return VK_IM_SKIPPED_FILL;
    return VK_IM_SKIPPED_OTHER;
}

bool IsPenChoice(int code) { return code == 23 || code == kCodeGpglPen; }

}  // namespace

VKIMPORTREPORT EmptyReport() {
    VKIMPORTREPORT r;
    std::memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.decidingOffset = -1;
    r.firstUnknownOffset = -1;
    for (long long& offset : r.firstErrorOffset) offset = -1;
    r.labelOffset = -1;
    r.limitOffset = -1;
    r.firstCappedOffset = -1;
    return r;
}

void TakeTallies(const PLTFirmState& st, bool penLayers, VKIMPORTREPORT& r) {
    int slots[kCommandSlots];
    int n = 0;
    for (int slot = 0; slot < kCommandSlots; ++slot) {
        if (st.commandSeen[slot] == 0) continue;
        const int code = kCommandEntries[slot].code;
        if (!DrawsNothing(code) || (penLayers && IsPenChoice(code))) continue;
        slots[n++] = slot;
    }
    static_assert(kCommandSlots <= VK_IM_MAX_SKIPPED, "the report holds every command of the table");
    // Sorting in place allocates nothing: this runs while an import unwinds too.
    std::sort(slots, slots + n, [&](int a, int b) {
        return st.commandFirst[a] != st.commandFirst[b] ? st.commandFirst[a] < st.commandFirst[b] : a < b;
    });
    r.skippedCount = static_cast<unsigned int>(n);
    for (int i = 0; i < n; ++i) {
        VKIMPORTSKIPPED& e = r.skipped[i];
        CommandName(slots[i], e.mnemonic);
        e.kind = SkippedKind(slots[i], e.mnemonic);
        e.count = st.commandSeen[slots[i]];
        e.firstOffset = st.commandFirst[slots[i]];
    }

    r.unknownBytes = st.unknownBytes;
    r.firstUnknownOffset = st.unknownBytes != 0 ? st.firstUnknown : -1;
    for (int i = 0; i < 3; ++i) {
        r.errorCount[i] = st.errorCount[i];
        r.firstErrorOffset[i] = st.errorCount[i] != 0 ? st.firstError[i] : -1;
    }
    r.chords = st.chords;
    r.paths = st.pathsMade;
    r.points = st.pointsMade;

    // A label reads its characters in parameter state until its terminator; at the end of the file it is
    // still there when the terminator never came.
    if (st.scanState == 1 && st.paramType == kParamLabelChar) {
        r.labelOpen = 1;
        r.labelOffset = st.commandOffset;
        r.labelTerminator = st.labelTerm;
    }
    r.cappedFigures = st.cappedFigures;
    r.firstCappedOffset = st.cappedFigures != 0 ? st.firstCapped : -1;
}

}  // namespace vk
