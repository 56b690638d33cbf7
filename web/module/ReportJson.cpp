// The import report as JSON: its fields as they are, the deciding and first bytes as numbers, and the
// warnings a user reads from it, one sentence each, about what the file held that the drawing does not show.
#include "ReportJson.h"

#include <vk/VkIm.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace vkweb {

namespace {

using json = nlohmann::ordered_json;

const char* DialectName(int dialect) {
    switch (dialect) {
    case VK_IM_DIALECT_HPGL: return "hpgl";
    case VK_IM_DIALECT_GPGL: return "gpgl";
    default: return nullptr;
    }
}

json Offset(long long offset) { return offset < 0 ? json(nullptr) : json(offset); }

std::string At(long long offset) {
    return offset < 0 ? std::string() : " (first at byte " + std::to_string(offset) + ")";
}

std::string Count(unsigned long long n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

json Warnings(const VKIMPORTREPORT& r) {
    json out = json::array();
    // Commands of the kinds that would have put something on the media; the others only set state.
    for (unsigned i = 0; i < r.skippedCount && i < VK_IM_MAX_SKIPPED; ++i) {
        const VKIMPORTSKIPPED& s = r.skipped[i];
        if (s.kind != VK_IM_SKIPPED_LABEL && s.kind != VK_IM_SKIPPED_FILL) continue;
        const char* what = s.kind == VK_IM_SKIPPED_LABEL ? "text command" : "fill command";
        out.push_back(std::string(s.mnemonic) + ": " + Count(s.count, what) + " not drawn" + At(s.firstOffset));
    }
    if (r.unknownBytes != 0)
        out.push_back(Count(r.unknownBytes, "byte") + " formed no command" + At(r.firstUnknownOffset));
    static const char* const kErrors[] = {"", " (a wrong number of parameters)", " (a parameter out of range)"};
    for (int i = 0; i < 3; ++i)
        if (r.errorCount[i] != 0)
            out.push_back("plotter error " + std::to_string(i + 1) + kErrors[i] + ": " +
                          Count(r.errorCount[i], "time") + At(r.firstErrorOffset[i]));
    if (r.labelOpen != 0)
        out.push_back("a label took in the rest of the file" + At(r.labelOffset));
    if (r.limit == VK_IM_LIMIT_ALLOWANCE)
        out.push_back("reading stopped at the import's allowance at byte " + std::to_string(r.limitOffset) +
                      "; the drawing is complete up to there");
    if (r.cappedFigures != 0)
        out.push_back(Count(r.cappedFigures, "figure") + " drawn with fewer chords than asked for" +
                      At(r.firstCappedOffset));
    return out;
}

}  // namespace

std::string LastImportReportJson() {
    VKIMPORTREPORT r{};
    r.size = sizeof r;
    if (VkImGetLastImportReport(&r) != 0) return "null";
    json skipped = json::array();
    for (unsigned i = 0; i < r.skippedCount && i < VK_IM_MAX_SKIPPED; ++i)
        skipped.push_back({{"mnemonic", r.skipped[i].mnemonic},
                           {"kind", r.skipped[i].kind},
                           {"count", r.skipped[i].count},
                           {"firstOffset", Offset(r.skipped[i].firstOffset)}});
    json deciding = json::array(), first = json::array();
    for (unsigned i = 0; i < r.decidingCount && i < 2; ++i) deciding.push_back(r.decidingBytes[i]);
    for (unsigned i = 0; i < r.firstByteCount && i < 16; ++i) first.push_back(r.firstBytes[i]);
    char result[16];
    std::snprintf(result, sizeof result, "0x%08lx", r.result);
    const json root = {
        {"result", r.result},
        {"resultHex", result},
        {"dialect", DialectName(r.dialect) ? json(DialectName(r.dialect)) : json(nullptr)},
        {"dialectSet", r.dialectSet != 0},
        {"detectedDialect", DialectName(r.detectedDialect) ? json(DialectName(r.detectedDialect)) : json(nullptr)},
        {"detectionRule", r.detectionRule},
        {"decidingBytes", std::move(deciding)},
        {"decidingOffset", Offset(r.decidingOffset)},
        {"firstBytes", std::move(first)},
        {"bytesRead", r.bytesRead},
        {"skipped", std::move(skipped)},
        {"unknownBytes", r.unknownBytes},
        {"firstUnknownOffset", Offset(r.firstUnknownOffset)},
        {"errorCount", {r.errorCount[0], r.errorCount[1], r.errorCount[2]}},
        {"firstErrorOffset",
         {Offset(r.firstErrorOffset[0]), Offset(r.firstErrorOffset[1]), Offset(r.firstErrorOffset[2])}},
        {"paths", r.paths},
        {"points", r.points},
        {"chords", r.chords},
        {"layers", r.layers},
        {"labelOpen", r.labelOpen != 0},
        {"labelOffset", Offset(r.labelOffset)},
        {"labelTerminator", r.labelTerminator},
        {"limit", r.limit},
        {"limitOffset", Offset(r.limitOffset)},
        {"cappedFigures", r.cappedFigures},
        {"firstCappedOffset", Offset(r.firstCappedOffset)},
        {"warnings", Warnings(r)},
    };
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vkweb
