// What a plug-in module and the stand-in host share: the message records handed to the entry point, the basic
// suite, the host's suites (function tables acquired by name and version), the value types they carry and the
// host's own codes. The module sees the host's objects only as opaque handles.
#ifndef VK_HOST_HOSTINTERFACE_H
#define VK_HOST_HOSTINTERFACE_H

#include <cstdint>

namespace vkhost {

using HostErr = std::int32_t;

// A four-character code: the first character in the top byte.
constexpr HostErr FourChar(const char (&c)[5]) {
    return static_cast<HostErr>((static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])));
}

constexpr HostErr kNoErr = 0;
// Codes the host answers with for its own failures.
constexpr HostErr kErrSuiteUnavailable = FourChar("S!Av");  // no suite of that name and version
constexpr HostErr kErrBadParameter = FourChar("H!Pr");      // null handle, bad index, unknown code
constexpr HostErr kErrNoDocument = FourChar("H!Dc");        // the operation needs a current document
constexpr HostErr kErrNotFound = FourChar("H!Nf");          // no such preference, group or view
constexpr HostErr kErrBufferTooSmall = FourChar("H!Bf");    // the answer does not fit the caller's buffer
constexpr HostErr kErrCancelled = FourChar("H!Cn");         // the user cancelled a dialog
constexpr HostErr kErrLocked = FourChar("H!Lk");            // the target layer is locked or hidden

// Opaque handles. The host defines these classes; a module only passes the pointers back.
class PluginEntry;
class Art;
class Layer;
class DocumentView;
class MenuItem;
class MenuGroup;
class Notifier;
class FilePath;
class UnicodeString;
class AppContext;
class Window;
using PluginRef = PluginEntry*;
using ArtHandle = Art*;
using LayerHandle = Layer*;
using DocumentViewHandle = DocumentView*;
using MenuItemHandle = MenuItem*;
using MenuGroupHandle = MenuGroup*;
using NotifierHandle = Notifier*;
using FilePathHandle = FilePath*;
using UnicodeStringHandle = UnicodeString*;
using AppContextHandle = AppContext*;
using WindowHandle = Window*;

// Geometry in points, the y axis growing upwards.
struct HostPoint {
    double h, v;
};
struct HostRect {
    double left, top, right, bottom;
};
// (h, v) maps to (a*h + c*v + tx, b*h + d*v + ty).
struct HostMatrix {
    double a, b, c, d, tx, ty;
};
// One anchor of a path with its two direction points.
struct PathSegment {
    HostPoint p, in, out;
    bool corner;
};

// Art types for NewArt.
enum ArtType : short { kArtGroup = 1, kArtPath = 2 };

// Where NewArt puts the new art relative to its reference art. Children are listed from the top of the
// stacking order (first child) to the bottom.
enum ArtPlacement : short {
    kPlaceBefore = 1,      // sibling just above the reference
    kPlaceAfter = 2,       // sibling just below the reference
    kPlaceFirstChild = 3,  // inside the reference group, on top of its children
    kPlaceLastChild = 4,   // inside the reference group, below all its children
};

// TransformArt flags.
enum TransformFlag : std::int32_t {
    kTransformGeometry = 1,     // move the points of paths (in groups: of every path inside)
    kTransformStrokeWidth = 2,  // also multiply stroke widths by the line scale
};

// Locale kinds of GetLocaleName.
enum LocaleKind : std::int32_t {
    kLocaleFormats = 1,    // the locale of number and date formats
    kLocaleInterface = 2,  // the language of the host's user interface
};

// Path style codes.
enum ColourKind : short { kColourGrey = 0, kColourRgb = 1 };
enum LineCap : short { kCapButt = 0, kCapRound = 1, kCapSquare = 2 };
enum LineJoin : short { kJoinMiter = 0, kJoinRound = 1, kJoinBevel = 2 };

