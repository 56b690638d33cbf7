// The import command, its runner, the path drawer and the centring.
#include "plugin/ImportCommand.h"

#include <vk/VkGi.h>
#include <vk/VkIm.h>
#include <vk/VkVi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin/ArcLookahead.h"
#include "plugin/HostCoordinates.h"
#include "plugin/Localisation.h"
#include "plugin/StepSizeDialog.h"
#include "plugin/Suites.h"

namespace vkplugin {

namespace {

using vkhost::HostErr;
using vkhost::kNoErr;

// Thrown by the runner and the drawer: ends them with the message of that number.
struct ImportFailure {
    int message;
};

constexpr unsigned char kTraceMask = 7;

constexpr short kVifBezierComponent = 2;
constexpr short kVifArcComponent = 5;

class ScopedLocale {
public:
    ScopedLocale() : saved_(SaveLocale()) {}
    ~ScopedLocale() { RestoreLocale(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    SavedLocale saved_;
};

// A file path object of the host, released when it goes out of scope.
class ScopedFilePath {
public:
    ScopedFilePath() = default;
    ~ScopedFilePath() {
        if (path_ != nullptr && FilePathSuite() != nullptr) FilePathSuite()->ReleaseFilePath(path_);
    }
    ScopedFilePath(const ScopedFilePath&) = delete;
    ScopedFilePath& operator=(const ScopedFilePath&) = delete;
    vkhost::FilePathHandle* Out() { return &path_; }
    vkhost::FilePathHandle Get() const { return path_; }

private:
    vkhost::FilePathHandle path_ = nullptr;
};

// The path in the platform's 8-bit encoding; a failing host call leaves the command.
std::string PlatformPath(vkhost::FilePathHandle path) {
    vkhost::UnicodeStringHandle text = nullptr;
    Check(FilePathSuite()->GetFullPath(path, &text));
    char* block = nullptr;
    const HostErr err = UnicodeStringSuite()->GetPlatformText(text, &block);
    UnicodeStringSuite()->ReleaseString(text);
    Check(err);
    std::string result = block != nullptr ? block : "";
    BlocksSuite()->FreeBlock(block);
    return result;
}

std::string ModulePath(vkhost::PluginRef self) {
    ScopedFilePath path;
    Check(PluginsSuite()->GetPluginFilePath(self, path.Out()));
    return PlatformPath(path.Get());
}

// Deletes the VIF document of that index (none: -1) from the store when it goes out of scope.
struct DocumentRelease {
    short index;
    ~DocumentRelease() {
        if (index >= 0 && VkGiSetActiveDocument(index) == 0) VkGiDeleteActiveDocument();
    }
};

// Segments and VIF records are handed across in runs of this many.
constexpr long kRun = 256;

// The host segments of one path, stored at indexes 0, 1, ... in runs (one host call a run); throws
// ImportFailure. Every anchor must lie strictly inside the canvas: the segment that does not is stored with
// those before it, and the path fails with message 6. Corners whose direction points are their anchors (the
// points of line components) wait as anchors alone and go to the host as such; a run waiting in the other
// form is stored first, so the segments keep their order.
class SegmentWriter {
public:
    SegmentWriter(vkhost::ArtHandle path, const vkhost::HostRect& canvas) : path_(path), canvas_(canvas) {}

    void Add(const vkhost::HostPoint& anchor, const vkhost::HostPoint& in, const vkhost::HostPoint& out) {
        if (anchorsWaiting_) Flush();
        Settle();
        segments_[waiting_++] = {anchor, in, out, true};
        Added(anchor);
    }
    // Segments made elsewhere (an arc's pieces), stored as Add would store them one by one. When nothing waits
    // and every anchor lies inside the canvas they wait where they are, not copied: the caller keeps them
    // there until the next call on the writer, or calls Settle first.
    void AddRun(const vkhost::PathSegment* run, std::size_t count) {
        if (waiting_ == 0 && count <= static_cast<std::size_t>(kRun) && Inside(run, count)) {
            lent_ = run;
            waiting_ = static_cast<long>(count);
            if (waiting_ == kRun) Flush();
            return;
        }
        for (std::size_t c = 0; c < count; ++c) Add(run[c].p, run[c].in, run[c].out);
    }
    // Copies segments waiting where AddRun found them into the writer's own room.
    void Settle() {
        if (lent_ == nullptr) return;
        std::copy(lent_, lent_ + waiting_, segments_);
        lent_ = nullptr;
    }
    // Corners whose direction points lie on their anchors, converted here, in runs that fill the waiting room.
    void AddCorners(const VKPOINT* points, long count) {
        while (count > 0) {
            if (!anchorsWaiting_) Flush();
            anchorsWaiting_ = true;
            const long take = std::min(count, kRun - waiting_);
            if (ToHostPointsInside(points, static_cast<std::size_t>(take), anchors_ + waiting_, canvas_)) {
                waiting_ += take;
                if (waiting_ == kRun) Flush();
            } else {
                // One of them is not inside the canvas: point by point, so that the path fails at it.
                for (long k = 0; k < take; ++k) AddCorner(ToHostPoint(points[k]));
            }
            points += take;
            count -= take;
        }
    }
    // A corner whose direction points lie on its anchor.
    void AddCorner(const vkhost::HostPoint& anchor) {
        if (!anchorsWaiting_) Flush();
        anchorsWaiting_ = true;
        anchors_[waiting_++] = anchor;
        Added(anchor);
    }
    // Stores what waits; a failing host call fails the path with message 5.
    void Flush() {
        if (waiting_ == 0) return;
        // A 32-bit counter: a path of more than 65535 segments must not wrap round onto its first segment.
        constexpr auto kLimit = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
        if (stored_ > kLimit - static_cast<std::uint32_t>(waiting_) + 1) throw ImportFailure{5};
        const auto index = static_cast<std::int32_t>(stored_), count = static_cast<std::int32_t>(waiting_);
        const HostErr err = anchorsWaiting_ ? PathSuite()->SetPathAnchors(path_, index, count, anchors_)
                                            : PathSuite()->SetPathSegments(path_, index, count,
                                                                           lent_ != nullptr ? lent_ : segments_);
        lent_ = nullptr;
        if (err != kNoErr) throw ImportFailure{5};
        stored_ += static_cast<std::uint32_t>(waiting_);
        waiting_ = 0;
        anchorsWaiting_ = false;
    }
    std::uint32_t Stored() const { return stored_; }

private:
    // The canvas check of the segment just put in waiting, and the flush of a full run.
    void Added(const vkhost::HostPoint& anchor) {
        const double h = anchor.h, v = anchor.v;
        if (!(canvas_.left < h && h < canvas_.right && canvas_.bottom < v && v < canvas_.top)) {
            Flush();
            throw ImportFailure{6};
        }
        if (waiting_ == kRun) Flush();
    }
    bool Inside(const vkhost::PathSegment* run, std::size_t count) const {
        bool inside = true;
        for (std::size_t c = 0; c < count; ++c) {
            const double h = run[c].p.h, v = run[c].p.v;
            inside &= canvas_.left < h && h < canvas_.right && canvas_.bottom < v && v < canvas_.top;
        }
        return inside;
    }

    vkhost::ArtHandle path_;
    vkhost::HostRect canvas_;
    // What waits: waiting_ segments, or waiting_ anchors of corners while anchorsWaiting_.
    vkhost::PathSegment segments_[kRun];
    vkhost::HostPoint anchors_[kRun];
    long waiting_ = 0;
    bool anchorsWaiting_ = false;
    const vkhost::PathSegment* lent_ = nullptr;  // where waiting segments lie when not in segments_
    std::uint32_t stored_ = 0;
};

// The VIF reads: a failed read has no point to draw, so it fails the path like a failed host call.
void VifRead(unsigned long code) {
    if (code != 0) throw ImportFailure{5};
}

// The points of a Bezier component; throws ImportFailure. A component of line points only is read as its
// anchors: each is a corner whose direction points are the anchor.
void DrawBezierComponent(SegmentWriter& segments, void* component, long count) {
    if (count <= 0) return;
    VKPOINT anchors[kRun];
    int lineOnly = 0;
    long n = std::min(kRun, count);
    VifRead(VkGiGetBezierAnchors(component, 0, n, anchors, &lineOnly));
    if (lineOnly != 0) {
        for (long first = 0;;) {
            segments.AddCorners(anchors, n);
            first += n;
            if (first >= count) return;
            n = std::min(kRun, count - first);
            VifRead(VkGiGetBezierAnchors(component, first, n, anchors, nullptr));
        }
    }
    VKBEZIERPOINT points[kRun];
    for (long first = 0; first < count; first += kRun) {
        n = std::min(kRun, count - first);
        VifRead(VkGiGetBezierPoints(component, first, n, points));
        for (long k = 0; k < n; ++k) {
            const VKBEZIERPOINT& point = points[k];
            const vkhost::HostPoint anchor = ToHostPoint(point.anchor);
            segments.Add(anchor, ToHostPoint(point.inHandle, point.anchor, anchor),
                         ToHostPoint(point.outHandle, point.anchor, anchor));
        }
    }
}

// One VIF path drawn as a host path; throws ImportFailure.
void DrawPathOrThrow(ImportTarget& target, void* path) {
    vkhost::HostRect canvas{};
    if (DocumentSuite()->GetMaxCanvasBounds(&canvas) != kNoErr) throw ImportFailure{5};
    int closed = 1;
    if (VkGiGetPathClosed(path, &closed) != 0) closed = 1;
    if (ArtSuite()->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, target.group, &target.currentPath) !=
        kNoErr)
        throw ImportFailure{5};
    SegmentWriter segments(target.currentPath, canvas);

    void* component = nullptr;
    VifRead(VkGiGetArtFirstChild(path, &component));
    while (component != nullptr) {
        short type = -1;
        VifRead(VkGiGetArtType(component, &type));
        long count = 0;
        if (type == kVifBezierComponent) {
            VifRead(VkGiGetPathSegmentCount(component, &count));
            DrawBezierComponent(segments, component, count);
        } else if (type == kVifArcComponent) {
            VifRead(VkGiGetPathSegmentCount(component, &count));
            VKARCPOINT arcs[kRun];
            for (long first = 0; first < count; first += kRun) {
                const long n = std::min(kRun, count - first);
                VifRead(VkGiGetArcPoints(component, first, n, arcs));
                for (long k = 0; k < n; ++k) {
                    // The segments of the arc before may wait where the lookahead or arcSegments holds them.
                    segments.Settle();
                    std::size_t curveCount = 0;
                    const vkhost::PathSegment* curves =
                        target.arcs != nullptr ? target.arcs->Take(path, arcs[k], curveCount) : nullptr;
                    if (curves == nullptr) {
                        target.arcSegments.clear();
                        AppendArcSegments(arcs[k], target.arcSegments);
                        curves = target.arcSegments.data();
                        curveCount = target.arcSegments.size();
                    }
                    segments.AddRun(curves, curveCount);
                }
            }
        }
        VifRead(VkGiGetArtSibling(component, &component));
    }
    segments.Flush();

    // The same style for every path, made once: zeroing its two hundred bytes showed in the drawing's profile.
    static const vkhost::PathStyle style = ImportPathStyle();
    if (PathStyleSuite()->SetPathStyle(target.currentPath, &style) != kNoErr) throw ImportFailure{5};
    if (PathSuite()->SetPathClosed(target.currentPath, closed != 0) != kNoErr) throw ImportFailure{5};
    if (segments.Stored() == 0) throw ImportFailure{4};
}

// A drawing that reached one of the importer's resource limits is kept whole up to the limit: it is drawn.
bool ImportDrewSomething(unsigned long result) {
    return result == 0 || result == VK_IM_FIGURE_CAPPED || result == VK_IM_READING_STOPPED;
}

bool SameWord(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

// Draws every path of the VIF layer the trace reports, with arcs converted ahead where a thread can be had;
// the trace's result.
unsigned long TraceAndDraw(void* vifLayer, ImportTarget& target) {
    ArcLookahead lookahead(kTraceMask);
    target.arcs = &lookahead;
    const unsigned long traced = VkGiTracePath(vifLayer, kTraceMask, &target, DrawPath);
    target.arcs = nullptr;
    return traced;
}

// Each of the import's first `layers` VIF layers (one per pen) into a group of its own inside the import group,
// named as the layer ("Pen N"); each group goes on top of the ones before it, as the paths inside it do.
void DrawPenLayers(ImportTarget& target, unsigned int layers) {
    for (unsigned int index = 0; index < layers; ++index) {
        void* vifLayer = nullptr;
        if (VkGiGetLayer(&vifLayer, static_cast<short>(index)) != 0) throw ImportFailure{5};
        char name[256] = "";
        if (VkGiGetLayerName(vifLayer, name) != 0) throw ImportFailure{5};
        // The pen's group takes the place of the import group; everything else of the target holds for it.
        ImportTarget pen = target;
        pen.currentPath = nullptr;
        if (ArtSuite()->NewArt(vkhost::kArtGroup, vkhost::kPlaceFirstChild, target.group, &pen.group) != kNoErr ||
            ArtSuite()->SetArtName(pen.group, name) != kNoErr)
            throw ImportFailure{5};
        const unsigned long traced = TraceAndDraw(vifLayer, pen);
        if (traced == 6) throw ImportFailure{6};
        if (traced != 0) throw ImportFailure{5};
    }
}

}  // namespace

VKIMPORTSETTINGS ReadImportSettings() {
    VKIMPORTSETTINGS settings{};
    settings.size = sizeof settings;
    char dialect[16] = "";
    if (PreferenceSuite()->GetStringPreference(kPreferencePrefix, "DeliveryDialect", dialect, sizeof dialect) ==
        kNoErr) {
        // Any other word reads as "auto", the firmware's own detection.
        if (SameWord(dialect, "hpgl")) settings.dialect = VK_IM_DIALECT_HPGL;
        if (SameWord(dialect, "gpgl")) settings.dialect = VK_IM_DIALECT_GPGL;
    }
    // Media only with both sides given, finite and positive.
    double width = 0.0, height = 0.0;
    if (PreferenceSuite()->GetRealPreference(kPreferencePrefix, "DeliveryMediaWidth", &width) == kNoErr &&
        PreferenceSuite()->GetRealPreference(kPreferencePrefix, "DeliveryMediaHeight", &height) == kNoErr &&
        std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
        settings.mediaWidth = width;
        settings.mediaHeight = height;
    }
    bool on = false;
    if (PreferenceSuite()->GetBooleanPreference(kPreferencePrefix, "DeliveryInitialise", &on) == kNoErr && on)
        settings.initialised = 1;
    on = false;
    if (PreferenceSuite()->GetBooleanPreference(kPreferencePrefix, "DeliveryPenLayers", &on) == kNoErr && on)
        settings.penLayers = 1;
    return settings;
}

vkhost::PathStyle ImportPathStyle() {
    vkhost::PathStyle style{};
    style.fillPaint = false;  // the fill colour and its overprint stay unset
    style.strokePaint = true;
    style.stroke.colour.kind = vkhost::kColourGrey;
    style.stroke.colour.grey = 1.0;
    style.stroke.overprint = false;
    style.stroke.width = 0.25;
    style.stroke.dash.count = 0;
    style.stroke.cap = vkhost::kCapButt;
    style.stroke.join = vkhost::kJoinMiter;
    style.stroke.miterLimit = 1.0;
    style.clip = false;
    style.lockClip = false;
    style.evenOddFill = false;
    style.resolution = 800.0;
    return style;
}

unsigned long DrawPath(void* target, void* path) {
    try {
        DrawPathOrThrow(*static_cast<ImportTarget*>(target), path);
        return 0;
    } catch (const ImportFailure& failure) {
        UndoSuite()->UndoChanges();
        return static_cast<unsigned long>(failure.message);
    } catch (...) {
        // Nothing but a code may travel back through the library's trace.
        UndoSuite()->UndoChanges();
        return 5;
    }
}

int CentreImport(ImportTarget& target) {
    vkhost::DocumentViewHandle view = nullptr;
    vkhost::HostPoint centre{};
    if (DocumentViewSuite()->GetNthDocumentView(0, &view) != kNoErr ||
        DocumentViewSuite()->GetDocumentViewCenter(view, &centre) != kNoErr)
        return 5;
    vkhost::HostRect bounds{};
    if (ArtSuite()->GetArtBounds(target.group, &bounds) != kNoErr) return 5;

    // Single precision: each sum is rounded before it is halved, each difference after it is taken.
    const float cx = Single(Single(bounds.left + bounds.right) * 0.5f);
    const float cy = Single(Single(bounds.top + bounds.bottom) * 0.5f);
    const float dx = Single(centre.h - static_cast<double>(cx));
    const float dy = Single(centre.v - static_cast<double>(cy));

    vkhost::HostMatrix move{};
    RealMathSuite()->SetTranslationMatrix(&move, dx, dy);
    vkhost::ArtHandle child = nullptr;
    if (ArtSuite()->GetArtFirstChild(target.group, &child) != kNoErr) return 5;
    while (child != nullptr) {
        TransformArtSuite()->TransformArt(child, &move, 1.0, vkhost::kTransformGeometry);
        if (ArtSuite()->GetArtSibling(child, &child) != kNoErr) return 5;
    }
    return 0;
}

void ShowImportMessage(int number) {
    if (number < 1 || number > 6) return;
    gLanguageIndex = GetLanguageIndex();
    const auto id = static_cast<TextId>(static_cast<int>(TextId::kMessage1) + number - 1);
    vkhost::UnicodeStringHandle text = nullptr;
    Check(UnicodeStringSuite()->NewFromPlatform(Text(id, gLanguageIndex), &text));
    const HostErr err = UserSuite()->Alert(text);
    UnicodeStringSuite()->ReleaseString(text);
    Check(err);
}

HostErr RunImport(ImportTarget& target, const char* path, double stepSize, bool nonInteractive) {
    const VKIMPORTSETTINGS defaults{sizeof(VKIMPORTSETTINGS), VK_IM_DIALECT_AUTO, 0.0, 0.0, 0, 0};
    return RunImport(target, path, stepSize, nonInteractive, defaults);
}

HostErr RunImport(ImportTarget& target, const char* path, double stepSize, bool nonInteractive,
                  const VKIMPORTSETTINGS& settings) {
    HostErr last = kNoErr;
    try {
        {
            ScopedFilePath document;
            if ((last = DocumentSuite()->GetDocumentFileSpecification(document.Out())) != kNoErr)
                throw ImportFailure{1};
        }
        vkhost::LayerHandle layer = nullptr;
        bool editable = false;
        if ((last = LayerSuite()->GetCurrentLayer(&layer)) != kNoErr) throw ImportFailure{5};
        last = LayerSuite()->GetLayerEditable(layer, &editable);
        if (!editable) throw ImportFailure{2};
        if (last != kNoErr) throw ImportFailure{5};

        bool visible = false;
        if ((last = LayerSuite()->GetCurrentLayer(&layer)) != kNoErr) throw ImportFailure{5};
        last = LayerSuite()->GetLayerVisible(layer, &visible);
        if (!visible) throw ImportFailure{2};
        if (last != kNoErr) throw ImportFailure{5};

        vkhost::ArtHandle layerArt = nullptr;
        LayerSuite()->GetCurrentLayer(&layer);
        ArtSuite()->GetFirstArtOfLayer(layer, &layerArt);
        if ((last = ArtSuite()->NewArt(vkhost::kArtGroup, vkhost::kPlaceLastChild, layerArt, &target.group)) !=
            kNoErr)
            throw ImportFailure{5};

        short documentIndex = -1;
        double step = stepSize;
        VKIMPORTREPORT report{};
        report.size = sizeof report;
        if (!ImportDrewSomething(VkImPLTToVIFWithSettings(path, 0, &documentIndex, &step, &settings, &report)))
            throw ImportFailure{3};

        short layerCount = 0;
        VkGiGetLayerCount(&layerCount);
        {
            // The document goes once drawn when the caller asked for that, however the drawing ends.
            DocumentRelease release{target.freeDocument ? documentIndex : static_cast<short>(-1)};
            if (settings.penLayers == 0) {
                void* vifLayer = nullptr;
                VkGiGetLayer(&vifLayer, 0);
                const unsigned long traced = TraceAndDraw(vifLayer, target);
                if (traced == 6) throw ImportFailure{6};
                if (traced != 0) throw ImportFailure{5};
            } else {
                DrawPenLayers(target, report.layers);
            }
        }

        if (!nonInteractive && CentreImport(target) != 0) throw ImportFailure{5};
    } catch (const ImportFailure& failure) {
        ShowImportMessage(failure.message);
    }
    return last;
}

void RunImportCommand(vkhost::PluginRef self) {
    bool hideDialog = false;
    PreferenceSuite()->GetBooleanPreference(kPreferencePrefix, "HideDialog", &hideDialog);
    if (hideDialog) {
        // Without the delivery preferences the path is empty (the file cannot be read: message 3) and the
        // step size 0.0 (the importer's default).
        char path[300] = "";
        if (PreferenceSuite()->GetStringPreference(kPreferencePrefix, "DeliveryFilePath", path, sizeof path) !=
            kNoErr)
            path[0] = '\0';
        double stepSize = 0.0;
        if (PreferenceSuite()->GetRealPreference(kPreferencePrefix, "DeliveryStepSize", &stepSize) != kNoErr)
            stepSize = 0.0;
        ImportTarget target;
        bool freeDocument = false;
        if (PreferenceSuite()->GetBooleanPreference(kPreferencePrefix, "DeliveryFreeDocument", &freeDocument) ==
            kNoErr)
            target.freeDocument = freeDocument;
        RunImport(target, path, stepSize, true, ReadImportSettings());
        return;
    }

    gLanguageIndex = GetLanguageIndex();
    ScopedLocale restoreLocale;
    ScopedFilePath chosen;
    if (UserSuite()->OpenFileDialog(Text(TextId::kOpenFileTitle, gLanguageIndex), nullptr, nullptr,
                                    chosen.Out()) != kNoErr)
        return;
    const std::string path = PlatformPath(chosen.Get());

    SetNumericLocale(GetNumericLocaleName());
    vkhost::WindowHandle mainWindow = nullptr;
    if (ContextSuite()->GetPlatformAppWindow(&mainWindow) != kNoErr) mainWindow = nullptr;
    const double stepSize = RunStepSizeDialog(ModulePath(self), mainWindow);
    PreferenceSuite()->PutRealPreference(kPreferencePrefix, "StepSize", stepSize);

    ImportTarget target;
    RunImport(target, path.c_str(), stepSize, false, ReadImportSettings());
}

}  // namespace vkplugin
