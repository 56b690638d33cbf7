// The stand-in host's suites: each operation checks its handles, does its work on Host::Current() and journals
// every document change so that UndoChanges can revert the current command. A change to art that the current
// command made itself is not journaled: the undo step of its creation removes it whole.
#include "host/HostSuites.h"

#include <cstring>
#include <limits>
#include <memory>

namespace vkhost {

namespace {

// Implements the operations a module calls and gathers them into one constant function table per
// suite, which HostSuiteTable lists by name and version and Host::Basic hands out for the basic
// suite. They keep no state of their own: H() fetches the current host on each use, so a host must
// be current before any operation runs. Where an operation can be made to fail by a test, that
// check comes first, so an injected failure leaves the art and the undo journal untouched. The art
// setters then check the handle, ask NeedsUndo, and record a closure holding the art's pointer and
// its old value. Such steps have to run newest first: after two renames in one command, only that
// order ends at the first name.
Host& H() { return *Host::Current(); }

// Null while no document is open, so callers test it before using the result. It is looked up anew
// on each call rather than kept, since the current document can change between operations.
Document* Doc() { return H().CurrentDocument(); }

// The failure a test injected into the operation, kNoErr when none.
HostErr Injected(const char* operation) { return H().InjectedFailure(operation); }

// The style of a new path: stroked, nothing else set. One shared instance.
const std::shared_ptr<const PathStyle>& NewPathStyle() {
    // Held without a count, as the blank style is (see BlankStyle): every new path takes it.
    static const PathStyle value = [] {
        PathStyle s{};
        s.strokePaint = true;
        return s;
    }();
    // The shared_ptr is built with an empty owner and a pointer to `value`. It is not null, yet it
    // has no control block, so copying it touches no counter and nothing ever tries to delete the
    // static object. `value` has to be declared first so that it outlives this pointer.
    static const std::shared_ptr<const PathStyle> style(std::shared_ptr<void>(), &value);
    return style;
}

// A layer counts only when it belongs to the current document, so a handle kept from another
// document is refused. The null test has to stay first, because HasLayer is called through the
// document.
bool LiveLayer(const Layer* layer) { return Doc() != nullptr && Doc()->HasLayer(layer); }

// The layer of the current document whose art tree holds `art`; null when none does.
const Layer* LayerOf(const Art* art) {
    while (art->Parent() != nullptr) art = art->Parent();
    // The climb above ends at the art without a parent. Only when that root is the group of one of
    // the layers is the art in the document; detached art, or art of another document, gives null
    // here even though Art::IsLive may accept it. The argument itself must not be null, since the
    // loop reads it at once.
    if (Doc() == nullptr) return nullptr;
    for (const auto& layer : Doc()->layers)
        if (&layer->Group() == art) return layer.get();
    return nullptr;
}

// ---- basic suite ----

HostErr BasicAcquire(const char* name, std::int32_t version, const void** suite) {
    return H().AcquireSuite(name, version, suite);
}
HostErr BasicRelease(const char* name, std::int32_t version) { return H().ReleaseSuite(name, version); }
// Null equals nothing here, not even another null; the tests also keep null away from strcmp.
bool BasicIsEqual(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

const BasicSuite kBasic = {BasicAcquire, BasicRelease, BasicIsEqual};

// ---- SP Plug-ins ----

HostErr SetPluginName(PluginRef plugin, const char* name) {
    // The plug-in handle is checked by the host before it is dereferenced; the order of the two
    // steps matters for a stale handle.
    if (!H().IsPlugin(plugin) || name == nullptr) return kErrBadParameter;
    plugin->name = name;
    return kNoErr;
}
HostErr GetPluginFilePath(PluginRef plugin, FilePathHandle* path) {
    // The result is a handle made by NewFilePath on each call, not a view of modulePath;
    // ReleaseFilePathObject is the call that gives such a handle back.
    if (!H().IsPlugin(plugin) || path == nullptr) return kErrBadParameter;
    *path = H().NewFilePath(plugin->modulePath);
    return kNoErr;
}

// ---- AI Notifier ----

HostErr AddNotifier(PluginRef plugin, const char* name, const char* type, NotifierHandle* notifier) {
    if (!H().IsPlugin(plugin) || name == nullptr || type == nullptr || notifier == nullptr)
        return kErrBadParameter;
    *notifier = H().AddNotifier(plugin, name, type);
    return kNoErr;
}

// ---- AI Context ----

HostErr PushAppContext(PluginRef plugin, AppContextHandle* context) {
    if (!H().IsPlugin(plugin) || context == nullptr) return kErrBadParameter;
    *context = H().PushContext(plugin);
    return kNoErr;
}
HostErr PopAppContext(AppContextHandle context) { return H().PopContext(context) ? kNoErr : kErrBadParameter; }
HostErr GetPlatformAppWindow(WindowHandle* window) {
    if (window == nullptr) return kErrBadParameter;
    *window = &H().MainWindow();
    return kNoErr;
}

// ---- AI Art ----

HostErr NewArt(short type, short placement, ArtHandle reference, ArtHandle* art) {
    if (const HostErr e = Injected("NewArt")) return e;
    // The reference must be live before LayerOf may walk up from it. Checking `type` against the
    // two known codes here is also what makes the cast to ArtType below valid.
    if (art == nullptr || !Art::IsLive(reference) || (type != kArtGroup && type != kArtPath))
        return kErrBadParameter;
    if (Doc() == nullptr) return kErrNoDocument;
    const Layer* layer = LayerOf(reference);
    if (layer == nullptr) return kErrBadParameter;
    // Either flag alone blocks new art: a hidden layer refuses it just as a locked one does. Only
    // the layer that holds the reference is examined.
    if (!layer->editable || !layer->visible) return kErrLocked;
    auto created = std::make_unique<Art>(static_cast<ArtType>(type));
    if (type == kArtPath) created->SetStyle(NewPathStyle());
    // Stamped before the art is placed, so the setters that follow in the same command already see
    // it as the command's own work and need no undo steps for it.
    created->createdInCommand = H().CurrentCommand();
    // Ownership moves into the tree here, and `placed` is a plain pointer to art its parent now
    // owns. If the placement does not apply, Place returns null and the new art is destroyed,
    // leaving no trace in the tree or the journal. The undo step recorded below drops the pointer
    // Detach returns, which destroys the art together with whatever was placed inside it.
    Art* placed = reference->Place(std::move(created), placement);
    if (placed == nullptr) return kErrBadParameter;
    // Art placed inside art this command made goes with the undo of its container: no step of its own (an
    // import places a great many paths in the group it made).
    if (placed->Parent() == nullptr || H().NeedsUndo(*placed->Parent()))
        H().RecordUndo([placed] { placed->Detach(); });
    *art = placed;
    return kNoErr;
}
// Answers the layer's own group, not the first art a user would see in it; GetArtFirstChild on
// that group leads to the layer's contents.
HostErr GetFirstArtOfLayer(LayerHandle layer, ArtHandle* art) {
    if (!LiveLayer(layer) || art == nullptr) return kErrBadParameter;
    *art = &layer->Group();
    return kNoErr;
}
// A null child is not an error: the call still returns kNoErr, so a walk over the tree has to test
// the handle and not the return code to find its end. GetArtSibling works the same way.
HostErr GetArtFirstChild(ArtHandle art, ArtHandle* child) {
    if (!Art::IsLive(art) || child == nullptr) return kErrBadParameter;
    *child = art->FirstChild();
    return kNoErr;
}
HostErr GetArtSibling(ArtHandle art, ArtHandle* sibling) {
    if (!Art::IsLive(art) || sibling == nullptr) return kErrBadParameter;
    *sibling = art->NextSibling();
    return kNoErr;
}
HostErr SetArtName(ArtHandle art, const char* name) {
    if (const HostErr e = Injected("SetArtName")) return e;
    if (!Art::IsLive(art) || name == nullptr) return kErrBadParameter;
    // The capture copies the old name into the closure before SetName replaces it. Recording after
    // the change would save the new name and make the undo do nothing.
    if (H().NeedsUndo(*art)) H().RecordUndo([art, old = art->Name()] { art->SetName(old); });
    art->SetName(name);
    return kNoErr;
}

// Art without geometry answers a rectangle of four zeros with kNoErr, so success alone does not
// tell the caller that there is anything to measure.
HostErr GetArtBounds(ArtHandle art, HostRect* bounds) {
    if (const HostErr e = Injected("GetArtBounds")) return e;
    if (!Art::IsLive(art) || bounds == nullptr) return kErrBadParameter;
    *bounds = art->Bounds().value_or(HostRect{0, 0, 0, 0});
    return kNoErr;
}

// ---- AI Document ----

HostErr GetDocumentFileSpecification(FilePathHandle* path) {
    if (path == nullptr) return kErrBadParameter;
    if (Doc() == nullptr) return kErrNoDocument;
    *path = H().NewFilePath(Doc()->filePath);
    return kNoErr;
}
HostErr GetMaxCanvasBounds(HostRect* bounds) {
    if (const HostErr e = Injected("GetMaxCanvasBounds")) return e;
    if (bounds == nullptr) return kErrBadParameter;
    if (Doc() == nullptr) return kErrNoDocument;
    *bounds = Doc()->canvas;
    return kNoErr;
}

// ---- AI Menu ----

HostErr CountMenuGroups(std::int32_t* count) {
    if (count == nullptr) return kErrBadParameter;
    *count = static_cast<std::int32_t>(H().MenuGroups().size());
    return kNoErr;
}
HostErr GetNthMenuGroup(std::int32_t index, MenuGroupHandle* group) {
    const auto& groups = H().MenuGroups();
    // Valid indexes run from 0 to the count less one. The negative test comes before the cast to
    // size_t, which would turn -1 into a huge number.
    if (group == nullptr || index < 0 || static_cast<std::size_t>(index) >= groups.size()) return kErrBadParameter;
    *group = groups[static_cast<std::size_t>(index)].get();
    return kNoErr;
}
HostErr GetMenuGroupName(MenuGroupHandle group, const char** name) {
    if (group == nullptr || name == nullptr) return kErrBadParameter;
    // The handle is only compared with the addresses of the known groups and is read after a
    // match, so an unknown one is never dereferenced. The text handed out is the group's own
    // storage: the caller must not free it, and it lasts only as long as the group keeps that
    // name.
    for (const auto& g : H().MenuGroups()) {
        if (g.get() == group) {
            *name = g->name.c_str();
            return kNoErr;
        }
    }
    return kErrBadParameter;
}
HostErr AddMenuItem(PluginRef plugin, const char* key, const char* groupName, const char* text,
                    std::int32_t options, MenuItemHandle* item) {
    if (!H().IsPlugin(plugin) || key == nullptr || groupName == nullptr || text == nullptr || item == nullptr)
        return kErrBadParameter;
    return H().AddMenuItem(plugin, key, groupName, text, options, item);
}
HostErr AddMenuGroupAsSubMenu(const char* name, std::int32_t options, MenuItemHandle item,
                              MenuGroupHandle* group) {
    if (name == nullptr || item == nullptr || group == nullptr) return kErrBadParameter;
    bool known = false;
    // The item must be one the host holds now, found by address without reading through the
    // handle.
    for (const auto& i : H().MenuItems()) known = known || i.get() == item;
    if (!known) return kErrBadParameter;
    // Both group operations end in the same host call and differ in which anchor is null: here the
    // item is given and the neighbouring group is null, in AddMenuGroup it is the other way round.
    return H().AddMenuGroup(name, options, nullptr, item, group);
}
HostErr AddMenuGroup(const char* name, std::int32_t options, const char* nearGroup, MenuGroupHandle* group) {
    if (name == nullptr || nearGroup == nullptr || group == nullptr) return kErrBadParameter;
    return H().AddMenuGroup(name, options, nearGroup, nullptr, group);
}

// ---- AI Layer ----

HostErr GetCurrentLayer(LayerHandle* layer) {
    if (layer == nullptr) return kErrBadParameter;
    // Two different answers: kErrNoDocument when nothing is open, kErrNotFound when a document is
    // open but has no current layer.
    if (Doc() == nullptr) return kErrNoDocument;
    if (Doc()->currentLayer == nullptr) return kErrNotFound;
    *layer = Doc()->currentLayer;
    return kNoErr;
}
HostErr GetLayerEditable(LayerHandle layer, bool* editable) {
    if (!LiveLayer(layer) || editable == nullptr) return kErrBadParameter;
    *editable = layer->editable;
    return kNoErr;
}
HostErr GetLayerVisible(LayerHandle layer, bool* visible) {
    if (!LiveLayer(layer) || visible == nullptr) return kErrBadParameter;
    *visible = layer->visible;
    return kNoErr;
}

// ---- AI Preference ----

HostErr GetBooleanPreference(const char* prefix, const char* suffix, bool* value) {
    if (prefix == nullptr || suffix == nullptr || value == nullptr) return kErrBadParameter;
    auto v = H().BooleanPreference(prefix, suffix);
    // A missing preference returns before the output is written, so a default the caller put in
    // `value` beforehand survives. The real and string readers keep to this too.
    if (!v) return kErrNotFound;
    *value = *v;
    return kNoErr;
}
HostErr GetRealPreference(const char* prefix, const char* suffix, double* value) {
    if (prefix == nullptr || suffix == nullptr || value == nullptr) return kErrBadParameter;
    auto v = H().RealPreference(prefix, suffix);
    if (!v) return kErrNotFound;
    *value = *v;
    return kNoErr;
}
HostErr GetStringPreference(const char* prefix, const char* suffix, char* buffer, std::uint32_t capacity) {
    if (prefix == nullptr || suffix == nullptr || buffer == nullptr || capacity == 0) return kErrBadParameter;
    auto v = H().StringPreference(prefix, suffix);
    if (!v) return kErrNotFound;
    // The terminating zero needs room as well: a value of 3 characters takes 4 bytes, so a
    // capacity of 4 succeeds and 3 fails. On failure the buffer becomes an empty string rather
    // than a cut-off value; that write is within bounds because a capacity of 0 was refused above.
    if (v->size() + 1 > capacity) {
        buffer[0] = '\0';
        return kErrBufferTooSmall;
    }
    std::memcpy(buffer, v->c_str(), v->size() + 1);
    return kNoErr;
}
HostErr PutRealPreference(const char* prefix, const char* suffix, double value) {
    if (prefix == nullptr || suffix == nullptr) return kErrBadParameter;
    H().SetRealPreference(prefix, suffix, value);
    return kNoErr;
}

// ---- SP Blocks ----

HostErr AllocateBlock(std::uint32_t size, void** block) {
    if (block == nullptr) return kErrBadParameter;
    *block = H().AllocateBlock(size);
    // A null block from the host is the sign of failed allocation and is turned into an error
    // code. GetPlatformText and GetLocaleName report theirs with the same code.
    return *block != nullptr ? kNoErr : FourChar("!MEM");
}
HostErr FreeBlock(void* block) { return H().FreeBlock(block) ? kNoErr : kErrBadParameter; }

// ---- AI Unicode String ----

HostErr NewFromPlatform(const char* text, UnicodeStringHandle* string) {
    if (const HostErr e = Injected("NewFromPlatform")) return e;
    if (text == nullptr || string == nullptr) return kErrBadParameter;
    *string = H().NewString(text);
    return kNoErr;
}
HostErr GetPlatformText(UnicodeStringHandle string, char** block) {
    if (!H().IsString(string) || block == nullptr) return kErrBadParameter;
    *block = H().BlockFromText(string->platformText);
    return *block != nullptr ? kNoErr : FourChar("!MEM");
}
HostErr ReleaseString(UnicodeStringHandle string) { return H().ReleaseString(string) ? kNoErr : kErrBadParameter; }

// ---- AI String Format Utils ----

HostErr GetLocaleName(std::int32_t kind, char** block) {
    if (block == nullptr || (kind != kLocaleFormats && kind != kLocaleInterface)) return kErrBadParameter;
    *block = H().BlockFromText(H().LocaleName(kind));
    return *block != nullptr ? kNoErr : FourChar("!MEM");
}

// ---- AI File Path ----

HostErr GetFullPath(FilePathHandle path, UnicodeStringHandle* string) {
    if (const HostErr e = Injected("GetFullPath")) return e;
    if (!H().IsFilePath(path) || string == nullptr) return kErrBadParameter;
    *string = H().NewString(path->path);
    return kNoErr;
}
HostErr ReleaseFilePathObject(FilePathHandle path) { return H().ReleaseFilePath(path) ? kNoErr : kErrBadParameter; }

// ---- AI Path ----

HostErr SetPathSegment(ArtHandle path, std::int32_t index, const PathSegment* segment) {
    if (const HostErr e = Injected("SetPathSegment")) return e;
    // An index equal to the size is allowed and means append. On a path of 4 segments, 0 to 3
    // replace, 4 appends, and 5 is refused because it would leave a gap.
    if (!Art::IsLive(path) || path->Type() != kArtPath || segment == nullptr || index < 0 ||
        static_cast<std::size_t>(index) > path->segments.size())
        return kErrBadParameter;
    auto& segments = path->segments;
    const bool journal = H().NeedsUndo(*path);
    if (static_cast<std::size_t>(index) == segments.size()) {
        segments.Append(*segment);
        // The step removes whichever segment is last when it runs, so it is right only if later
        // changes to the path have been reverted already.
        if (journal) H().RecordUndo([path] { path->segments.Truncate(path->segments.size() - 1); });
    } else {
        // Read by value before Set overwrites it. Stored coordinates are single precision and
        // widen to double exactly, so putting this copy back restores the same stored numbers.
        const PathSegment old = segments[static_cast<std::size_t>(index)];
        segments.Set(static_cast<std::size_t>(index), *segment);
        if (journal) H().RecordUndo([path, index, old] { path->segments.Set(static_cast<std::size_t>(index), old); });
    }
    return kNoErr;
}
// The checks of a run store; on success the run is journaled for undo when the path needs it.
HostErr CheckRunAndJournal(ArtHandle path, std::int32_t index, std::int32_t count, const void* run) {
    // The run may start at most at the end of the path and may reach beyond it. The last test
    // keeps index + count within 32 bits without computing the sum: with index 10, a count up to
    // 2147483637 passes. It relies on index having been found not negative. A null run is accepted
    // only when the count is 0.
    if (!Art::IsLive(path) || path->Type() != kArtPath || index < 0 || count < 0 ||
        static_cast<std::size_t>(index) > path->segments.size() ||
        (count > 0 && run == nullptr) || count > std::numeric_limits<std::int32_t>::max() - index)
        return kErrBadParameter;
    // Copies the whole path, not just the run, because a store can both overwrite and grow.
    // Storing 5 segments at index 2 of a 4-segment path makes it 7 long, and undo brings back the
    // 4 in one assignment. An empty run changes nothing and records nothing. Callers must call
    // this before they store, or the copy would hold the new segments.
    if (count > 0 && H().NeedsUndo(*path)) H().RecordUndo([path, old = path->segments] { path->segments = old; });
    return kNoErr;
}
// A failure injected into the one-segment store fails the run store too: it stores the same segments.
HostErr SetPathSegments(ArtHandle path, std::int32_t index, std::int32_t count, const PathSegment* segments) {
    if (const HostErr e = Injected("SetPathSegments")) return e;
    if (const HostErr e = Injected("SetPathSegment")) return e;
    if (const HostErr e = CheckRunAndJournal(path, index, count, segments)) return e;
    path->segments.Store(static_cast<std::size_t>(index), segments, static_cast<std::size_t>(count));
    return kNoErr;
}
// Stores what SetPathSegments would store, so a failure injected into either segment store fails it as well:
// a test that fails the segment stores fails a drawing whichever of the calls it uses.
HostErr SetPathAnchors(ArtHandle path, std::int32_t index, std::int32_t count, const HostPoint* anchors) {
    if (const HostErr e = Injected("SetPathAnchors")) return e;
    if (const HostErr e = Injected("SetPathSegments")) return e;
    if (const HostErr e = Injected("SetPathSegment")) return e;
    if (const HostErr e = CheckRunAndJournal(path, index, count, anchors)) return e;
    // Overwritten segments lose their old direction points and smooth mark, since the run is given
    // by anchors alone; the copy journaled above still has them.
    path->segments.StoreCorners(static_cast<std::size_t>(index), anchors, static_cast<std::size_t>(count));
    return kNoErr;
}
HostErr SetPathClosed(ArtHandle path, bool closed) {
    if (const HostErr e = Injected("SetPathClosed")) return e;
    if (!Art::IsLive(path) || path->Type() != kArtPath) return kErrBadParameter;
    const bool old = path->closed;
    path->closed = closed;
    if (H().NeedsUndo(*path)) H().RecordUndo([path, old] { path->closed = old; });
    return kNoErr;
}

// ---- AI Path Style ----

HostErr SetPathStyle(ArtHandle path, const PathStyle* style) {
    if (const HostErr e = Injected("SetPathStyle")) return e;
    if (!Art::IsLive(path) || path->Type() != kArtPath || style == nullptr) return kErrBadParameter;
    // Saves the shared pointer and not a copy of the style. The closure keeps the old style alive,
    // and undo gives the path the very same instance back, so paths that shared a style before
    // share it again.
    if (H().NeedsUndo(*path)) H().RecordUndo([path, old = path->SharedStyle()] { path->SetStyle(old); });
    path->SetStyle(*style);
    return kNoErr;
}

// ---- AI Document View ----

HostErr GetNthDocumentView(std::int32_t index, DocumentViewHandle* view) {
    if (view == nullptr) return kErrBadParameter;
    if (Doc() == nullptr) return kErrNoDocument;
    // An index past the last view is kErrNotFound, unlike GetNthMenuGroup, which calls it a bad
    // parameter; a caller can count views by asking until this answer comes.
    if (index < 0 || static_cast<std::size_t>(index) >= Doc()->views.size()) return kErrNotFound;
    *view = Doc()->views[static_cast<std::size_t>(index)].get();
    return kNoErr;
}
HostErr GetDocumentViewCenter(DocumentViewHandle view, HostPoint* centre) {
    // The view is looked up in the current document before it is read, so a view of another
    // document is refused.
    if (Doc() == nullptr || !Doc()->HasView(view) || centre == nullptr) return kErrBadParameter;
    *centre = view->centre;
    return kNoErr;
}

// ---- AI Real Math ----

HostErr SetTranslationMatrix(HostMatrix* matrix, double tx, double ty) {
    // The linear part is the identity, so the matrix only moves points: with tx 5 and ty -3, the
    // point (10, 20) goes to (15, 17).
    if (matrix == nullptr) return kErrBadParameter;
    *matrix = {1, 0, 0, 1, tx, ty};
    return kNoErr;
}

// ---- AI Transform Art ----

// The paths in `art` whose transform must be journaled: art that the current command made is skipped with
// everything inside it.
void CollectPaths(Art* art, std::vector<Art*>& out) {
    // Goes down depth first and appends to `out`, so one list serves the whole recursion. Groups
    // are not listed themselves, as only paths hold points and a style to restore.
    if (!H().NeedsUndo(*art)) return;
    if (art->Type() == kArtPath) out.push_back(art);
    for (const auto& child : art->Children()) CollectPaths(child.get(), out);
}

HostErr TransformArt(ArtHandle art, const HostMatrix* matrix, double lineScale, std::int32_t flags) {
    if (!Art::IsLive(art) || matrix == nullptr) return kErrBadParameter;
    std::vector<Art*> paths;
    CollectPaths(art, paths);
    std::vector<std::pair<PathSegments, std::shared_ptr<const PathStyle>>> old;
    // Taken before the transform, entry i belonging to paths[i]. The style is saved along with the
    // segments because the transform also takes a line scale and flags and is not limited to the
    // points.
    for (Art* p : paths) old.emplace_back(p->segments, p->SharedStyle());
    art->Transform(*matrix, lineScale, flags);
    if (paths.empty()) return kNoErr;
    // One step covers the whole tree, however many paths it holds. With nothing collected the
    // function has returned already, so transforming art the command made itself leaves the
    // journal as it was.
    H().RecordUndo([paths = std::move(paths), old = std::move(old)] {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            paths[i]->segments = old[i].first;
            paths[i]->SetStyle(old[i].second);
        }
    });
    return kNoErr;
}

// ---- AI User ----

HostErr OpenFileDialog(const char* title, const char* filter, FilePathHandle initial, FilePathHandle* chosen) {
    // The starting path is optional, but one that is given has to be a live handle.
    if (chosen == nullptr || (initial != nullptr && !H().IsFilePath(initial))) return kErrBadParameter;
    // The filter and the starting path reach the host only as whether they were given. Without an
    // answer the dialog counts as cancelled, and `chosen` is left unwritten.
    auto answer = H().NextOpenFileAnswer(title, filter != nullptr, initial != nullptr);
    if (!answer) return kErrCancelled;
    *chosen = H().NewFilePath(*answer);
    return kNoErr;
}
HostErr Alert(UnicodeStringHandle text) {
    if (const HostErr e = Injected("Alert")) return e;
    if (!H().IsString(text)) return kErrBadParameter;
    H().ShowAlert(text->platformText);
    return kNoErr;
}

// ---- AI Undo ----

HostErr UndoChanges() {
    // Reports success whether or not the command had changed anything; the host does the
    // reverting.
    H().UndoCommand();
    return kNoErr;
}

// ---- the tables ----

const AccessSuite kAccess{};
// The tables are filled by position, so each list must follow the member order of its suite type,
// which need not be the order of the functions above. The compiler catches a swap only when the
// signatures differ: GetLayerEditable and GetLayerVisible could trade places unnoticed. Suites
// written with empty braces can be listed like the others, but any function pointers in them are
// null.
const PluginsSuite kPlugins = {SetPluginName, GetPluginFilePath};
const NotifierSuite kNotifier = {AddNotifier};
const ContextSuite kContext = {PushAppContext, PopAppContext, GetPlatformAppWindow};
const ArtSuite kArt = {NewArt, GetFirstArtOfLayer, GetArtFirstChild, GetArtSibling, GetArtBounds, SetArtName};
const DocumentSuite kDocument = {GetDocumentFileSpecification, GetMaxCanvasBounds};
const MenuSuite kMenu = {CountMenuGroups, GetNthMenuGroup, GetMenuGroupName,
                         AddMenuItem,     AddMenuGroupAsSubMenu, AddMenuGroup};
const LayerSuite kLayer = {GetCurrentLayer, GetLayerEditable, GetLayerVisible};
const MatchingArtSuite kMatchingArt{};
const MdMemorySuite kMdMemory{};
const PreferenceSuite kPreference = {GetBooleanPreference, GetRealPreference, GetStringPreference,
                                     PutRealPreference};
const DictionarySuite kDictionary{};
const DictionaryIteratorSuite kDictionaryIterator{};
const BlocksSuite kBlocks = {AllocateBlock, FreeBlock};
const UnicodeStringSuite kUnicodeString = {NewFromPlatform, GetPlatformText, ReleaseString};
const StringFormatUtilsSuite kStringFormatUtils = {GetLocaleName};
const FilePathSuite kFilePath = {GetFullPath, ReleaseFilePathObject};
const PathSuite kPath = {SetPathSegment, SetPathClosed, SetPathSegments, SetPathAnchors};
const PathStyleSuite kPathStyle = {SetPathStyle};
const DocumentViewSuite kDocumentView = {GetNthDocumentView, GetDocumentViewCenter};
const RealMathSuite kRealMath = {SetTranslationMatrix};
const TransformArtSuite kTransformArt = {TransformArt};
const UserSuite kUser = {OpenFileDialog, Alert};
const InterfaceSuite kInterface{};
const UndoSuite kUndo = {UndoChanges};

template <class Suite>
Host::SuiteEntry Entry(const Suite& suite) {
    // Keeps the address of the table, so it may be given only objects that last as long as the
    // entry, as the constants above do; a temporary would leave the entry dangling.
    return {Suite::kName, Suite::kVersion, &suite};
}

}  // namespace

// The basic suite is reached through here and is not in the list below; its acquire function is
// the way to the other suites.
const BasicSuite& Host::Basic() const { return kBasic; }

// Each call builds a new vector, but the entries point to the same constant tables. A new suite
// needs its table above and an entry here.
std::vector<Host::SuiteEntry> HostSuiteTable() {
    return {Entry(kAccess),         Entry(kPlugins),      Entry(kNotifier),      Entry(kContext),
            Entry(kArt),            Entry(kDocument),     Entry(kMenu),          Entry(kLayer),
            Entry(kMatchingArt),    Entry(kMdMemory),     Entry(kPreference),    Entry(kDictionary),
            Entry(kDictionaryIterator), Entry(kBlocks),   Entry(kUnicodeString), Entry(kStringFormatUtils),
            Entry(kFilePath),       Entry(kPath),         Entry(kPathStyle),     Entry(kDocumentView),
            Entry(kRealMath),       Entry(kTransformArt), Entry(kUser),          Entry(kInterface),
            Entry(kUndo)};
}

}  // namespace vkhost
