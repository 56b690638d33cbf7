// Texts of the import report.
#include "Report.h"


#include <cstdio>
#include <cstring>

namespace plotimport {

namespace {

// Only a count of exactly 1 takes the singular, so 0 gives the plural, as in "0 paths".
std::string Plural(unsigned long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A negative offset means no position is known and yields an empty string, so callers can append
// the result without testing it. Offset 0 is a real position, the file's first byte, and is
// printed.
std::string AtByte(const char* what, long long offset) {
    if (offset < 0) return "";
    return std::string(what) + std::to_string(offset);
}

// Builds one line from one skipped entry. A kind that is neither label nor fill, with count 1,
// mnemonic SP and first offset 7, gives "1 command (SP) read without effect on the drawing, the
// first at byte 7".
std::string SkippedLine(const VKIMPORTSKIPPED& s) {
    // strnlen stops at the array's size, so a mnemonic that fills the array with no terminating
    // zero is not read past its end.
    const std::string mnemonic = " (" + std::string(s.mnemonic, strnlen(s.mnemonic, sizeof s.mnemonic)) + ")";
    const std::string first = AtByte(", the first at byte ", s.firstOffset);
    switch (s.kind) {
    case VK_IM_SKIPPED_LABEL: return Plural(s.count, "label command", "label commands") + mnemonic + " not drawn" + first;
    case VK_IM_SKIPPED_FILL: return Plural(s.count, "fill command", "fill commands") + mnemonic + " not drawn" + first;
    default: break;
    }
    return Plural(s.count, "command", "commands") + mnemonic + " read without effect on the drawing" + first;
}

// ReportLines passes 1 to 3, so the default text is the one for error 3.
const char* PlotterErrorName(int number) {
    switch (number) {
    case 1: return "a move command this plotter does not accept";
    case 2: return "wrong number of parameters";
    default: return "parameter out of range";
    }
}

// Bytes as they stand in the file, printable ones as themselves and others as \xNN.
std::string Shown(const unsigned char* bytes, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F) {
            out += static_cast<char>(bytes[i]);
        } else {
            // The escape takes four characters and the terminating zero, which fits in eight; byte
            // 0x1B becomes \x1B.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", bytes[i]);
            out += hex;
        }
    }
    return out;
}

// Adds up the counts of all entries of one kind, since a kind can have several entries with
// different mnemonics.
unsigned long long Skipped(const VKIMPORTREPORT& r, int kind) {
    unsigned long long n = 0;
    // The second bound keeps the index below VK_IM_MAX_SKIPPED even if skippedCount is larger;
    // ReportLines walks the entries the same way.
    for (unsigned i = 0; i < r.skippedCount && i < VK_IM_MAX_SKIPPED; ++i)
        if (r.skipped[i].kind == kind) n += r.skipped[i].count;
    return n;
}

}  // namespace

// This and the three name functions below return string literals, which callers must not free; a
// value without a case gets the default text.
const char* DialectName(int dialect) {
    switch (dialect) {
    case VK_IM_DIALECT_HPGL: return "hpgl";
    case VK_IM_DIALECT_GPGL: return "gpgl";
    default: return "none";
    }
}

const char* SkippedKindName(int kind) {
    switch (kind) {
    case VK_IM_SKIPPED_LABEL: return "label";
    case VK_IM_SKIPPED_FILL: return "fill";
    default: return "other";
    }
}

const char* DetectionRuleName(int rule) {
    switch (rule) {
    case VK_IM_DETECTED_ESCAPE: return "escape";
    case VK_IM_DETECTED_MNEMONIC: return "mnemonic";
    case VK_IM_DETECTED_NOT_MNEMONIC: return "not-mnemonic";
    case VK_IM_DETECTED_DIGIT: return "digit";
    default: return "no-decision";
    }
}

const char* LimitName(int limit) {
    switch (limit) {
    case VK_IM_LIMIT_FIGURE_CHORDS: return "figure-chords";
    case VK_IM_LIMIT_ALLOWANCE: return "allowance";
    default: return "none";
    }
}

std::vector<std::string> FormatWarnings(const VKIMPORTREPORT& r) { return ReportLines(r, false); }

