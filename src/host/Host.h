// The stand-in host application: it keeps the documents, preferences, menus, notifiers and locale, loads
// plug-in modules by their property lists, sends them messages, answers their suite calls, journals every
// document change of the current command so that it can be undone, and stands in for the user at the open-file
// dialog and the alerts (scripted by the program that drives it).
//
// One Host exists at a time; the suites reach it through Host::Current().
#ifndef VK_HOST_HOST_H
#define VK_HOST_HOST_H

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostInterface.h"
#include "host/HostModel.h"

namespace vkhost {

// A failure of the host itself to load or drive a module (not a code a module answered with).
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MenuGroup {
public:
    std::string name;
    std::int32_t options = 0;
    std::string nearGroup;             // the group it was placed near; empty for the host's own
    MenuItem* parentItem = nullptr;    // set for a sub-menu group
    std::vector<MenuItem*> items;
};

class MenuItem {
public:
    std::string key;
    std::string group;
    std::string text;                  // 8-bit platform text, as the module gave it
    std::int32_t options = 0;
    PluginEntry* owner = nullptr;
    MenuGroup* subMenu = nullptr;
};

class Notifier {
public:
    std::string name;
    std::string type;
    PluginEntry* owner = nullptr;
};

class FilePath {
public:
    std::string path;  // platform 8-bit text
};

class UnicodeString {
public:
    std::string platformText;  // kept as the 8-bit platform text it was made from
};

class AppContext {
public:
    PluginEntry* plugin = nullptr;
};

class Window {
public:
    std::string title;
};

// A loaded plug-in module.
class PluginEntry {
public:
    std::string modulePath;
    std::string entryName;         // from the property list
    PluginEntryPoint entry = nullptr;
    void* library = nullptr;       // dlopen handle; none for a module linked into the program
    void* globals = nullptr;       // the module's slot between messages
    std::string name;              // set by the module through SP Plug-ins Suite
};

// The properties a host reads from a module's property list.
struct PluginProperties {
    std::uint32_t kind = 0;              // 'SPEA' for a plug-in
    std::uint32_t interfaceVersion = 0;
    std::string entryName;
};
// Parses property-list bytes; nothing when malformed.
std::optional<PluginProperties> ParsePluginProperties(const std::vector<std::uint8_t>& bytes);

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Current() { return current_; }

    // ---- documents ----
    // A new current document with one editable, visible layer "Layer 1".
    Document& NewDocument(const std::string& filePath = "Untitled-1");
    void CloseDocument();
    Document* CurrentDocument() const { return document_.get(); }

    // ---- preferences (prefix, suffix) ----
    void SetBooleanPreference(const std::string& prefix, const std::string& suffix, bool value);
    void SetRealPreference(const std::string& prefix, const std::string& suffix, double value);
    void SetStringPreference(const std::string& prefix, const std::string& suffix, const std::string& value);
    void ErasePreference(const std::string& prefix, const std::string& suffix);
    std::optional<bool> BooleanPreference(const std::string& prefix, const std::string& suffix) const;
    std::optional<double> RealPreference(const std::string& prefix, const std::string& suffix) const;
    std::optional<std::string> StringPreference(const std::string& prefix, const std::string& suffix) const;

    // ---- locale: names such as "en_US" for the LocaleKind codes; both "en_US" by default ----
    void SetLocaleName(std::int32_t kind, const std::string& name);
    std::string LocaleName(std::int32_t kind) const;
    // The 8-bit code page of the interface language: 932 Japanese, 1251 Russian, 1252 otherwise.
    int PlatformCodePage() const;

    // ---- the user ----
    // The answers of the next open-file dialogs, in order: a path, or nothing for Cancel. With no answer
    // queued the dialog is cancelled.
    void QueueOpenFileAnswer(std::optional<std::string> path);
    struct OpenFileRequest {
        std::string title;
        bool hadFilter;
        bool hadInitialPath;
    };
    const std::vector<OpenFileRequest>& OpenFileRequests() const { return openFileRequests_; }
    // Texts of the alerts shown, as 8-bit platform text.
    const std::vector<std::string>& Alerts() const { return alerts_; }
    void ClearAlerts() { alerts_.clear(); }
    Window& MainWindow() { return mainWindow_; }

