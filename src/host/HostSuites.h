// The suites the stand-in host provides, by name and version.
#ifndef VK_HOST_HOSTSUITES_H
#define VK_HOST_HOSTSUITES_H

#include <vector>

#include "host/Host.h"

namespace vkhost {

std::vector<Host::SuiteEntry> HostSuiteTable();

}  // namespace vkhost

#endif
