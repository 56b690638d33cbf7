// The stand-in host application: documents, preferences, menus, module loading and message sending.
#include "host/Host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/HostSuites.h"
#include "host/platform/ResourceFile.h"

namespace vkhost {

namespace {

// Keeps the state of an in-process host and passes messages to its modules. A module enters
// through LoadPlugin, which checks its property list before opening the library, or through
// LinkPlugin with a given entry point. Send, SendMenu and Notify each build a record and go
// through Dispatch, which starts a new command and carries the module's globals from one message
// to the next. Items and notifiers point back to their module, so ClosePlugin clears those
// pointers before the entry goes. Paths, strings and blocks handed out are tracked in sets, so
// releasing an unknown pointer is refused.
constexpr std::uint32_t kPropertyListResource = 16000;
constexpr std::uint32_t kKindPlugIn = vkplatform::ResourceType("SPEA");
constexpr std::uint32_t kVendorHost = vkplatform::ResourceType("ADBE");
constexpr std::uint32_t kPropertyKind = vkplatform::ResourceType("kind");
constexpr std::uint32_t kPropertyInterfaceVersion = vkplatform::ResourceType("ivrs");
constexpr std::uint32_t kPropertyEntryPoint = vkplatform::ResourceType("wx86");

// The host's own menu groups, present before any module starts.
const char* const kHostMenuGroups[] = {"Open Document", "Save Document", "Export Document", "Print Document",
                                       "Edit", "Object", "Type", "Select", "Effect", "View", "Window", "Help"};

}  // namespace

// Reads a 16-bit list version that must be 1, a 32-bit version that is read but not compared, a
// count, and then that many properties of vendor, key, id, length and data. A short read or bytes
// left over after the last property reject the whole list.
std::optional<PluginProperties> ParsePluginProperties(const std::vector<std::uint8_t>& bytes) {
    vkplatform::ByteReader in(bytes);
    std::int16_t listVersion = 0;
    std::uint32_t version = 0, count = 0;
    if (!in.I16(listVersion) || !in.U32(version) || !in.U32(count) || listVersion != 1) return std::nullopt;
    PluginProperties props;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t vendor = 0, key = 0, id = 0, length = 0;
        std::vector<std::uint8_t> data;
        if (!in.U32(vendor) || !in.U32(key) || !in.U32(id) || !in.U32(length) || !in.Take(length, data))
            return std::nullopt;
        // Property data is padded to a multiple of four bytes.
        std::vector<std::uint8_t> pad;
        // A length of 5 is followed by 3 bytes of padding, a length of 8 by none.
        if (length % 4 != 0 && !in.Take(4 - length % 4, pad)) return std::nullopt;
        // The data and padding are already consumed here, so skipping another vendor's property
        // leaves the reader at the next one.
        if (vendor != kVendorHost) continue;
        vkplatform::ByteReader value(data);
        if (key == kPropertyKind) {
            if (!value.U32(props.kind)) return std::nullopt;
        } else if (key == kPropertyInterfaceVersion) {
            if (!value.U32(props.interfaceVersion)) return std::nullopt;
        } else if (key == kPropertyEntryPoint) {
            // The name ends at the first zero byte, or at the end of the data when there is none.
            props.entryName.assign(data.begin(), std::find(data.begin(), data.end(), 0));
        }
    }
    if (!in.AtEnd()) return std::nullopt;
    return props;
}

Host::Host() {
    // Throwing before current_ is assigned keeps the existing host registered, since the
    // destructor does not run for an object whose constructor threw.
    if (current_ != nullptr) throw HostError("only one host may exist at a time");
    current_ = this;
    mainWindow_.title = "Host";
    locales_[kLocaleFormats] = "en_US";
    locales_[kLocaleInterface] = "en_US";
    for (const char* name : kHostMenuGroups) {
        auto group = std::make_unique<MenuGroup>();
        group->name = name;
        menuGroups_.push_back(std::move(group));
    }
    suites_ = HostSuiteTable();
}