    // ---- menus: the host's own groups first, then those modules add, in the order added ----
    const std::vector<std::unique_ptr<MenuGroup>>& MenuGroups() const { return menuGroups_; }
    const std::vector<std::unique_ptr<MenuItem>>& MenuItems() const { return menuItems_; }
    MenuGroup* FindMenuGroup(const std::string& name) const;
    MenuItem* FindMenuItem(const std::string& key) const;
    const std::vector<std::unique_ptr<Notifier>>& Notifiers() const { return notifiers_; }

    // ---- modules ----
    // Reads the module's property list from its resources, loads it and resolves the entry point it names.
    // Throws HostError when any of that fails.
    PluginEntry& LoadPlugin(const std::string& modulePath);
    // Takes in a module linked into the program: its messages go to `entry` directly, with no library to load
    // and no property list to read. `modulePath` is the file the module is told it lives in.
    PluginEntry& LinkPlugin(const std::string& modulePath, PluginEntryPoint entry);
    // Closes the module's library (without sending anything) and forgets it.
    void ClosePlugin(PluginEntry& plugin);
    const std::vector<std::unique_ptr<PluginEntry>>& Plugins() const { return plugins_; }

    int Send(PluginEntry& plugin, const char* caller, const char* selector);
    int Startup(PluginEntry& plugin) { return Send(plugin, kCallerInterface, kSelectorStartup); }
    int Shutdown(PluginEntry& plugin) { return Send(plugin, kCallerInterface, kSelectorShutdown); }
    int Unload(PluginEntry& plugin) { return Send(plugin, kCallerAccess, kSelectorUnload); }
    int Reload(PluginEntry& plugin) { return Send(plugin, kCallerAccess, kSelectorReload); }
    // "AI Menu" with the selector for the item's owner; HostError when no item has that key.
    int SendMenu(const std::string& key, const char* selector = kSelectorGo);
    // "AI Notifier"/"AI Notify" to every notifier of that type, in the order added; the last answer.
    int Notify(const std::string& type);

    // ---- suites ----
    const BasicSuite& Basic() const;
    // Makes AcquireSuite refuse this suite name (as a host without it would).
    void WithholdSuite(const std::string& name) { withheld_.insert(name); }
    void ProvideAllSuites() { withheld_.clear(); }
    // Makes the suite operation of that name answer `code` from now on, as a host short of memory or in a bad
    // state would; ClearFailures ends all of them. The operations that can fail so: NewArt, GetArtBounds,
    // GetMaxCanvasBounds, NewFromPlatform, GetFullPath, SetPathSegment (which fails
    // SetPathSegments and SetPathAnchors too), SetPathSegments (which fails SetPathAnchors too), SetPathAnchors,
    // SetPathClosed, SetPathStyle, Alert.
    void FailOperation(const std::string& operation, HostErr code) { failures_[operation] = code; }
    void ClearFailures() { failures_.clear(); }
    // Runs `action` whenever the suite operation of that name is called, before the operation does anything,
    // as another part of a real host could act between a module's calls (the operations that can fail, above).
    // ClearActions ends all of them.
    void BeforeOperation(const std::string& operation, std::function<void()> action) {
        actions_[operation] = std::move(action);
    }
    void ClearActions() { actions_.clear(); }
    // Runs the action set for that operation, then answers the failure injected into it (kNoErr for none).
    // Asked once for every host call of an import: inline, and nothing more than two tests while nothing is
    // injected.
    HostErr InjectedFailure(const char* operation) const {
        return failures_.empty() && actions_.empty() ? kNoErr : InjectedFailureOrAction(operation);
    }
    // Suites acquired and not yet released, over all names.
    int OutstandingSuites() const;
    // Host objects handed to modules and not yet released: file paths, strings, blocks.
    std::size_t OutstandingObjects() const { return filePaths_.size() + strings_.size() + blocks_.size(); }

