// The library's report of the last import (what it read, what it left out, what it warns about) as JSON.
#ifndef VKWEB_REPORTJSON_H
#define VKWEB_REPORTJSON_H

#include <string>

namespace vkweb {

std::string LastImportReportJson();

}  // namespace vkweb

#endif
