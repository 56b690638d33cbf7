// The import module linked into the program (WebAssembly has no run-time loading): the stand-in host sends
// its messages to the module's entry point directly, and the module's document API is its own functions.
// One host takes it in at a time.
#ifndef VKWEB_LINKEDMODULE_H
#define VKWEB_LINKEDMODULE_H

#include "ImportSession.h"

namespace vkweb {

class LinkedModule : public plotimport::ImportModule {
public:
    vkhost::PluginEntry& Attach(vkhost::Host& host) const override;
    bool ResolveApi(const vkhost::PluginEntry& module, plotimport::DocumentApi& api,
                    std::string& missing) const override;
    std::optional<VKIMPORTREPORT> LastReport(const vkhost::PluginEntry& module) const override;
};

}  // namespace vkweb

#endif