    // ---- undo of the current command (every message starts a new command) ----
    void RecordUndo(std::function<void()> undo);
    void UndoCommand();
    std::size_t UndoDepth() const { return undo_.size(); }
    // The number of the current command, never 0 (art made outside NewArt carries 0).
    std::uint64_t CurrentCommand() const { return command_; }
    // Whether a change of `art` needs an undo step: not when the current command made it, because undoing
    // the command takes it out of the document and destroys it with whatever was changed inside it.
    bool NeedsUndo(const Art& art) const { return art.createdInCommand != command_; }

    // ---- for the suite implementations ----
    struct SuiteEntry {
        std::string name;
        std::int32_t version;
        const void* suite;
    };
    HostErr AcquireSuite(const char* name, std::int32_t version, const void** suite);
    HostErr ReleaseSuite(const char* name, std::int32_t version);
    FilePath* NewFilePath(const std::string& path);
    bool ReleaseFilePath(FilePath* path);
    bool IsFilePath(const FilePath* path) const { return filePaths_.count(const_cast<FilePath*>(path)) != 0; }
    UnicodeString* NewString(const std::string& platformText);
    bool ReleaseString(UnicodeString* string);
    bool IsString(const UnicodeString* s) const { return strings_.count(const_cast<UnicodeString*>(s)) != 0; }
    void* AllocateBlock(std::size_t size);
    bool FreeBlock(void* block);
    char* BlockFromText(const std::string& text);
    bool IsPlugin(const PluginEntry* plugin) const;
    HostErr AddMenuItem(PluginEntry* owner, const char* key, const char* group, const char* text,
                        std::int32_t options, MenuItem** item);
    HostErr AddMenuGroup(const char* name, std::int32_t options, const char* near, MenuItem* parentItem,
                         MenuGroup** group);
    Notifier* AddNotifier(PluginEntry* owner, const char* name, const char* type);
    std::optional<std::string> NextOpenFileAnswer(const char* title, bool hadFilter, bool hadInitialPath);
    void ShowAlert(const std::string& platformText) { alerts_.push_back(platformText); }
    AppContext* PushContext(PluginEntry* plugin);
    bool PopContext(AppContext* context);
    std::size_t ContextDepth() const { return contexts_.size(); }
    // Application contexts pushed since the host started, popped or not.
    std::size_t ContextsPushed() const { return contextsPushed_; }

private:
    int Dispatch(PluginEntry& plugin, const char* caller, const char* selector, MessageData& data,
                 void* message);
    // Forgets the undo steps and numbers the next command.
    void BeginCommand();

    std::unique_ptr<Document> document_;
    std::map<std::pair<std::string, std::string>, bool> booleanPrefs_;
    std::map<std::pair<std::string, std::string>, double> realPrefs_;
    std::map<std::pair<std::string, std::string>, std::string> stringPrefs_;
    std::map<std::int32_t, std::string> locales_;
    std::deque<std::optional<std::string>> openFileAnswers_;
    std::vector<OpenFileRequest> openFileRequests_;
    std::vector<std::string> alerts_;
    Window mainWindow_;
    std::vector<std::unique_ptr<MenuGroup>> menuGroups_;
    std::vector<std::unique_ptr<MenuItem>> menuItems_;
    std::vector<std::unique_ptr<Notifier>> notifiers_;
    std::vector<std::unique_ptr<PluginEntry>> plugins_;
    std::vector<SuiteEntry> suites_;
    std::set<std::string> withheld_;
    HostErr InjectedFailureOrAction(const char* operation) const;
    static inline Host* current_ = nullptr;
    std::map<std::string, HostErr, std::less<>> failures_;
    std::map<std::string, std::function<void()>, std::less<>> actions_;
    std::map<std::pair<std::string, std::int32_t>, int> acquired_;
    std::set<FilePath*> filePaths_;
    std::set<UnicodeString*> strings_;
    std::set<void*> blocks_;
    std::vector<std::unique_ptr<AppContext>> contexts_;
    std::size_t contextsPushed_ = 0;
    std::vector<std::function<void()>> undo_;
    std::uint64_t command_ = 1;
};

}  // namespace vkhost

#endif
