// The import module as a file, found where an installation or the build put it, loaded at run time.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "ImportSession.h"
#include "host/Host.h"

namespace plotimport {

namespace {

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// The module is looked for where an installation puts it relative to the program (so a moved prefix keeps
// working), then beside the program, and in the build tree only by the program the build made there: an
// installed copy must never pick up a module from a build tree that happens to exist on the machine.
std::string ModulePath() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return PLOTIMPORT_MODULE_BUILD_PATH;
    const std::string program(self, static_cast<std::size_t>(n));
    const std::string dir = program.substr(0, program.find_last_of('/') + 1);
    const std::string installed = dir + PLOTIMPORT_MODULE_INSTALL_DIR "/" PLOTIMPORT_MODULE_NAME;
    if (IsFile(installed)) return installed;
    const std::string beside = dir + PLOTIMPORT_MODULE_NAME;
    if (IsFile(beside)) return beside;
    char built[PATH_MAX];
    if (realpath(PLOTIMPORT_BUILD_PROGRAM, built) != nullptr && program == built)
        return PLOTIMPORT_MODULE_BUILD_PATH;
    return installed;
}

vkhost::PluginEntry& ModuleFile::Attach(vkhost::Host& host) const { return host.LoadPlugin(path_); }

bool ModuleFile::ResolveApi(const vkhost::PluginEntry& module, DocumentApi& api, std::string& missing) const {
    return ResolveDocumentApi(module.library, api, missing);
}

std::optional<VKIMPORTREPORT> ModuleFile::LastReport(const vkhost::PluginEntry& module) const {
    // Found by its plain name; POSIX guarantees that an object pointer from dlsym converts to a function
    // pointer.
    using Get = decltype(&VkImGetLastImportReport);
    const auto get = reinterpret_cast<Get>(dlsym(module.library, "VkImGetLastImportReport"));
    if (get == nullptr) return std::nullopt;
    VKIMPORTREPORT report{};
    report.size = sizeof report;
    if (get(&report) != 0) return std::nullopt;
    return report;
}

}  // namespace plotimport
