// The suite tables and their acquisition and release.
#include "plugin/Suites.h"

namespace vkplugin {

// Acquires the host's function suites as one set and gives the rest of the plug-in typed access to
// them. Two tables tie each suite's name and version to a static pointer; SuiteHolder fills these
// pointers when constructed and clears them when destroyed. The accessors only cast the current
// pointer, so they return null until acquisition and again after release. The pointers and the
// count are shared by the whole process, not owned by a single holder.
const vkhost::BasicSuite* gBasicSuite = nullptr;
// Nonzero while a holder has claimed the tables; it decides whether a constructor acquires and
// whether a destructor releases.
int gAcquisitionCount = 0;

namespace {

// The slot is the address of one of the static pointers below, so the table can stay constant
// while the pointer it leads to changes.
struct SuiteSlot {
    const char* name;
    std::int32_t version;
    const void** slot;
};

// Slots of the base table.
const void* sAccess = nullptr;
const void* sPluginsBase = nullptr;
const void* sNotifier = nullptr;
const void* sContextBase = nullptr;
// Slots of the plug-in table; the two suites that appear in both tables have a slot in each.
const void* sArt = nullptr;
const void* sDocument = nullptr;
const void* sMenu = nullptr;
const void* sLayer = nullptr;
const void* sMatchingArt = nullptr;
const void* sMdMemory = nullptr;
const void* sPreference = nullptr;
const void* sDictionary = nullptr;
const void* sDictionaryIterator = nullptr;
const void* sBlocks = nullptr;
const void* sUnicodeString = nullptr;
const void* sStringFormatUtils = nullptr;
const void* sFilePath = nullptr;
const void* sPath = nullptr;
const void* sPathStyle = nullptr;
const void* sDocumentView = nullptr;
const void* sRealMath = nullptr;
const void* sTransformArt = nullptr;
const void* sUser = nullptr;
const void* sInterface = nullptr;
const void* sUndo = nullptr;
const void* sPluginsPlugin = nullptr;
const void* sContextPlugin = nullptr;

// Takes name and version from the suite type itself, so the pair cannot drift from the type. The
// slot is untyped, however: it must be the one whose accessor casts to the same suite.
template <class Suite>
constexpr SuiteSlot Slot(const void** slot) {
    return {Suite::kName, Suite::kVersion, slot};
}

const SuiteSlot kBaseTable[] = {
    Slot<vkhost::AccessSuite>(&sAccess),
    Slot<vkhost::PluginsSuite>(&sPluginsBase),
    Slot<vkhost::NotifierSuite>(&sNotifier),
    Slot<vkhost::ContextSuite>(&sContextBase),
};

// The entry with a null name at the end stops the loops in AcquireTable and ReleaseTable, so it
// must stay last.
const SuiteSlot kPluginTable[] = {
    Slot<vkhost::ArtSuite>(&sArt),
    Slot<vkhost::DocumentSuite>(&sDocument),
    Slot<vkhost::MenuSuite>(&sMenu),
    Slot<vkhost::LayerSuite>(&sLayer),
    Slot<vkhost::MatchingArtSuite>(&sMatchingArt),
    Slot<vkhost::MdMemorySuite>(&sMdMemory),
    Slot<vkhost::PreferenceSuite>(&sPreference),
    Slot<vkhost::DictionarySuite>(&sDictionary),
    Slot<vkhost::DictionaryIteratorSuite>(&sDictionaryIterator),
    Slot<vkhost::BlocksSuite>(&sBlocks),
    Slot<vkhost::UnicodeStringSuite>(&sUnicodeString),
    Slot<vkhost::StringFormatUtilsSuite>(&sStringFormatUtils),
    Slot<vkhost::FilePathSuite>(&sFilePath),
    Slot<vkhost::PathSuite>(&sPath),
    Slot<vkhost::PathStyleSuite>(&sPathStyle),
    Slot<vkhost::DocumentViewSuite>(&sDocumentView),
    Slot<vkhost::RealMathSuite>(&sRealMath),
    Slot<vkhost::TransformArtSuite>(&sTransformArt),
    Slot<vkhost::UserSuite>(&sUser),
    Slot<vkhost::InterfaceSuite>(&sInterface),
    Slot<vkhost::UndoSuite>(&sUndo),
    Slot<vkhost::PluginsSuite>(&sPluginsPlugin),
    Slot<vkhost::ContextSuite>(&sContextPlugin),
    {nullptr, 0, nullptr},
};

// Acquires in table order and stops at the first failure. If the third entry fails, the first two
// slots stay filled and the third is set to null, which is what lets the release tell them apart.
HostErr AcquireTable(const SuiteSlot* table) {
    for (const SuiteSlot* e = table; e->name != nullptr; ++e) {
        const HostErr err = gBasicSuite->AcquireSuite(e->name, e->version, e->slot);
        if (err != vkhost::kNoErr) {
            *e->slot = nullptr;
            // What was acquired before this point is left for the holder's destructor to release.
            return err;
        }
    }
    return vkhost::kNoErr;
}

HostErr ReleaseTable(const SuiteSlot* table) {
    for (const SuiteSlot* e = table; e->name != nullptr; ++e) {
        // A null slot was not acquired, or has been released already, so the host must not be
        // asked to release it.
        if (*e->slot == nullptr) continue;
        const HostErr err = gBasicSuite->ReleaseSuite(e->name, e->version);
        // The failing slot and those after it keep their pointers.
        if (err != vkhost::kNoErr) return err;
        *e->slot = nullptr;
    }
    return vkhost::kNoErr;
}

// The base table without a terminator of its own: walk it as a bounded range.
HostErr AcquireBase() {
    // Fills slots by the same rule as AcquireTable: null on failure, with the earlier ones kept.
    for (const SuiteSlot& e : kBaseTable) {
        const HostErr err = gBasicSuite->AcquireSuite(e.name, e.version, e.slot);
        if (err != vkhost::kNoErr) {
            *e.slot = nullptr;
            return err;
        }
    }
    return vkhost::kNoErr;
}

// Skips null slots as ReleaseTable does, which makes it usable after a partial acquisition.
HostErr ReleaseBase() {
    for (const SuiteSlot& e : kBaseTable) {
        if (*e.slot == nullptr) continue;
        const HostErr err = gBasicSuite->ReleaseSuite(e.name, e.version);
        if (err != vkhost::kNoErr) return err;
        *e.slot = nullptr;
    }
    return vkhost::kNoErr;
}

// Static cast without a check; a null slot gives a null suite pointer.
template <class Suite>
const Suite* As(const void* slot) {
    return static_cast<const Suite*>(slot);
}

}  // namespace

// Reports failure through result_ rather than by throwing, and Plugin::AcquireSuites reads it
// straight after construction.
SuiteHolder::SuiteHolder() : result_(vkhost::kNoErr) {
    // The set is already held, so this holder acquires nothing and reports success.
    if (gAcquisitionCount != 0) return;
    if (gBasicSuite == nullptr) {
        result_ = vkhost::FourChar("PARM");
    } else {
        // The plug-in table is tried only when the whole base table succeeded, so result_ holds
        // the first error met.
        result_ = AcquireBase();
        if (result_ == vkhost::kNoErr) result_ = AcquireTable(kPluginTable);
    }
    // Set after a failure too: AcquireSuites then destroys the holder, and the destructor needs a
    // nonzero count to release the suites that were acquired.
    gAcquisitionCount = 1;
}

// The count is lowered before the basic suite is tested, so it returns to zero even when there is
// no suite to release through.
SuiteHolder::~SuiteHolder() {
    // A count already at zero has nothing to release (and must not wrap).
    if (gAcquisitionCount == 0 || --gAcquisitionCount != 0 || gBasicSuite == nullptr) return;
    // The plug-in table is released only if every base suite was given back without error.
    if (ReleaseBase() == vkhost::kNoErr) ReleaseTable(kPluginTable);
}

namespace base {
// These read the base table's slots, which message handling and base start-up use.
const vkhost::AccessSuite* Access() { return As<vkhost::AccessSuite>(sAccess); }
const vkhost::PluginsSuite* Plugins() { return As<vkhost::PluginsSuite>(sPluginsBase); }
const vkhost::NotifierSuite* Notifier() { return As<vkhost::NotifierSuite>(sNotifier); }
const vkhost::ContextSuite* Context() { return As<vkhost::ContextSuite>(sContextBase); }
}  // namespace base

// These read the plug-in table's slots. PluginsSuite and ContextSuite are acquired separately from
// their base counterparts, so each table releases its own acquisition.
const vkhost::ArtSuite* ArtSuite() { return As<vkhost::ArtSuite>(sArt); }
const vkhost::DocumentSuite* DocumentSuite() { return As<vkhost::DocumentSuite>(sDocument); }
const vkhost::MenuSuite* MenuSuite() { return As<vkhost::MenuSuite>(sMenu); }
const vkhost::LayerSuite* LayerSuite() { return As<vkhost::LayerSuite>(sLayer); }
const vkhost::PreferenceSuite* PreferenceSuite() { return As<vkhost::PreferenceSuite>(sPreference); }
const vkhost::BlocksSuite* BlocksSuite() { return As<vkhost::BlocksSuite>(sBlocks); }
const vkhost::UnicodeStringSuite* UnicodeStringSuite() { return As<vkhost::UnicodeStringSuite>(sUnicodeString); }
const vkhost::StringFormatUtilsSuite* StringFormatUtilsSuite() {
    return As<vkhost::StringFormatUtilsSuite>(sStringFormatUtils);
}
const vkhost::FilePathSuite* FilePathSuite() { return As<vkhost::FilePathSuite>(sFilePath); }
const vkhost::PathSuite* PathSuite() { return As<vkhost::PathSuite>(sPath); }
const vkhost::PathStyleSuite* PathStyleSuite() { return As<vkhost::PathStyleSuite>(sPathStyle); }
const vkhost::DocumentViewSuite* DocumentViewSuite() { return As<vkhost::DocumentViewSuite>(sDocumentView); }
const vkhost::RealMathSuite* RealMathSuite() { return As<vkhost::RealMathSuite>(sRealMath); }
const vkhost::TransformArtSuite* TransformArtSuite() { return As<vkhost::TransformArtSuite>(sTransformArt); }
const vkhost::UserSuite* UserSuite() { return As<vkhost::UserSuite>(sUser); }
const vkhost::UndoSuite* UndoSuite() { return As<vkhost::UndoSuite>(sUndo); }
const vkhost::PluginsSuite* PluginsSuite() { return As<vkhost::PluginsSuite>(sPluginsPlugin); }
const vkhost::ContextSuite* ContextSuite() { return As<vkhost::ContextSuite>(sContextPlugin); }

}  // namespace vkplugin