struct Colour {
    short kind;
    double grey;  // 0 black .. 1 white ink coverage as the host's grey kind defines it
    double red, green, blue;
};
struct FillStyle {
    Colour colour;
    bool overprint;
};
struct DashStyle {
    std::int32_t count;  // 0: solid
    double lengths[6];
    double offset;
};
struct StrokeStyle {
    Colour colour;
    bool overprint;
    double width;
    DashStyle dash;
    short cap, join;
    double miterLimit;
};
struct PathStyle {
    bool fillPaint;
    FillStyle fill;
    bool strokePaint;
    StrokeStyle stroke;
    bool clip, lockClip;
    bool evenOddFill;
    double resolution;
};

// Menu option flags for AddMenuItem and the group functions.
enum MenuOption : std::int32_t {
    kMenuNoOptions = 0,
    kMenuWantsUpdate = 1,       // the plug-in gets "AI Update" before the menu opens
    kMenuDisabledWithoutDocument = 2,  // the host greys the item out while no document is open
};

// ---- the basic suite and the message records ----

struct BasicSuite {
    HostErr (*AcquireSuite)(const char* name, std::int32_t version, const void** suite);
    HostErr (*ReleaseSuite)(const char* name, std::int32_t version);
    bool (*IsEqual)(const char* a, const char* b);
};

// Every message starts with this record.
struct MessageData {
    PluginRef self;            // the host's handle for the module
    void* globals;             // the module's own slot, kept by the host between messages
    const BasicSuite* basic;   // suite directory
};

struct NotifierMessage {
    MessageData d;
    const char* type;          // the notifier's type name
    NotifierHandle notifier;
};

struct MenuMessage {
    MessageData d;
    MenuItemHandle item;       // the chosen item
};

// The entry point every module exports, named by its property list.
using PluginEntryPoint = int (*)(const char* caller, const char* selector, void* message);

// Callers and selectors.
inline constexpr const char kCallerAccess[] = "SP Access";
inline constexpr const char kSelectorUnload[] = "Unload";
inline constexpr const char kSelectorReload[] = "Reload";
inline constexpr const char kCallerInterface[] = "SP Interface";
inline constexpr const char kSelectorAbout[] = "About";
inline constexpr const char kSelectorStartup[] = "Startup";
inline constexpr const char kSelectorShutdown[] = "Shutdown";
inline constexpr const char kCallerCache[] = "SP Cache";
inline constexpr const char kSelectorPurge[] = "Plug-in Purge";
inline constexpr const char kCallerProperties[] = "SP Properties";
inline constexpr const char kSelectorAcquire[] = "Acquire";
inline constexpr const char kSelectorRelease[] = "Release";
inline constexpr const char kCallerNotifier[] = "AI Notifier";
inline constexpr const char kSelectorNotify[] = "AI Notify";
inline constexpr const char kCallerMenu[] = "AI Menu";
inline constexpr const char kSelectorGo[] = "AI Go";
inline constexpr const char kSelectorUpdate[] = "AI Update";
inline constexpr const char kNotifierAppStarted[] = "AI Application Started Notifier";

// ---- suites ----
// Every operation returns kNoErr or a code. Text crosses as zero-terminated 8-bit strings in the platform's
// encoding; blocks the host hands out are released with BlocksSuite::FreeBlock.

struct AccessSuite {
    static constexpr const char* kName = "SP Access Suite";
    static constexpr std::int32_t kVersion = 3;
};

struct PluginsSuite {
    static constexpr const char* kName = "SP Plug-ins Suite";
    static constexpr std::int32_t kVersion = 4;
    HostErr (*SetPluginName)(PluginRef plugin, const char* name);
    HostErr (*GetPluginFilePath)(PluginRef plugin, FilePathHandle* path);  // released with FilePathSuite
};

struct NotifierSuite {
    static constexpr const char* kName = "AI Notifier Suite";
    static constexpr std::int32_t kVersion = 4;
    HostErr (*AddNotifier)(PluginRef plugin, const char* name, const char* type, NotifierHandle* notifier);
};

struct ContextSuite {
    static constexpr const char* kName = "AI Context Suite";
    static constexpr std::int32_t kVersion = 7;
    HostErr (*PushAppContext)(PluginRef plugin, AppContextHandle* context);
    HostErr (*PopAppContext)(AppContextHandle context);
    HostErr (*GetPlatformAppWindow)(WindowHandle* window);
};

