// Plugin: message dispatch, base start-up, suites, notifiers.
#include "plugin/Plugin.h"

#include <cstring>
#include <new>
#include <string>

namespace vkplugin {

// Routes each host message to one virtual handler and supplies the default answers. HandleMessage
// finds the caller in kDispatch and then the selector in that caller's table; notifier messages go
// to HandleNotifier instead, which wraps the handlers in an application context. Names are
// compared through gBasicSuite, which PluginMain sets before it dispatches. Start-up and reload
// acquire the suites the handlers depend on, and shutdown and unload release them.
unsigned char gUnloaded = 1;
bool gMenusInstalled = false;

namespace {

using Handler = HostErr (*)(Plugin& plugin, void* message);

// The handlers are lambdas without captures, so they convert to plain function pointers. Each
// calls a virtual method, so an override such as PLTPlugin's OnMenuGo is reached without touching
// the tables.
struct SelectorEntry {
    const char* selector;
    Handler handler;
};

// The count is not read when the selectors are null.
struct CallerEntry {
    const char* caller;
    const SelectorEntry* selectors;  // null: every selector goes to the caller's own handling
    std::size_t count;
};

// An unchecked cast: the caller and selector pair alone decides which message type is right, so a
// table entry must name the type that the host sends for that pair.
template <class Message>
Message* As(void* message) {
    return static_cast<Message*>(message);
}

const SelectorEntry kAccess[] = {
    {"Unload", [](Plugin& p, void* m) { return p.OnUnload(As<vkhost::MessageData>(m)); }},
    {"Reload", [](Plugin& p, void* m) { return p.OnReload(As<vkhost::MessageData>(m)); }},
};
const SelectorEntry kInterface[] = {
    {"About", [](Plugin& p, void* m) { return p.OnAbout(As<vkhost::MessageData>(m)); }},
    {"Startup", [](Plugin& p, void* m) { return p.OnStartup(As<vkhost::MessageData>(m)); }},
    {"Shutdown", [](Plugin& p, void* m) { return p.OnShutdown(As<vkhost::MessageData>(m)); }},
};
// Any nonzero answer from OnPurge reaches the host as kPurgeRefused, so the handler's own error
// code is not passed on.
const SelectorEntry kCache[] = {
    {"Plug-in Purge",
     [](Plugin& p, void* m) { return p.OnPurge(As<vkhost::MessageData>(m)) != 0 ? kPurgeRefused : 0; }},
};
const SelectorEntry kProperties[] = {
    {"Acquire", [](Plugin& p, void* m) { return p.OnAcquireProperty(As<vkhost::MessageData>(m)); }},
    {"Release", [](Plugin& p, void* m) { return p.OnReleaseProperty(As<vkhost::MessageData>(m)); }},
};
// "AI Go" also appears under the filter, file format and timer callers, which is why the selector
// is looked up only after the caller is known.
const SelectorEntry kMenu[] = {
    {"AI Go", [](Plugin& p, void* m) { return p.OnMenuGo(As<vkhost::MenuMessage>(m)); }},
    {"AI Update", [](Plugin& p, void* m) { return p.OnMenuUpdate(m); }},
};
const SelectorEntry kFilter[] = {
    {"AI Get Parameters", [](Plugin& p, void* m) { return p.OnFilterGetParameters(m); }},
    {"AI Go", [](Plugin& p, void* m) { return p.OnFilterGo(m); }},
};
const SelectorEntry kPluginGroup[] = {
    {"AI Notify Edits", [](Plugin& p, void* m) { return p.OnPluginGroupNotifyEdits(m); }},
    {"AI Update", [](Plugin& p, void* m) { return p.OnPluginGroupUpdate(m); }},
};
const SelectorEntry kFileFormat[] = {
    {"AI Get Parameters", [](Plugin& p, void* m) { return p.OnFileFormatGetParameters(m); }},
    {"AI Go", [](Plugin& p, void* m) { return p.OnFileFormatGo(m); }},
    {"AI Check", [](Plugin& p, void* m) { return p.OnFileFormatCheck(m); }},
};
const SelectorEntry kTool[] = {
    {"AI Edit Options", [](Plugin& p, void* m) { return p.OnToolEditOptions(m); }},
    {"AI Track Cursor", [](Plugin& p, void* m) { return p.OnToolTrackCursor(m); }},
    {"AI Mouse Down", [](Plugin& p, void* m) { return p.OnToolMouseDown(m); }},
    {"AI Mouse Drag", [](Plugin& p, void* m) { return p.OnToolMouseDrag(m); }},
    {"AI Mouse Up", [](Plugin& p, void* m) { return p.OnToolMouseUp(m); }},
    {"AI Select", [](Plugin& p, void* m) { return p.OnToolSelect(m); }},
    {"AI Deselect", [](Plugin& p, void* m) { return p.OnToolDeselect(m); }},
    {"AI Reselect", [](Plugin& p, void* m) { return p.OnToolReselect(m); }},
};
const SelectorEntry kLiveEffect[] = {
    {"AI Live Effect Edit Parameters", [](Plugin& p, void* m) { return p.OnLiveEffectEditParameters(m); }},
    {"AI Live Effect Go Live", [](Plugin& p, void* m) { return p.OnLiveEffectGoLive(m); }},
    {"AI Live Effect Interpolate Parameters",
     [](Plugin& p, void* m) { return p.OnLiveEffectInterpolateParameters(m); }},
    {"AI Live Effect Input Type", [](Plugin& p, void* m) { return p.OnLiveEffectInputType(m); }},
};
const SelectorEntry kTimer[] = {
    {"AI Go", [](Plugin& p, void* m) { return p.OnTimerGo(m); }},
};

// Takes the length from the array type, so a selector added to a table is counted without further
// change.
template <std::size_t N>
constexpr CallerEntry Caller(const char* caller, const SelectorEntry (&selectors)[N]) {
    return {caller, selectors, N};
}

const CallerEntry kDispatch[] = {
    Caller("SP Access", kAccess),
    Caller("SP Interface", kInterface),
    Caller("SP Cache", kCache),
    Caller("SP Properties", kProperties),
    {"AI Notifier", nullptr, 0},
    Caller("AI Menu", kMenu),
    Caller("AI Filter", kFilter),
    Caller("AI Plugin Group", kPluginGroup),
    Caller("AI File Format", kFileFormat),
    Caller("AI Tool", kTool),
    Caller("AI Live Effect", kLiveEffect),
    Caller("AI Timer", kTimer),
};

// Without the basic suite nothing compares equal, so every message ends as not handled.
bool Equal(const char* a, const char* b) { return gBasicSuite != nullptr && gBasicSuite->IsEqual(a, b); }

}  // namespace

Plugin::Plugin(vkhost::PluginRef ref) : ref_(ref) {
    std::strncpy(name_, "Plugin", kNameLength);
    name_[kNameLength - 1] = '\0';
}

// Destroying suites_ here releases suites that are still held when the object is deleted.
Plugin::~Plugin() = default;

// With a holder present this only repeats its stored result, so start-up and reload may both call
// it.
HostErr Plugin::AcquireSuites() {
    if (suites_ != nullptr) return suites_->Result();
    // The nothrow form gives null when memory runs out, which becomes an error code instead of an
    // exception.
    suites_.reset(new (std::nothrow) SuiteHolder());
    if (suites_ == nullptr) return kOutOfMemory;
    // Copied first, because the reset below destroys the holder that stores it.
    const HostErr result = suites_->Result();
    if (result != vkhost::kNoErr) suites_.reset();
    return result;
}

// The suites come first, since the two registrations go through the base table's pointers. An
// error in one step skips those after it.
HostErr Plugin::OnStartup(vkhost::MessageData*) {
    HostErr err = AcquireSuites();
    if (err != vkhost::kNoErr) return err;
    err = base::Plugins()->SetPluginName(ref_, name_);
    if (err != vkhost::kNoErr) return err;
    // For PLTPlugin this gives "Velkor Import Plot File Plugin App Started Notifier".
    const std::string notifierName = std::string(name_) + " App Started Notifier";
    return base::Notifier()->AddNotifier(ref_, notifierName.c_str(), vkhost::kNotifierAppStarted, &notifier_);
}

HostErr Plugin::OnAppStarted(vkhost::NotifierMessage*) { return vkhost::kNoErr; }

HostErr Plugin::OnShutdown(vkhost::MessageData*) {
    ReleaseSuites();
    return vkhost::kNoErr;
}

// Does nothing more if shutdown has already released the suites. PluginMain deletes the object
// itself after this returns.
HostErr Plugin::OnUnload(vkhost::MessageData*) {
    ReleaseSuites();
    return vkhost::kNoErr;
}

// Restores the suites only; the plug-in name and the notifier are not registered again.
HostErr Plugin::OnReload(vkhost::MessageData*) { return AcquireSuites(); }

HostErr Plugin::OnAcquireProperty(vkhost::MessageData*) { return kNotHandled; }
HostErr Plugin::OnReleaseProperty(vkhost::MessageData*) { return kNotHandled; }

// Copies all 256 bytes whatever the length of the text, so the caller's buffer must be at least
// that large.
void Plugin::GetName(char* name) const { std::memcpy(name, name_, kNameLength); }

HostErr Plugin::OnAbout(vkhost::MessageData*) { return kNotHandled; }
// Zero means the purge is accepted.
HostErr Plugin::OnPurge(vkhost::MessageData*) { return vkhost::kNoErr; }
HostErr Plugin::OnNotify(vkhost::NotifierMessage*) { return vkhost::kNoErr; }
HostErr Plugin::OnMenuGo(vkhost::MenuMessage*) { return kNotHandled; }
HostErr Plugin::OnMenuUpdate(void*) { return kNotHandled; }
HostErr Plugin::OnFilterGetParameters(void*) { return kNotHandled; }
HostErr Plugin::OnFilterGo(void*) { return kNotHandled; }
HostErr Plugin::OnPluginGroupNotifyEdits(void*) { return kNotHandled; }
HostErr Plugin::OnPluginGroupUpdate(void*) { return kNotHandled; }
HostErr Plugin::OnFileFormatGetParameters(void*) { return kNotHandled; }
HostErr Plugin::OnFileFormatGo(void*) { return kNotHandled; }
HostErr Plugin::OnFileFormatCheck(void*) { return kNotHandled; }
HostErr Plugin::OnToolEditOptions(void*) { return kNotHandled; }
HostErr Plugin::OnToolTrackCursor(void*) { return kNotHandled; }
HostErr Plugin::OnToolMouseDown(void*) { return kNotHandled; }
HostErr Plugin::OnToolMouseDrag(void*) { return kNotHandled; }
HostErr Plugin::OnToolMouseUp(void*) { return kNotHandled; }
HostErr Plugin::OnToolSelect(void*) { return kNotHandled; }
HostErr Plugin::OnToolDeselect(void*) { return kNotHandled; }
HostErr Plugin::OnToolReselect(void*) { return vkhost::kNoErr; }
HostErr Plugin::OnLiveEffectEditParameters(void*) { return kNotHandled; }
HostErr Plugin::OnLiveEffectGoLive(void*) { return kNotHandled; }
HostErr Plugin::OnLiveEffectInterpolateParameters(void*) { return kNotHandled; }
HostErr Plugin::OnLiveEffectInputType(void*) { return kNotHandled; }
HostErr Plugin::OnTimerGo(void*) { return kNotHandled; }

// Before the suites are acquired the context pointer is null, and the message is answered as not
// handled.
HostErr Plugin::HandleNotifier(const char* selector, vkhost::NotifierMessage* message) {
    const vkhost::ContextSuite* context = base::Context();
    if (context == nullptr) return kNotHandled;
    vkhost::AppContextHandle appContext = nullptr;
    const HostErr pushed = context->PushAppContext(ref_, &appContext);
    if (pushed != vkhost::kNoErr) return pushed;
    HostErr result = kNotHandled;
    // The notifier type and the selector are tested separately, so one app-started message can
    // reach both OnAppStarted and OnNotify. A real error from the first skips the second; success
    // or "not handled" does not. If neither test matches, the result stays kNotHandled.
    if (Equal(message->type, vkhost::kNotifierAppStarted)) result = OnAppStarted(message);
    if (result == vkhost::kNoErr || result == kNotHandled) {
        if (Equal(selector, vkhost::kSelectorNotify)) result = OnNotify(message);
    }
    // Balances the push above, whatever result the handlers returned.
    context->PopAppContext(appContext);
    return result;
}

// "AI Menu" with "AI Go", for example, passes five callers, matches the sixth and ends in
// OnMenuGo. Once a caller has matched, an unknown selector ends the search.
HostErr Plugin::HandleMessage(const char* caller, const char* selector, void* message) {
    for (const CallerEntry& entry : kDispatch) {
        if (!Equal(caller, entry.caller)) continue;
        if (entry.selectors == nullptr) return HandleNotifier(selector, As<vkhost::NotifierMessage>(message));
        for (std::size_t i = 0; i < entry.count; ++i)
            if (Equal(selector, entry.selectors[i].selector)) return entry.selectors[i].handler(*this, message);
        return kNotHandled;
    }
    return kNotHandled;
}

}  // namespace vkplugin
