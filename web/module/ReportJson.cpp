#include "ReportJson.h"

namespace vkweb {

std::string LastImportReportJson() { return "null"; }

}  // namespace vkweb
