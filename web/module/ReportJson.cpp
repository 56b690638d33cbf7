// The report's JSON for the page, in plotimport's words.
#include "ReportJson.h"

#include <nlohmann/json.hpp>

#include "Report.h"

namespace vkweb {

std::string ReportJson(const std::optional<VKIMPORTREPORT>& report) {
    using json = nlohmann::ordered_json;
    if (!report) return "null";
    json reason = nullptr;
    // Both conditions must hold; otherwise the key is still written, with a null value.
    if (report->result != 0 && plotimport::DrewNothingFromAReadFile(*report))
        reason = plotimport::ExplainNothingDrawn(*report);
    const json root = {{"result", report->result},
                       {"warnings", plotimport::FormatWarnings(*report)},
                       {"reason", std::move(reason)}};
    // Indent -1 puts everything on one line, and the replace handler substitutes U+FFFD for
    // invalid UTF-8, where the default would throw.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vkweb
