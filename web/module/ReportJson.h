// What the page shows of the import report, as JSON: the importer's result code, plotimport's warnings and,
// for a file that was read and drew nothing, plotimport's reason.
#ifndef VKWEB_REPORTJSON_H
#define VKWEB_REPORTJSON_H

#include <optional>
#include <string>

#include <vk/VkIm.h>

namespace vkweb {

// "null" without a report.
std::string ReportJson(const std::optional<VKIMPORTREPORT>& report);

}  // namespace vkweb

#endif
