// The module's entry point: every host message arrives here, finds (or creates) the plug-in object in the
// globals slot and is handed to it; failures become the host's four-character codes.
#include <new>

#include "model/DocumentTeardown.h"
#include "plugin/Plugin.h"

namespace {

bool IsAccess(const char* caller, const char* selector, const char* wanted) {
    const vkhost::BasicSuite* basic = vkplugin::gBasicSuite;
    return basic != nullptr && basic->IsEqual(caller, vkhost::kCallerAccess) && basic->IsEqual(selector, wanted);
}

void Destroy(vkhost::MessageData* data, vkplugin::Plugin*& plugin) {
    delete plugin;
    plugin = nullptr;
    data->globals = nullptr;
    vkplugin::gUnloaded = 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int PluginMain(const char* caller, const char* selector,
                                                                 void* message) {
    using namespace vkplugin;
    auto* data = static_cast<vkhost::MessageData*>(message);
    if (data == nullptr || data->basic == nullptr) return kBadParameter;
    gBasicSuite = data->basic;
    auto* plugin = static_cast<Plugin*>(data->globals);
    const bool unload = IsAccess(caller, selector, vkhost::kSelectorUnload);
    const bool reload = IsAccess(caller, selector, vkhost::kSelectorReload);
    // No thread of the module's may run on once it is unloaded: the destruction of a deleted document ends
    // first.
    if (unload) vk::FinishTeardown();

    HostErr result = vkhost::kNoErr;
    if (plugin == nullptr) {
        plugin = new (std::nothrow) PLTPlugin(data->self);
        if (plugin == nullptr) return kOutOfMemory;
        data->globals = plugin;
        gUnloaded = 0;
    } else if (gUnloaded != 0) {
        // The object belongs to an earlier load of the module, whose code is gone: it cannot be run or
        // destroyed. An unload or reload clears the slot so that the next message starts afresh.
        if (unload || reload) data->globals = nullptr;
        return kBadParameter;
    }

    try {
        result = plugin->HandleMessage(caller, selector, message);
    } catch (...) {
        result = kBadParameter;
    }

    if (result == vkhost::kNoErr) {
        if (unload) Destroy(data, plugin);
        return vkhost::kNoErr;
    }
    if (unload || reload) Destroy(data, plugin);
    return result;
}
