// The plug-in object that lives in the host's globals slot between messages: Plugin answers the host's
// messages through one handler per caller and selector; PLTPlugin (the one instantiated) adds the product
// family's menus and the import command.
#ifndef VK_PLUGIN_PLUGIN_H
#define VK_PLUGIN_PLUGIN_H

#include <memory>

#include "host/HostInterface.h"
#include "plugin/Suites.h"

namespace vkplugin {

constexpr HostErr kNotHandled = vkhost::FourChar("!MSG");
constexpr HostErr kOutOfMemory = vkhost::FourChar("!MEM");
constexpr HostErr kBadParameter = vkhost::FourChar("PARM");
constexpr HostErr kPurgeRefused = vkhost::FourChar("pFls");

constexpr std::size_t kNameLength = 256;

class Plugin {
public:
    explicit Plugin(vkhost::PluginRef ref);
    virtual ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    virtual HostErr OnStartup(vkhost::MessageData* message);
    virtual HostErr OnAppStarted(vkhost::NotifierMessage* message);
    virtual HostErr OnShutdown(vkhost::MessageData* message);
    virtual HostErr OnUnload(vkhost::MessageData* message);
    virtual HostErr OnReload(vkhost::MessageData* message);
    virtual HostErr OnAcquireProperty(vkhost::MessageData* message);
    virtual HostErr OnReleaseProperty(vkhost::MessageData* message);
    virtual void GetName(char* name) const;  // copies at most kNameLength bytes with the terminator
    virtual HostErr OnAbout(vkhost::MessageData* message);
    virtual HostErr OnPurge(vkhost::MessageData* message);
    virtual HostErr HandleMessage(const char* caller, const char* selector, void* message);
    virtual HostErr OnNotify(vkhost::NotifierMessage* message);
    virtual HostErr OnMenuGo(vkhost::MenuMessage* message);
    // The handlers of the remaining selectors; all answer "not handled" except the tool's Reselect.
    virtual HostErr OnMenuUpdate(void* message);
    virtual HostErr OnFilterGetParameters(void* message);
    virtual HostErr OnFilterGo(void* message);
    virtual HostErr OnPluginGroupNotifyEdits(void* message);
    virtual HostErr OnPluginGroupUpdate(void* message);
    virtual HostErr OnFileFormatGetParameters(void* message);
    virtual HostErr OnFileFormatGo(void* message);
    virtual HostErr OnFileFormatCheck(void* message);
    virtual HostErr OnToolEditOptions(void* message);
    virtual HostErr OnToolTrackCursor(void* message);
    virtual HostErr OnToolMouseDown(void* message);
    virtual HostErr OnToolMouseDrag(void* message);
    virtual HostErr OnToolMouseUp(void* message);
    virtual HostErr OnToolSelect(void* message);
    virtual HostErr OnToolDeselect(void* message);
    virtual HostErr OnToolReselect(void* message);
    virtual HostErr OnLiveEffectEditParameters(void* message);
    virtual HostErr OnLiveEffectGoLive(void* message);
    virtual HostErr OnLiveEffectInterpolateParameters(void* message);
    virtual HostErr OnLiveEffectInputType(void* message);
    virtual HostErr OnTimerGo(void* message);

    vkhost::PluginRef Ref() const { return ref_; }
    bool HasSuites() const { return suites_ != nullptr; }

protected:
    // Creates the suite holder when there is none; the acquisition's result ('!MEM' without a holder). A
    // failed acquisition destroys the holder again, which releases what was acquired.
    HostErr AcquireSuites();
    void ReleaseSuites() { suites_.reset(); }

    vkhost::PluginRef ref_;
    char name_[kNameLength];
    std::unique_ptr<SuiteHolder> suites_;
    vkhost::NotifierHandle notifier_ = nullptr;
    vkhost::MenuItemHandle importMenuItem_ = nullptr;

private:
    HostErr HandleNotifier(const char* selector, vkhost::NotifierMessage* message);
};

class PLTPlugin : public Plugin {
public:
    explicit PLTPlugin(vkhost::PluginRef ref);
    HostErr OnStartup(vkhost::MessageData* message) override;
    HostErr OnAbout(vkhost::MessageData* message) override;
    HostErr OnMenuGo(vkhost::MenuMessage* message) override;

private:
    HostErr InstallMenus();
};

// Process-wide: 1 while no plug-in object of this load exists (set when the module is loaded), and whether the
// menus are installed (once per process).
extern unsigned char gUnloaded;
extern bool gMenusInstalled;

}  // namespace vkplugin

#endif