struct ArtSuite {
    static constexpr const char* kName = "AI Art Suite";
    static constexpr std::int32_t kVersion = 17;
    HostErr (*NewArt)(short type, short placement, ArtHandle reference, ArtHandle* art);
    HostErr (*GetFirstArtOfLayer)(LayerHandle layer, ArtHandle* art);
    HostErr (*GetArtFirstChild)(ArtHandle art, ArtHandle* child);  // null when there is none
    HostErr (*GetArtSibling)(ArtHandle art, ArtHandle* sibling);   // the next art below; null at the end
    HostErr (*GetArtBounds)(ArtHandle art, HostRect* bounds);
    // Names the art (a copy of the zero-terminated text; an empty text removes the name).
    HostErr (*SetArtName)(ArtHandle art, const char* name);
};

struct DocumentSuite {
    static constexpr const char* kName = "AI Document Suite";
    static constexpr std::int32_t kVersion = 14;
    HostErr (*GetDocumentFileSpecification)(FilePathHandle* path);  // kErrNoDocument without a document
    HostErr (*GetMaxCanvasBounds)(HostRect* bounds);
};

struct MenuSuite {
    static constexpr const char* kName = "AI Menu Suite";
    static constexpr std::int32_t kVersion = 11;
    HostErr (*CountMenuGroups)(std::int32_t* count);
    HostErr (*GetNthMenuGroup)(std::int32_t index, MenuGroupHandle* group);
    HostErr (*GetMenuGroupName)(MenuGroupHandle group, const char** name);  // the host keeps the text
    HostErr (*AddMenuItem)(PluginRef plugin, const char* key, const char* groupName, const char* text,
                           std::int32_t options, MenuItemHandle* item);
    HostErr (*AddMenuGroupAsSubMenu)(const char* name, std::int32_t options, MenuItemHandle item,
                                     MenuGroupHandle* group);
    HostErr (*AddMenuGroup)(const char* name, std::int32_t options, const char* nearGroup,
                            MenuGroupHandle* group);
};

struct LayerSuite {
    static constexpr const char* kName = "AI Layer Suite";
    static constexpr std::int32_t kVersion = 13;
    HostErr (*GetCurrentLayer)(LayerHandle* layer);
    HostErr (*GetLayerEditable)(LayerHandle layer, bool* editable);
    HostErr (*GetLayerVisible)(LayerHandle layer, bool* visible);
};

struct MatchingArtSuite {
    static constexpr const char* kName = "AI Matching Art Suite";
    static constexpr std::int32_t kVersion = 7;
};

struct MdMemorySuite {
    static constexpr const char* kName = "AI MdMemory Suite";
    static constexpr std::int32_t kVersion = 3;
};

struct PreferenceSuite {
    static constexpr const char* kName = "AI Preference Suite";
    static constexpr std::int32_t kVersion = 6;
    HostErr (*GetBooleanPreference)(const char* prefix, const char* suffix, bool* value);  // kErrNotFound
    HostErr (*GetRealPreference)(const char* prefix, const char* suffix, double* value);
    // Copies the string with its terminator; kErrBufferTooSmall (and an empty buffer) when it does not fit.
    HostErr (*GetStringPreference)(const char* prefix, const char* suffix, char* buffer, std::uint32_t capacity);
    HostErr (*PutRealPreference)(const char* prefix, const char* suffix, double value);
};

struct DictionarySuite {
    static constexpr const char* kName = "AI Dictionary Suite";
    static constexpr std::int32_t kVersion = 8;
};

struct DictionaryIteratorSuite {
    static constexpr const char* kName = "AI Dictionary Iterator Suite";
    static constexpr std::int32_t kVersion = 3;
};

struct BlocksSuite {
    static constexpr const char* kName = "SP Blocks Suite";
    static constexpr std::int32_t kVersion = 2;
    HostErr (*AllocateBlock)(std::uint32_t size, void** block);
    HostErr (*FreeBlock)(void* block);
};

