// The import report as plotimport tells it: what the import recognised and did not draw, the plotter errors
// it recorded and the limits it reached, read from the module after the import command ran (VKIMPORTREPORT,
// <vk/VkIm.h>). From it come the warnings, the reason an import drew nothing, the --stats lines and the JSON
// "report" member.
#ifndef PLOTIMPORT_REPORT_H
#define PLOTIMPORT_REPORT_H

#include <string>
#include <vector>

#include <vk/VkIm.h>

namespace plotimport {

// One line per kind of thing skipped or reached, without the program's prefix, e.g.
// "14 label commands (LB) not drawn, the first at byte 120"; with `withoutEffect` also the commands that were
// read and have no effect on the drawing (SP, VS and the like), which are no loss and so no warning.
std::vector<std::string> ReportLines(const VKIMPORTREPORT& report, bool withoutEffect);

// The lines that are warnings: everything but the commands without effect.
std::vector<std::string> FormatWarnings(const VKIMPORTREPORT& report);

// Each warning on standard error as "plotimport: warning: ...".
void PrintWarnings(const VKIMPORTREPORT& report);

// Whether the import read the file and drew nothing from it: the case that deserves a reason.
bool DrewNothingFromAReadFile(const VKIMPORTREPORT& report);

// Why such an import drew nothing, and what to try, in one line.
std::string ExplainNothingDrawn(const VKIMPORTREPORT& report);

// The --stats lines of the report: a line of what was read and made, then every line of ReportLines; nothing
// when the import read everything and reached no limit.
std::string FormatReportStats(const VKIMPORTREPORT& report);

// Names used in the report's texts and JSON.
const char* DialectName(int dialect);        // "hpgl", "gpgl" or "none"
const char* SkippedKindName(int kind);       // "label", "fill" or "other"
const char* DetectionRuleName(int rule);     // "escape", "mnemonic", "not-mnemonic", "digit", "no-decision"
const char* LimitName(int limit);            // "none", "figure-chords", "allowance"

}  // namespace plotimport

#endif