// Modules close from the last added to the first, while the menu items and notifiers that
// ClosePlugin walks still exist. Paths, strings and blocks that were never released are freed
// after that, and clearing current_ lets another host be constructed.
Host::~Host() {
    while (!plugins_.empty()) ClosePlugin(*plugins_.back());
    for (FilePath* p : filePaths_) delete p;
    for (UnicodeString* s : strings_) delete s;
    for (void* b : blocks_) std::free(b);
    current_ = nullptr;
}


Document& Host::NewDocument(const std::string& filePath) {
    // The recorded undo steps are dropped first, so none of them can run later against the
    // document being replaced. The returned reference holds until the next NewDocument or
    // CloseDocument.
    BeginCommand();
    document_ = std::make_unique<Document>(filePath);
    document_->AddLayer("Layer 1");
    return *document_;
}

void Host::CloseDocument() {
    BeginCommand();
    document_.reset();
}

// Booleans, reals and strings live in separate maps, so one prefix and suffix can hold a value of
// each type at once; ErasePreference therefore clears all three.
void Host::SetBooleanPreference(const std::string& prefix, const std::string& suffix, bool value) {
    booleanPrefs_[{prefix, suffix}] = value;
}
void Host::SetRealPreference(const std::string& prefix, const std::string& suffix, double value) {
    realPrefs_[{prefix, suffix}] = value;
}
void Host::SetStringPreference(const std::string& prefix, const std::string& suffix, const std::string& value) {
    stringPrefs_[{prefix, suffix}] = value;
}
void Host::ErasePreference(const std::string& prefix, const std::string& suffix) {
    booleanPrefs_.erase({prefix, suffix});
    realPrefs_.erase({prefix, suffix});
    stringPrefs_.erase({prefix, suffix});
}