struct UnicodeStringSuite {
    static constexpr const char* kName = "AI Unicode String Suite";
    static constexpr std::int32_t kVersion = 8;
    HostErr (*NewFromPlatform)(const char* text, UnicodeStringHandle* string);
    HostErr (*GetPlatformText)(UnicodeStringHandle string, char** block);  // zero-terminated, in a block
    HostErr (*ReleaseString)(UnicodeStringHandle string);
};

struct StringFormatUtilsSuite {
    static constexpr const char* kName = "AI String Format Utils Suite";
    static constexpr std::int32_t kVersion = 3;
    HostErr (*GetLocaleName)(std::int32_t kind, char** block);  // "en_US" and the like, in a block
};

struct FilePathSuite {
    static constexpr const char* kName = "AI File Path Suite";
    static constexpr std::int32_t kVersion = 4;
    HostErr (*GetFullPath)(FilePathHandle path, UnicodeStringHandle* string);
    HostErr (*ReleaseFilePath)(FilePathHandle path);
};

struct PathSuite {
    static constexpr const char* kName = "AI Path Suite";
    static constexpr std::int32_t kVersion = 11;
    // Stores one segment: replaces the one at index, or appends when index is the segment count.
    HostErr (*SetPathSegment)(ArtHandle path, std::int32_t index, const PathSegment* segment);
    HostErr (*SetPathClosed)(ArtHandle path, bool closed);
    // Stores `count` segments at index, index + 1, ...: what as many SetPathSegment calls in that order do,
    // in one call. index is at most the segment count; the path grows where the run reaches beyond its end.
    // Nothing is stored when a check fails (a count below 0, a run beyond the largest index).
    HostErr (*SetPathSegments)(ArtHandle path, std::int32_t index, std::int32_t count, const PathSegment* segments);
    // SetPathSegments of `count` corners whose direction points lie on their anchors, given by the anchors
    // alone: the same checks, codes and result as that call with in = out = p and corner set.
    HostErr (*SetPathAnchors)(ArtHandle path, std::int32_t index, std::int32_t count, const HostPoint* anchors);
};

struct PathStyleSuite {
    static constexpr const char* kName = "AI Path Style Suite";
    static constexpr std::int32_t kVersion = 13;
    HostErr (*SetPathStyle)(ArtHandle path, const PathStyle* style);
};

struct DocumentViewSuite {
    static constexpr const char* kName = "AI Document View Suite";
    static constexpr std::int32_t kVersion = 12;
    HostErr (*GetNthDocumentView)(std::int32_t index, DocumentViewHandle* view);
    HostErr (*GetDocumentViewCenter)(DocumentViewHandle view, HostPoint* centre);
};

struct RealMathSuite {
    static constexpr const char* kName = "AI Real Math Suite";
    static constexpr std::int32_t kVersion = 3;
    HostErr (*SetTranslationMatrix)(HostMatrix* matrix, double tx, double ty);
};

struct TransformArtSuite {
    static constexpr const char* kName = "AI Transform Art Suite";
    static constexpr std::int32_t kVersion = 3;
    HostErr (*TransformArt)(ArtHandle art, const HostMatrix* matrix, double lineScale, std::int32_t flags);
};

struct UserSuite {
    static constexpr const char* kName = "AI User Suite";
    static constexpr std::int32_t kVersion = 11;
    // kNoErr when the user chose a file; filter and initial may be null.
    HostErr (*OpenFileDialog)(const char* title, const char* filter, FilePathHandle initial,
                              FilePathHandle* chosen);
    HostErr (*Alert)(UnicodeStringHandle text);
};

struct InterfaceSuite {
    static constexpr const char* kName = "SP Interface Suite";
    static constexpr std::int32_t kVersion = 2;
};

struct UndoSuite {
    static constexpr const char* kName = "AI Undo Suite";
    static constexpr std::int32_t kVersion = 7;
    HostErr (*UndoChanges)();  // undoes every change of the current command
};

}  // namespace vkhost

#endif