// The tests are independent, so one report can give lines of several sorts, in this order. An
// empty result means there is nothing to tell, and FormatReportStats relies on that.
std::vector<std::string> ReportLines(const VKIMPORTREPORT& r, bool withoutEffect) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < r.skippedCount && i < VK_IM_MAX_SKIPPED; ++i) {
        const VKIMPORTSKIPPED& skipped = r.skipped[i];
        if (withoutEffect || skipped.kind == VK_IM_SKIPPED_LABEL || skipped.kind == VK_IM_SKIPPED_FILL)
            lines.push_back(SkippedLine(skipped));
    }
    if (r.unknownBytes != 0)
        lines.push_back(Plural(r.unknownBytes, "byte", "bytes") + " formed no known command" +
                        AtByte(", the first at byte ", r.firstUnknownOffset));
    // Index i holds plotter error i + 1: errorCount[1] == 4 gives "plotter error 2 (wrong number
    // of parameters) 4 times".
    for (int i = 0; i < 3; ++i)
        if (r.errorCount[i] != 0)
            lines.push_back("plotter error " + std::to_string(i + 1) + " (" + PlotterErrorName(i + 1) + ") " +
                            Plural(r.errorCount[i], "time", "times") + AtByte(", the first at byte ", r.firstErrorOffset[i]));
    if (r.labelOpen != 0)
        lines.push_back("a label" + AtByte(" begun at byte ", r.labelOffset) +
                        " was still open at the end and took in the rest of the file" +
                        (r.labelTerminator == 0 ? " (no IN or DF set its terminator; --initialise if the plotter "
                                                  "was initialised)"
                                                : ""));
    if (r.cappedFigures != 0)
        lines.push_back("limit reached: " + Plural(r.cappedFigures, "figure was", "figures were") +
                        " drawn with fewer chords than asked for" + AtByte(", the first at byte ", r.firstCappedOffset));
    // Only the allowance is reported from the limit field; figures drawn with fewer chords are
    // covered by the cappedFigures line above.
    if (r.limit == VK_IM_LIMIT_ALLOWANCE)
        lines.push_back("limit reached: reading stopped" + AtByte(" at byte ", r.limitOffset) +
                        ", where the import's allowance of lines and arcs ran out; what came before is kept");
    return lines;
}

void PrintWarnings(const VKIMPORTREPORT& report) {
    for (const std::string& line : FormatWarnings(report))
        std::fprintf(stderr, "plotimport: warning: %s\n", line.c_str());
}

// An empty file has bytesRead 0 and so does not count as one that drew nothing.
bool DrewNothingFromAReadFile(const VKIMPORTREPORT& r) {
    return r.dialect != 0 && r.bytesRead != 0 && r.paths == 0;
}

// Call it only when DrewNothingFromAReadFile holds: a dialect other than HP-GL is worded as GP-GL
// here, which would be wrong for dialect 0. The first cause that matches is returned, so the order
// of the tests ranks the explanations.
std::string ExplainNothingDrawn(const VKIMPORTREPORT& r) {
    if (r.dialectSet != 0 && r.detectedDialect != 0 && r.detectedDialect != r.dialect)
        return std::string("the file was read as ") + (r.dialect == VK_IM_DIALECT_HPGL ? "HP-GL" : "GP-GL") +
               " as --dialect asked, but its first bytes detect as " +
               (r.detectedDialect == VK_IM_DIALECT_HPGL ? "HP-GL" : "GP-GL") + "; try --dialect auto";
    // A GP-GL reading the user asked for skips this branch, since no detection rule chose it.
    if (r.dialect == VK_IM_DIALECT_GPGL && r.dialectSet == 0) {
        const std::string deciding = Shown(r.decidingBytes, r.decidingCount < 2 ? r.decidingCount : 2);
        std::string why = "the file was read as GP-GL because ";
        if (r.detectionRule == VK_IM_DETECTED_NOT_MNEMONIC)
            why += "it starts with `" + deciding + "`, which is no HP-GL command";
        else if (r.detectionRule == VK_IM_DETECTED_DIGIT)
            why += "it starts with `" + deciding + "`, a letter and a digit";
        else
            why += "its first bytes name no HP-GL command";
        return why + "; if it is HP-GL, use --dialect hpgl";
    }
    if (r.labelOpen != 0)
        return "a label left open" + AtByte(" from byte ", r.labelOffset) + " swallowed the file; " +
               (r.labelTerminator == 0 ? "if the plotter was initialised before it, use --initialise"
                                       : "the file never ends its label");
    if (Skipped(r, VK_IM_SKIPPED_LABEL) + Skipped(r, VK_IM_SKIPPED_FILL) != 0)
        return "it draws only with labels or fills, which are not drawn";
    // More than half the bytes must be unknown: 51 of 100 passes, 50 does not. The closing bracket
    // is added under the same condition by which AtByte writes the opening one.
    if (r.points == 0 && r.unknownBytes * 2 > r.bytesRead)
        return "most of its bytes form no command this plotter knows" + AtByte(" (the first at byte ", r.firstUnknownOffset) +
               (r.firstUnknownOffset >= 0 ? ")" : "") + "; it may not be a plot file for it";
    return std::string("read as ") + (r.dialect == VK_IM_DIALECT_HPGL ? "HP-GL" : "GP-GL") +
           ", it never draws with the pen down";
}

// Passing true lets commands without effect alone bring out the summary line, though they raise no
// warning.
std::string FormatReportStats(const VKIMPORTREPORT& r) {
    const std::vector<std::string> lines = ReportLines(r, true);
    if (lines.empty()) return "";
    std::string out = std::string("read as ") + (r.dialect == VK_IM_DIALECT_HPGL ? "HP-GL" : r.dialect == VK_IM_DIALECT_GPGL ? "GP-GL" : "nothing") +
                      (r.dialectSet != 0 ? " (set)" : " (detected)") + ": " + Plural(r.paths, "path", "paths") +
                      ", " + Plural(r.points, "point", "points") + ", " + Plural(r.chords, "chord", "chords") + "\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace plotimport