// An empty optional means the preference is not set, which keeps it distinct from a stored false,
// 0 or empty string.
template <class Map>
static auto Lookup(const Map& map, const std::string& prefix, const std::string& suffix)
    -> std::optional<typename Map::mapped_type> {
    auto it = map.find({prefix, suffix});
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::optional<bool> Host::BooleanPreference(const std::string& prefix, const std::string& suffix) const {
    return Lookup(booleanPrefs_, prefix, suffix);
}
std::optional<double> Host::RealPreference(const std::string& prefix, const std::string& suffix) const {
    return Lookup(realPrefs_, prefix, suffix);
}
std::optional<std::string> Host::StringPreference(const std::string& prefix, const std::string& suffix) const {
    return Lookup(stringPrefs_, prefix, suffix);
}

void Host::SetLocaleName(std::int32_t kind, const std::string& name) { locales_[kind] = name; }

// An unknown kind gives an empty name and adds no entry to the map.
std::string Host::LocaleName(std::int32_t kind) const {
    auto it = locales_.find(kind);
    return it == locales_.end() ? std::string() : it->second;
}

// The whole locale name must match: "ja_JP" gives 932, while "ja" or an unset locale falls through
// to 1252.
int Host::PlatformCodePage() const {
    const std::string language = LocaleName(kLocaleInterface);
    if (language == "ja_JP") return 932;
    if (language == "ru_RU") return 1251;
    return 1252;
}

void Host::QueueOpenFileAnswer(std::optional<std::string> path) { openFileAnswers_.push_back(std::move(path)); }

// Answers are used in the order they were queued. The request is logged before the queue is looked
// at, so one that finds no answer is still recorded; an empty queue and a queued empty answer look
// the same to the caller.
std::optional<std::string> Host::NextOpenFileAnswer(const char* title, bool hadFilter, bool hadInitialPath) {
    openFileRequests_.push_back({title != nullptr ? title : "", hadFilter, hadInitialPath});
    if (openFileAnswers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(openFileAnswers_.front());
    openFileAnswers_.pop_front();
    return answer;
}

MenuGroup* Host::FindMenuGroup(const std::string& name) const {
    for (const auto& g : menuGroups_)
        if (g->name == name) return g.get();
    return nullptr;
}

// AddMenuItem does not refuse a repeated key, so the item added first is the one found.
MenuItem* Host::FindMenuItem(const std::string& key) const {
    for (const auto& item : menuItems_)
        if (item->key == key) return item.get();
    return nullptr;
}

// The group must already exist; otherwise nothing is added and `*item` is left as it was.
HostErr Host::AddMenuItem(PluginEntry* owner, const char* key, const char* group, const char* text,
                          std::int32_t options, MenuItem** item) {
    MenuGroup* target = FindMenuGroup(group);
    if (target == nullptr) return kErrNotFound;
    auto added = std::make_unique<MenuItem>();
    added->key = key;
    added->group = group;
    added->text = text;
    added->options = options;
    added->owner = owner;
    // The group keeps a plain pointer while menuItems_ owns the item. The item stays at its heap
    // address when that vector grows, but the pointers must be taken before the move below empties
    // `added`.
    target->items.push_back(added.get());
    *item = added.get();
    menuItems_.push_back(std::move(added));
    return kNoErr;
}

// All checks come before the allocation, so a refused call changes nothing. A name already in use
// or a parent item that already has a submenu is a bad parameter; an unknown `near` group is not
// found.
HostErr Host::AddMenuGroup(const char* name, std::int32_t options, const char* near, MenuItem* parentItem,
                           MenuGroup** group) {
    if (FindMenuGroup(name) != nullptr) return kErrBadParameter;
    if (near != nullptr && FindMenuGroup(near) == nullptr) return kErrNotFound;
    if (parentItem != nullptr && parentItem->subMenu != nullptr) return kErrBadParameter;
    auto added = std::make_unique<MenuGroup>();
    added->name = name;
    added->options = options;
    // The neighbour is only recorded by name; the group itself goes to the end of the list.
    added->nearGroup = near != nullptr ? near : "";
    added->parentItem = parentItem;
    if (parentItem != nullptr) parentItem->subMenu = added.get();
    *group = added.get();
    menuGroups_.push_back(std::move(added));
    return kNoErr;
}

Notifier* Host::AddNotifier(PluginEntry* owner, const char* name, const char* type) {
    auto n = std::make_unique<Notifier>();
    n->name = name;
    n->type = type;
    n->owner = owner;
    notifiers_.push_back(std::move(n));
    return notifiers_.back().get();
}

PluginEntry& Host::LoadPlugin(const std::string& modulePath) {
    auto bytes = vkplatform::LoadModuleResource(modulePath, vkplatform::kResourcePlugInProperties,
                                                kPropertyListResource, vkplatform::kLanguageEnglishUS);
    if (!bytes) throw HostError("no property list for " + modulePath);
    auto props = ParsePluginProperties(*bytes);
    if (!props) throw HostError("malformed property list for " + modulePath);
    // The kind and entry name are checked from the resource data alone, because dlopen would
    // already run the module's initializers.
    if (props->kind != kKindPlugIn) throw HostError("not a plug-in: " + modulePath);
    if (props->entryName.empty()) throw HostError("no entry point named for " + modulePath);
    // RTLD_NOW makes an unresolved symbol fail here instead of during a later message, and
    // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
    void* library = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) throw HostError(std::string("cannot load module: ") + dlerror());
    void* entry = dlsym(library, props->entryName.c_str());
    if (entry == nullptr) {
        // No PluginEntry holds the handle yet, so ClosePlugin could not close it.
        dlclose(library);
        throw HostError("module has no entry point " + props->entryName);
    }
    auto plugin = std::make_unique<PluginEntry>();
    plugin->modulePath = modulePath;
    plugin->entryName = props->entryName;
    plugin->library = library;
    plugin->entry = reinterpret_cast<PluginEntryPoint>(entry);
    plugins_.push_back(std::move(plugin));
    return *plugins_.back();
}

// Registers an entry point that is already in the process. No library handle is set, and
// ClosePlugin calls dlclose only for a handle that is not null.
PluginEntry& Host::LinkPlugin(const std::string& modulePath, PluginEntryPoint entry) {
    if (entry == nullptr) throw HostError("no entry point for " + modulePath);
    auto plugin = std::make_unique<PluginEntry>();
    plugin->modulePath = modulePath;
    plugin->entry = entry;
    plugins_.push_back(std::move(plugin));
    return *plugins_.back();
}

// Sends the module no message, and does nothing for an entry that is not in the list. Menu items
// and notifiers stay in their lists with a null owner, which SendMenu and Notify check.
void Host::ClosePlugin(PluginEntry& plugin) {
    for (auto it = plugins_.begin(); it != plugins_.end(); ++it) {
        if (it->get() != &plugin) continue;
        // Forget what refers to the module so that no later message reaches it.
        for (auto& item : menuItems_)
            if (item->owner == &plugin) item->owner = nullptr;
        for (auto& n : notifiers_)
            if (n->owner == &plugin) n->owner = nullptr;
        if (plugin.library != nullptr) dlclose(plugin.library);
        // This destroys the object `plugin` refers to and invalidates the iterator, so the library
        // is closed before it and the method returns right after it.
        plugins_.erase(it);
        return;
    }
}

// Compares addresses without reading through the pointer; null gives false.
bool Host::IsPlugin(const PluginEntry* plugin) const {
    for (const auto& p : plugins_)
        if (p.get() == plugin) return true;
    return false;
}

// `data` must be the common part inside the record `message` points to, as all three senders pass
// it, because the fields set here reach the module only through `message`.
int Host::Dispatch(PluginEntry& plugin, const char* caller, const char* selector, MessageData& data,
                   void* message) {
    data.self = &plugin;
    data.globals = plugin.globals;
    data.basic = &Basic();
    BeginCommand();  // a message is a new command
    const int result = plugin.entry(caller, selector, message);
    // The module may have replaced its globals during the call; storing them back hands the same
    // pointer to its next message.
    plugin.globals = data.globals;
    return result;
}

int Host::Send(PluginEntry& plugin, const char* caller, const char* selector) {
    // A module reads the record of the caller's kind, so the record is the largest of them with the fields
    // beyond the common start empty: no notifier type, no notifier, no menu item.
    static_assert(sizeof(NotifierMessage) >= sizeof(MenuMessage), "the notifier record is the largest");
    NotifierMessage message{};
    return Dispatch(plugin, caller, selector, message.d, &message);
}

int Host::SendMenu(const std::string& key, const char* selector) {
    MenuItem* item = FindMenuItem(key);
    // An item whose module has been closed has no owner and is treated like an unknown key.
    if (item == nullptr || item->owner == nullptr) throw HostError("no menu item " + key);
    MenuMessage message{};
    message.item = item;
    return Dispatch(*item->owner, kCallerMenu, selector, message.d, &message);
}

// Returns the result of the last notifier called, or kNoErr when none matched. A failing notifier
// does not stop the ones after it.
int Host::Notify(const std::string& type) {
    int result = kNoErr;
    // Index loop: a module may add notifiers while it handles one.
    for (std::size_t i = 0; i < notifiers_.size(); ++i) {
        // The pointer to the notifier itself stays valid when the vector grows during the call,
        // which a reference to the vector's element would not.
        Notifier* n = notifiers_[i].get();
        if (n->type != type || n->owner == nullptr) continue;
        NotifierMessage message{};
        message.type = n->type.c_str();
        message.notifier = n;
        result = Dispatch(*n->owner, kCallerNotifier, kSelectorNotify, message.d, &message);
    }
    return result;
}

HostErr Host::AcquireSuite(const char* name, std::int32_t version, const void** suite) {
    if (name == nullptr || suite == nullptr) return kErrBadParameter;
    // A withheld name is reported as unavailable even when the table has it. Otherwise name and
    // version must both match exactly; a newer version does not stand in for an older one.
    if (withheld_.count(name) != 0) return kErrSuiteUnavailable;
    for (const SuiteEntry& e : suites_) {
        if (e.name == name && e.version == version) {
            *suite = e.suite;
            // Acquisitions are counted per name and version, so a suite acquired twice has to be
            // released twice.
            ++acquired_[{e.name, version}];
            return kNoErr;
        }
    }
    return kErrSuiteUnavailable;
}

HostErr Host::ReleaseSuite(const char* name, std::int32_t version) {
    if (name == nullptr) return kErrBadParameter;
    auto it = acquired_.find({name, version});
    // The entry stays in the map at zero after the last release, so zero is refused like a missing
    // entry and the count cannot go negative.
    if (it == acquired_.end() || it->second == 0) return kErrBadParameter;
    --it->second;
    return kNoErr;
}

// An operation can have both an action and a failure. The action runs first and the failure is
// looked up afterwards, so a failure the action itself sets or removes already counts for this
// call.
HostErr Host::InjectedFailureOrAction(const char* operation) const {
    if (auto action = actions_.find(std::string_view(operation)); action != actions_.end()) action->second();
    auto it = failures_.find(std::string_view(operation));
    return it == failures_.end() ? kNoErr : it->second;
}

// Zero means that every successful AcquireSuite has been matched by a ReleaseSuite.
int Host::OutstandingSuites() const {
    int n = 0;
    for (const auto& [key, count] : acquired_) n += count;
    return n;
}

// The host keeps ownership: the pointer stays valid until ReleaseFilePath or the host's
// destruction, and the caller must not delete it.
FilePath* Host::NewFilePath(const std::string& path) {
    auto* p = new FilePath{path};
    filePaths_.insert(p);
    return p;
}

bool Host::ReleaseFilePath(FilePath* path) {
    // Erasing from the set first decides whether the pointer is ours, so an unknown or already
    // released one returns false and is not deleted.
    if (filePaths_.erase(path) == 0) return false;
    delete path;
    return true;
}

UnicodeString* Host::NewString(const std::string& platformText) {
    auto* s = new UnicodeString{platformText};
    strings_.insert(s);
    return s;
}

bool Host::ReleaseString(UnicodeString* string) {
    if (strings_.erase(string) == 0) return false;
    delete string;
    return true;
}

void* Host::AllocateBlock(std::size_t size) {
    // malloc(0) may return null, so at least one byte is requested and null is left to mean
    // failure alone.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) blocks_.insert(block);
    return block;
}

bool Host::FreeBlock(void* block) {
    // Null is never put in the set, so freeing it returns false, as does a block the host did not
    // allocate.
    if (blocks_.erase(block) == 0) return false;
    std::free(block);
    return true;
}

// The extra byte holds the terminating zero, so "abc" takes 4 bytes. The block is tracked like any
// other and goes back through FreeBlock; a failed allocation gives null.
char* Host::BlockFromText(const std::string& text) {
    char* block = static_cast<char*>(AllocateBlock(text.size() + 1));
    if (block != nullptr) std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

AppContext* Host::PushContext(PluginEntry* plugin) {
    contexts_.push_back(std::make_unique<AppContext>(AppContext{plugin}));
    // Counts pushes over the host's lifetime; PopContext does not lower it.
    ++contextsPushed_;
    return contexts_.back().get();
}

// Contexts close strictly in reverse order: after pushing A and then B, popping A returns false
// and leaves both in place.
bool Host::PopContext(AppContext* context) {
    if (contexts_.empty() || contexts_.back().get() != context) return false;
    contexts_.pop_back();
    return true;
}

// Undo reaches back to the latest command only, since the steps recorded before it are discarded
// here.
void Host::BeginCommand() {
    undo_.clear();
    ++command_;
}

void Host::RecordUndo(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

// Steps run newest first, so changes recorded as A, B, C are undone as C, B, A and each finds the
// state it was recorded in.
void Host::UndoCommand() {
    while (!undo_.empty()) {
        // The step is moved out and removed before it runs, so a step that records another does
        // not disturb the one executing; the loop then runs the new one too.
        std::function<void()> step = std::move(undo_.back());
        undo_.pop_back();
        step();
    }
}

}  // namespace vkhost
