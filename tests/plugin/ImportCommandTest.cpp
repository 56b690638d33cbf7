// The "Import Plot File..." command driven through the host with real messages: preferences, the open-file
// and step-size dialogs, the drawing of the VIF document as host paths, the centring, and every failure with
// its message.
#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "ModuleHarness.h"

namespace {

using vkhost::Art;
using vkhost::HostPoint;
using vkhost::PathSegment;

constexpr char kPrefix[] = "VelkorImportPlotFile";
constexpr int kOk = 1, kCancel = 2, kStepSizeCombo = 1006, kPrompt = -1;

// Single precision, through a volatile so that the optimiser cannot drop the rounding (GCC 12 does).
float Single(double x) {
    volatile float f = static_cast<float>(x);
    return f;
}

// A model coordinate handed to the host: millimetres / 0.35277829, rounded to single precision.
double H(double mm) { return Single(mm / 0.35277829); }

// Three pen-down points: (0,0), (400,0), (400,400) plotter units.
const char kTriangle[] = "IN;PU0,0;PD400,0,400,400;PU;";
// Lines, a circle and an arc.
const char kCurves[] = "IN;PU0,0;PD400,0,400,400;PU;PU2000,2000;CI400;PU0,0;PD400,0;AA400,400,90;PU;";

// The library side of the loaded module, to read the VIF document an import left behind.
struct Vif {
    explicit Vif(const vkhost::PluginEntry& p)
        : getLayer(vktest::ModuleFunction<unsigned long (*)(void**, short)>(p, "_Z12VkGiGetLayerPPvs")),
          trace(vktest::ModuleFunction<unsigned long (*)(void*, unsigned char, void*, unsigned long (*)(void*, void*))>(
              p, "_Z13VkGiTracePathPvhS_PFmS_S_E")),
          firstChild(vktest::ModuleFunction<unsigned long (*)(void*, void**)>(p, "_Z20VkGiGetArtFirstChildPvPS_")),
          sibling(vktest::ModuleFunction<unsigned long (*)(void*, void**)>(p, "_Z17VkGiGetArtSiblingPvPS_")),
          type(vktest::ModuleFunction<unsigned long (*)(void*, short*)>(p, "_Z14VkGiGetArtTypePvPs")),
          segmentCount(vktest::ModuleFunction<unsigned long (*)(void*, long*)>(p, "_Z23VkGiGetPathSegmentCountPvPl")),
          bezier(vktest::ModuleFunction<unsigned long (*)(void*, long, VKBEZIERPOINT*)>(
              p, "_Z18VkGiGetBezierPointPvlP13VKBEZIERPOINT")),
          arc(vktest::ModuleFunction<unsigned long (*)(void*, long, VKARCPOINT*)>(p, "_Z15VkGiGetArcPointPvlP10VKARCPOINT")),
          closed(vktest::ModuleFunction<unsigned long (*)(void*, int*)>(p, "_Z17VkGiGetPathClosedPvPi")),
          activeDocument(vktest::ModuleFunction<unsigned long (*)(short*)>(p, "_Z26VkGiGetActiveDocumentIndexPs")),
          arcToCurves(vktest::ModuleFunction<unsigned long (*)(const VKARCPOINT*, VKCURVEPOINT**, int*)>(p, "VkViArcToCurves")),
          freePoints(vktest::ModuleFunction<void (*)(VKCURVEPOINT*)>(p, "VkViFreePoints")),
          createArt(vktest::ModuleFunction<unsigned long (*)(short, short, void*, void**)>(p, "_Z13VkGiCreateArtssPvPS_")),
          appendBezier(vktest::ModuleFunction<unsigned long (*)(void*, VKBEZIERPOINT*)>(
              p, "_Z18VkGiSetBezierPointPvP13VKBEZIERPOINT")) {}

    // The paths of layer 0 of the active document, in trace order.
    std::vector<void*> Paths() const {
        void* layer = nullptr;
        EXPECT_EQ(getLayer(&layer, 0), 0u);
        std::vector<void*> paths;
        EXPECT_EQ(trace(layer, 7, &paths,
                        [](void* user, void* path) -> unsigned long {
                            static_cast<std::vector<void*>*>(user)->push_back(path);
                            return 0;
                        }),
                  0u);
        return paths;
    }

    // A new Bezier component holding `points`, placed by `placement` next to `reference`.
    void* AddBezier(short placement, void* reference, std::vector<VKBEZIERPOINT> points) const {
        void* component = nullptr;
        EXPECT_EQ(createArt(2, placement, reference, &component), 0u);
        for (VKBEZIERPOINT& point : points) EXPECT_EQ(appendBezier(component, &point), 0u);
        return component;
    }

    struct ExpectedPath {
        std::vector<PathSegment> segments;
        bool closed;
        int arcComponents;
    };

    // What the shell must draw of layer 0 of the active document: per VIF path in trace order, the Bezier
    // points and the curve points of every arc, converted to host coordinates.
    std::vector<ExpectedPath> Expected() const {
        const std::vector<void*> paths = Paths();
        auto seg = [](const VKPOINT& a, const VKPOINT& i, const VKPOINT& o) {
            return PathSegment{{H(a.x), H(a.y)}, {H(i.x), H(i.y)}, {H(o.x), H(o.y)}, true};
        };
        std::vector<ExpectedPath> out;
        for (void* path : paths) {
            ExpectedPath e{{}, true, 0};
            int c = 1;
            EXPECT_EQ(closed(path, &c), 0u);
            e.closed = c != 0;
            void* component = nullptr;
            for (firstChild(path, &component); component != nullptr; sibling(component, &component)) {
                short t = -1;
                long n = 0;
                type(component, &t);
                segmentCount(component, &n);
                for (long i = 0; i < n; ++i) {
                    if (t == 2) {
                        VKBEZIERPOINT b{};
                        bezier(component, i, &b);
                        e.segments.push_back(seg(b.anchor, b.inHandle, b.outHandle));
                    } else if (t == 5) {
                        VKARCPOINT a{};
                        arc(component, i, &a);
                        VKCURVEPOINT* curves = nullptr;
                        int count = 0;
                        EXPECT_EQ(arcToCurves(&a, &curves, &count), 0u);
                        for (int k = 0; k < count; ++k) e.segments.push_back(seg(curves[k].p1, curves[k].p2, curves[k].p3));
                        freePoints(curves);
                    }
                }
                if (t == 5) ++e.arcComponents;
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    unsigned long (*getLayer)(void**, short);
    unsigned long (*trace)(void*, unsigned char, void*, unsigned long (*)(void*, void*));
    unsigned long (*firstChild)(void*, void**);
    unsigned long (*sibling)(void*, void**);
    unsigned long (*type)(void*, short*);
    unsigned long (*segmentCount)(void*, long*);
    unsigned long (*bezier)(void*, long, VKBEZIERPOINT*);
    unsigned long (*arc)(void*, long, VKARCPOINT*);
    unsigned long (*closed)(void*, int*);
    unsigned long (*activeDocument)(short*);
    unsigned long (*arcToCurves)(const VKARCPOINT*, VKCURVEPOINT**, int*);
    void (*freePoints)(VKCURVEPOINT*);
    unsigned long (*createArt)(short, short, void*, void**);
    unsigned long (*appendBezier)(void*, VKBEZIERPOINT*);
};

void ExpectPoint(const HostPoint& got, const HostPoint& want, const char* what) {
    EXPECT_EQ(got.h, want.h) << what;
    EXPECT_EQ(got.v, want.v) << what;
}

// The group holds one host path per VIF path, in reverse (each new path goes on top), moved by (dx, dy). The
// host keeps single precision, so a moved point is the sum rounded to float.
void ExpectGroupMirrorsVif(const Art& group, const std::vector<Vif::ExpectedPath>& expected, double dx = 0,
                           double dy = 0) {
    ASSERT_EQ(group.Children().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Art& path = *group.Children()[expected.size() - 1 - i];
        const Vif::ExpectedPath& e = expected[i];
        ASSERT_EQ(path.Type(), vkhost::kArtPath);
        EXPECT_EQ(path.closed, e.closed) << "path " << i;
        ASSERT_EQ(path.segments.size(), e.segments.size()) << "path " << i;
        for (std::size_t k = 0; k < e.segments.size(); ++k) {
            const PathSegment& s = path.segments[k];
            const PathSegment& w = e.segments[k];
            auto moved = [dx, dy](const HostPoint& q) {
                return HostPoint{Single(q.h + dx), Single(q.v + dy)};
            };
            ExpectPoint(s.p, moved(w.p), "anchor");
            ExpectPoint(s.in, moved(w.in), "in");
            ExpectPoint(s.out, moved(w.out), "out");
            EXPECT_TRUE(s.corner);
        }
    }
}

class ImportTest : public vktest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        Start();
        vif_ = std::make_unique<Vif>(*plugin_);
    }

    vkhost::Layer& CurrentLayer() { return *host_->CurrentDocument()->currentLayer; }

    // Imports `file` quietly (the host's actions end with it), expecting no message and one group that
    // mirrors layer 0 of the VIF document as it stands afterwards; what the group must hold, path by path.
    std::vector<Vif::ExpectedPath> ImportMirrored(const std::string& file) {
        EXPECT_EQ(ImportQuietly(file, 0.025), 0);
        host_->ClearActions();
        EXPECT_TRUE(host_->Alerts().empty());
        EXPECT_EQ(LayerArt().size(), 1u);
        std::vector<Vif::ExpectedPath> expected = vif_->Expected();
        if (LayerArt().size() == 1u) ExpectGroupMirrorsVif(*LayerArt()[0], expected);
        return expected;
    }
    const std::vector<std::unique_ptr<Art>>& LayerArt() { return CurrentLayer().Group().Children(); }

    int ImportQuietly(const std::string& path, double stepSize) {
        host_->SetBooleanPreference(kPrefix, "HideDialog", true);
        host_->SetStringPreference(kPrefix, "DeliveryFilePath", path);
        host_->SetRealPreference(kPrefix, "DeliveryStepSize", stepSize);
        return host_->SendMenu("Sorvane Import Plot File");
    }

    // An interactive run: the user picks `path` and acts on the step-size dialog with `script`.
    int ImportInteractively(const std::string& path, vkhost::ScriptedDialogs::Script script) {
        host_->SetBooleanPreference(kPrefix, "HideDialog", false);
        host_->QueueOpenFileAnswer(path);
        dialogs_->Queue(std::move(script));
        return host_->SendMenu("Sorvane Import Plot File");
    }

    void SetLocales(const std::string& formats, const std::string& interface) {
        host_->SetLocaleName(vkhost::kLocaleFormats, formats);
        host_->SetLocaleName(vkhost::kLocaleInterface, interface);
    }

    vktest::TempDir dir_;
    std::unique_ptr<Vif> vif_;
};

TEST_F(ImportTest, HideDialogImportsTheDeliveryFileUncentred) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);

    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_TRUE(host_->OpenFileRequests().empty());
    EXPECT_TRUE(dialogs_->ShownDialogs().empty());
    EXPECT_FALSE(host_->RealPreference(kPrefix, "StepSize"));
    ASSERT_EQ(LayerArt().size(), 1u);
    const Art& group = *LayerArt()[0];
    ASSERT_EQ(group.Type(), vkhost::kArtGroup);
    ASSERT_EQ(group.Children().size(), 1u);

    // 400 plotter units at 0.025 mm are 10 mm, handed over as float(10 / 0.35277829) points, left where the
    // plot file put them.
    const Art& path = *group.Children()[0];
    const double ten = H(10.0);
    EXPECT_NE(ten, 10.0 / 0.35277829);
    const HostPoint anchors[] = {{0, 0}, {ten, 0}, {ten, ten}};
    ASSERT_EQ(path.segments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ExpectPoint(path.segments[i].p, anchors[i], "anchor");
        ExpectPoint(path.segments[i].in, anchors[i], "in");
        ExpectPoint(path.segments[i].out, anchors[i], "out");
        EXPECT_TRUE(path.segments[i].corner);
    }
    EXPECT_FALSE(path.closed);
    ExpectGroupMirrorsVif(group, vif_->Expected());

    const vkhost::PathStyle& s = path.Style();
    EXPECT_FALSE(s.fillPaint);
    EXPECT_TRUE(s.strokePaint);
    EXPECT_EQ(s.stroke.colour.kind, vkhost::kColourGrey);
    EXPECT_EQ(s.stroke.colour.grey, 1.0);
    EXPECT_FALSE(s.stroke.overprint);
    EXPECT_EQ(s.stroke.width, 0.25);
    EXPECT_EQ(s.stroke.dash.count, 0);
    EXPECT_EQ(s.stroke.cap, vkhost::kCapButt);
    EXPECT_EQ(s.stroke.join, vkhost::kJoinMiter);
    EXPECT_EQ(s.stroke.miterLimit, 1.0);
    EXPECT_FALSE(s.clip);
    EXPECT_FALSE(s.lockClip);
    EXPECT_FALSE(s.evenOddFill);
    EXPECT_EQ(s.resolution, 800.0);
    EXPECT_EQ(host_->OutstandingObjects(), 0u);
}

TEST_F(ImportTest, ArcsBecomeTheCurvePointsOfTheConversion) {
    const std::string file = dir_.Write("curves.plt", kCurves);
    const auto expected = ImportMirrored(file);
    int arcs = 0;
    for (const auto& e : expected) arcs += e.arcComponents;
    EXPECT_GE(arcs, 1);
}

// One path of every kind of component: line (from the file), curve, arc (from the file), a line component
// longer than a run, and curve again. A plot file gives no Bezier points with handles, so the curve components
// and the long line component are put into the imported document just before it is drawn, as another part of
// the host could. Every segment arrives in order with its direction points, whichever form each component
// is handed across in.
TEST_F(ImportTest, LineCurveAndArcComponentsOfOnePathArriveInOrder) {
    const std::string file = dir_.Write("curves.plt", kCurves);
    auto point = [](VKPOINT anchor, VKPOINT in, VKPOINT out, unsigned char extra) {
        VKBEZIERPOINT p{anchor, in, out, {}};
        std::memset(p.extra, extra, sizeof p.extra);
        return p;
    };
    bool changed = false;
    host_->BeforeOperation("GetMaxCanvasBounds", [&] {
        if (changed) return;
        changed = true;
        for (void* path : vif_->Paths()) {
            void* component = nullptr;
            for (vif_->firstChild(path, &component); component != nullptr; vif_->sibling(component, &component)) {
                short type = -1;
                vif_->type(component, &type);
                if (type != 5) continue;
                // Before the arc: a curve component, one of whose points differs from a line point only in its
                // extra bytes; after it a long line component, then a curve again.
                vif_->AddBezier(1, component,
                                {point({5, 5}, {4, 5}, {6, 5.5}, 0), point({6, 6}, {6, 6}, {6, 6}, 3),
                                 point({7, 6}, {7, 6}, {7.5, 6.25}, 0)});
                std::vector<VKBEZIERPOINT> line;
                for (int i = 0; i < 300; ++i) {
                    const VKPOINT at{20 + 0.1 * i, 3 + (i % 5) / 3.0};
                    line.push_back(point(at, at, at, 0));
                }
                void* lines = vif_->AddBezier(2, component, line);
                vif_->AddBezier(2, lines, {point({1, 2}, {0.5, 2}, {1.5, 2}, 0), point({2, 2}, {2, 1}, {2, 3}, 0)});
                return;
            }
        }
    });
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    host_->ClearActions();
    ASSERT_TRUE(changed);
    EXPECT_TRUE(host_->Alerts().empty());
    ASSERT_EQ(LayerArt().size(), 1u);
    const auto expected = vif_->Expected();
    std::size_t longest = 0;
    for (const auto& e : expected) longest = std::max(longest, e.segments.size());
    EXPECT_GT(longest, 2u + 3u + 300u + 2u);
    ExpectGroupMirrorsVif(*LayerArt()[0], expected);
}

// Paths far longer than one run of segments handed across, with line components before and after an arc
// component in one path: every point arrives in order, and an anchor on the canvas edge in a later run, before
// or after the arc, still undoes everything.
TEST_F(ImportTest, LongPathsArriveWholeAndFailWhole) {
    std::string plot = "IN;PU0,0;PD";
    for (int i = 1; i <= 1000; ++i) plot += (i > 1 ? "," : "") + std::to_string(i * 4) + "," + std::to_string(i % 7);
    plot += ";AA4000,400,90;PD";
    for (int i = 1101; i <= 1400; ++i) plot += (i > 1101 ? "," : "") + std::to_string(i * 4) + "," + std::to_string(i % 7);
    plot += ";PU;CI400;";
    const std::string file = dir_.Write("long.plt", plot);
    const auto expected = ImportMirrored(file);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].arcComponents, 1);
    EXPECT_GT(expected[0].segments.size(), 1301u);

    struct Edge {
        const char* what;
        double rightMillimetres;
    };
    const Edge edges[] = {
        {"point 700 before the arc", 70.0},    // in the third run of the first line component
        {"point 1250 after the arc", 125.0},   // in the line component after the arc
        {"the last point", 140.0},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        host_->NewDocument();
        host_->ClearAlerts();
        host_->CurrentDocument()->canvas.right = H(e.rightMillimetres);
        EXPECT_EQ(ImportQuietly(file, 0.025), 0);
        ASSERT_EQ(host_->Alerts().size(), 1u);
        EXPECT_EQ(host_->Alerts()[0].rfind("Unable to read data", 0), 0u);
        EXPECT_TRUE(LayerArt().empty());
    }
}

// A drawing of thousands of paths, most with arcs: circles, arcs after a pen-down move, line paths, and a line
// and an arc in one path. Its arcs are converted ahead of the path being drawn.
std::string ManyArcs(int paths) {
    std::string plot = "IN;";
    for (int i = 0; i < paths; ++i) {
        const std::string x = std::to_string(1000 + (i * 37) % 30000), y = std::to_string(1000 + (i * 91) % 30000);
        plot += "PU" + x + "," + y + ";";
        switch (i % 4) {
        case 0: plot += "CI" + std::to_string(50 + i % 400) + ";"; break;
        case 1: plot += "PD;AA" + x + "," + std::to_string(1200 + (i * 91) % 30000) + "," + std::to_string(30 + i % 300) + ";PU;"; break;
        case 2: plot += "PD" + std::to_string(1200 + (i * 37) % 30000) + "," + y + ";PU;"; break;
        default: plot += "PD" + std::to_string(1100 + (i * 37) % 30000) + "," + y + ";AA" + x + "," + y + ",-75;PU;"; break;
        }
    }
    return plot;
}

// Every path arrives as the conversion of the records the drawer reads, also when paths ahead of the drawing
// are removed, added or changed while it draws: each change is made when the thousandth path is styled,
// long after the arcs ahead began to be converted.
TEST_F(ImportTest, ManyArcsArriveAsTheirConversionWhateverChangesAhead) {
    const std::string file = dir_.Write("arcs.plt", ManyArcs(4000));
    const auto unchanged = ImportMirrored(file);
    ASSERT_EQ(unchanged.size(), 4000u);
    int arcs = 0;
    for (const auto& e : unchanged) arcs += e.arcComponents;
    EXPECT_EQ(arcs, 3000);

    auto deleteArt = vktest::ModuleFunction<unsigned long (*)(void**)>(*plugin_, "_Z13VkGiDeleteArtPPv");
    auto copyPath = vktest::ModuleFunction<unsigned long (*)(void*, short, void*, void**)>(*plugin_, "_Z12VkGiCopyPathPvsS_PS_");
    auto getFlags = vktest::ModuleFunction<unsigned long (*)(void*, unsigned char*)>(*plugin_, "_Z19VkGiGetPathAttrFlagPvPh");
    auto setFlags = vktest::ModuleFunction<unsigned long (*)(void*, unsigned char)>(*plugin_, "_Z19VkGiSetPathAttrFlagPvh");
    auto firstChild = [&](void* art) {
        void* child = nullptr;
        EXPECT_EQ(vif_->firstChild(art, &child), 0u);
        return child;
    };
    struct Change {
        const char* what;
        std::size_t paths;  // paths drawn afterwards
        std::function<void(const std::vector<void*>&)> make;
    };
    const Change changes[] = {
        {"ten paths removed", 3990,
         [&](const std::vector<void*>& paths) {
             for (int i = 1200; i < 1210; ++i) {
                 void* path = paths[i];
                 EXPECT_EQ(deleteArt(&path), 0u);
             }
         }},
        {"a path added, holding a copy of an early circle", 4001,
         [&](const std::vector<void*>& paths) {
             void* added = nullptr;
             EXPECT_EQ(vif_->createArt(4, 2, paths[1500], &added), 0u);
             unsigned char flags = 0;
             EXPECT_EQ(getFlags(paths[12], &flags), 0u);
             EXPECT_EQ(setFlags(added, flags), 0u);
             void* copy = nullptr;
             EXPECT_EQ(copyPath(firstChild(paths[12]), 5, added, &copy), 0u);
         }},
        {"a line component put before an arc", 4000,
         [&](const std::vector<void*>& paths) {
             const VKPOINT a{30, 40}, b{31, 41};
             vif_->AddBezier(1, firstChild(paths[2000]), {{a, a, a, {}}, {b, b, b, {}}});
         }},
        {"a circle replaced by the circle of another path", 4000,
         [&](const std::vector<void*>& paths) {
             void* circle = firstChild(paths[2500]);
             EXPECT_EQ(deleteArt(&circle), 0u);
             void* copy = nullptr;
             EXPECT_EQ(copyPath(firstChild(paths[2504]), 5, paths[2500], &copy), 0u);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        host_->NewDocument();
        int styled = 0;
        host_->BeforeOperation("SetPathStyle", [&] {
            if (++styled != 1000) return;
            const std::vector<void*> paths = vif_->Paths();
            ASSERT_EQ(paths.size(), 4000u);
            change.make(paths);
        });
        EXPECT_EQ(ImportMirrored(file).size(), change.paths);
    }
}

// Arcs of ten turns each, and one pen-down run of 3 000 arcs (one component far larger than what is converted
// ahead at a time): every piece arrives as the conversion gives it.
TEST_F(ImportTest, ArcsOfManyTurnsAndLongRunsOfArcsArriveWhole) {
    std::string plot = "IN;";
    for (int i = 0; i < 700; ++i)
        plot += "PU" + std::to_string(2000 + i * 40) + ",2000;PD;AA" + std::to_string(2000 + i * 40) + ",2300,3600;PU;";
    plot += "PU20000,20000;PD;";
    for (int i = 0; i < 3000; ++i) plot += "AA20000," + std::to_string(20100 + i % 50) + "," + std::to_string(-10 - i % 7) + ";";
    plot += "PU;";
    const std::string file = dir_.Write("turns.plt", plot);
    const auto expected = ImportMirrored(file);
    ASSERT_EQ(expected.size(), 701u);
    EXPECT_GT(expected[0].segments.size(), 60u);
    EXPECT_GE(expected[700].segments.size(), 6000u);
}

// A path beyond the canvas late in such a drawing still undoes every path drawn before it.
TEST_F(ImportTest, ManyArcsFailWholeOnAPathBeyondTheCanvas) {
    const std::string file = dir_.Write("arcs.plt", ManyArcs(4000) + "PU39000,39000;CI200;");
    host_->CurrentDocument()->canvas.right = H(960.0);
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    ASSERT_EQ(host_->Alerts().size(), 1u);
    EXPECT_EQ(host_->Alerts()[0].rfind("Unable to read data", 0), 0u);
    EXPECT_TRUE(LayerArt().empty());
}

TEST_F(ImportTest, InteractiveGermanRunOffersCommaFormsAndCentresTheGroup) {
    SetLocales("de_DE", "de_DE");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    EXPECT_EQ(ImportInteractively(file, vkhost::ScriptedDialogs::ChooseEntryAndPress(kStepSizeCombo, 2, kOk)), 0);
    EXPECT_TRUE(host_->Alerts().empty());

    ASSERT_EQ(host_->OpenFileRequests().size(), 1u);
    EXPECT_EQ(host_->OpenFileRequests()[0].title, vktest::InCodePage("Import-Plot-Datei auswählen", 1252));
    EXPECT_FALSE(host_->OpenFileRequests()[0].hadFilter);
    EXPECT_FALSE(host_->OpenFileRequests()[0].hadInitialPath);
    ASSERT_EQ(dialogs_->ShownDialogs().size(), 1u);
    const auto& shown = dialogs_->ShownDialogs()[0];
    EXPECT_EQ(shown.comboEntries.at(kStepSizeCombo), (std::vector<std::string>{"0,01", "0,025", "0,05", "0,1"}));
    EXPECT_EQ(shown.comboSelections.at(kStepSizeCombo), 1);
    EXPECT_EQ(shown.controlTexts.at(kStepSizeCombo), "0,025");

    EXPECT_EQ(host_->RealPreference(kPrefix, "StepSize"), 0.05);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);

    // At 0.05 mm the triangle spans 20 mm. The group is moved so that its centre lies at the view's centre,
    // the offset computed in single precision from the bounds before the move.
    ASSERT_EQ(LayerArt().size(), 1u);
    const Art& group = *LayerArt()[0];
    const auto expected = vif_->Expected();
    ASSERT_EQ(expected.size(), 1u);
    const double twenty = H(20.0);
    ExpectPoint(expected[0].segments[2].p, {twenty, twenty}, "far corner before the move");
    const HostPoint centre = host_->CurrentDocument()->views[0]->centre;
    const float cx = Single(Single(0.0 + twenty) * 0.5f);  // (left + right) * 0.5
    const float cy = Single(Single(twenty + 0.0) * 0.5f);  // (top + bottom) * 0.5
    const double dx = Single(centre.h - cx);
    const double dy = Single(centre.v - cy);
    ExpectGroupMirrorsVif(group, expected, dx, dy);
    const auto bounds = group.Bounds();
    ASSERT_TRUE(bounds);
    EXPECT_FLOAT_EQ(static_cast<float>((bounds->left + bounds->right) / 2), static_cast<float>(centre.h));
    EXPECT_FLOAT_EQ(static_cast<float>((bounds->top + bounds->bottom) / 2), static_cast<float>(centre.v));
}

TEST_F(ImportTest, StepSizeIsReadWithTheLanguagesDecimalSeparator) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    struct Case {
        const char* formats;    // decides the decimal separator
        const char* interface;  // decides the written form of the entries
        vkhost::ScriptedDialogs::Script script;
        double stepSize;
    };
    using D = vkhost::ScriptedDialogs;
    const Case cases[] = {
        {"de_DE", "de_DE", D::Press(kCancel), 0.025},  // Escape takes what the field shows
        {"de_DE", "de_DE", D::Press(kOk), 0.025},
        {"de_DE", "de_DE", D::TypeAndPress(kStepSizeCombo, u"abc", kOk), 0.0},
        {"de_DE", "de_DE", D::TypeAndPress(kStepSizeCombo, u"0.05", kOk), 0.0},  // '.' is no separator there
        {"fr_FR", "fr_FR", D::TypeAndPress(kStepSizeCombo, u" 1,5e-2mm", kOk), 0.015},
        {"en_US", "en_US", D::TypeAndPress(kStepSizeCombo, u"0,05", kOk), 0.0},
        {"en_US", "en_US", D::TypeAndPress(kStepSizeCombo, u"0.05", kCancel), 0.05},
        {"en_GB", "en_GB", D::TypeAndPress(kStepSizeCombo, u"0.05", kOk), 0.05},  // unknown names read as English
        {"ja_JP", "ja_JP", D::ChooseEntryAndPress(kStepSizeCombo, 3, kOk), 0.1},
        // A host whose formats and interface disagree: the English "0.025" read with a decimal comma.
        {"de_DE", "en_US", D::Press(kOk), 0.0},
        // Only 19 characters are read: "0." and 17 zeros, without the final 1.
        {"en_US", "en_US", D::TypeAndPress(kStepSizeCombo, u"0.000000000000000001", kOk), 0.0},
        {"en_US", "en_US", D::TypeAndPress(kStepSizeCombo, u"0.00000000000000001", kOk), 1e-17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formats) + "/" + c.interface);
        SetLocales(c.formats, c.interface);
        EXPECT_EQ(ImportInteractively(file, c.script), 0);
        EXPECT_DOUBLE_EQ(host_->RealPreference(kPrefix, "StepSize").value_or(-1), c.stepSize);
    }
}

TEST_F(ImportTest, CancelledOpenFileDialogChangesNothing) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    host_->QueueOpenFileAnswer(std::nullopt);
    EXPECT_EQ(host_->SendMenu("Sorvane Import Plot File"), 0);
    EXPECT_EQ(host_->OpenFileRequests().size(), 1u);
    EXPECT_TRUE(dialogs_->ShownDialogs().empty());
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_TRUE(LayerArt().empty());
    EXPECT_FALSE(host_->RealPreference(kPrefix, "StepSize"));
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
    EXPECT_EQ(host_->OutstandingObjects(), 0u);
}

TEST_F(ImportTest, EachImportCreatesAGroupAndAVifDocument) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    short first = -1, second = -1;
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    vif_->activeDocument(&first);
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    vif_->activeDocument(&second);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(LayerArt().size(), 2u);
}

// On request the VIF document goes as soon as it is drawn; the drawing stays. Without the request it stays in
// the store (above).
TEST_F(ImportTest, VifDocumentIsFreedOnceDrawnOnlyWhenAskedFor) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    short kept = -1, after = -1;
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    vif_->activeDocument(&kept);
    ASSERT_GE(kept, 0);
    host_->SetBooleanPreference(kPrefix, "DeliveryFreeDocument", true);
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    vif_->activeDocument(&after);
    EXPECT_EQ(after, kept);  // the new document is gone, the earlier one is active again
    ASSERT_EQ(LayerArt().size(), 2u);
    EXPECT_EQ(LayerArt()[1]->Children().size(), 1u);
}

TEST_F(ImportTest, AnchorOnTheCanvasEdgeUndoesEverything) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    // The anchor at 10 mm lands exactly on the right edge: the comparison is strict.
    host_->CurrentDocument()->canvas.right = H(10.0);
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    ASSERT_EQ(host_->Alerts().size(), 1u);
    EXPECT_EQ(host_->Alerts()[0], "Unable to read data, because they are beyond the maximum image dimensions "
                                  "permitted by Adobe Illustrator.");
    EXPECT_TRUE(LayerArt().empty());  // the group went with the undo

    // Just beyond it, the same file imports.
    host_->CurrentDocument()->canvas.right = std::nextafter(H(10.0), 1e9);
    host_->ClearAlerts();
    EXPECT_EQ(ImportQuietly(file, 0.025), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_EQ(LayerArt().size(), 1u);
}

TEST_F(ImportTest, CoordinatesBeyondSinglePrecisionAreOffTheCanvas) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    EXPECT_EQ(ImportQuietly(file, 1e300), 0);
    ASSERT_EQ(host_->Alerts().size(), 1u);
    EXPECT_EQ(host_->Alerts()[0].rfind("Unable to read data", 0), 0u);
    EXPECT_TRUE(LayerArt().empty());
}

TEST_F(ImportTest, FailuresBeforeDrawing) {
    const std::string triangle = dir_.Write("triangle.plt", kTriangle);
    const std::string empty = dir_.Write("empty.plt", "");
    struct Case {
        const char* what;
        std::function<void(vkhost::Host&)> arrange;
        std::string path;
        const char* message;
        std::size_t groupsLeft;
    };
    const Case cases[] = {
        {"no document", [](vkhost::Host& h) { h.CloseDocument(); }, triangle,
         "Document does not exist. Create the document before run.", 0},
        {"locked layer", [](vkhost::Host& h) { h.CurrentDocument()->currentLayer->editable = false; }, triangle,
         "Unable to edit the selected layer.", 0},
        {"hidden layer", [](vkhost::Host& h) { h.CurrentDocument()->currentLayer->visible = false; }, triangle,
         "Unable to edit the selected layer.", 0},
        {"empty file", [](vkhost::Host&) {}, empty, "Unable to read the plot file correctly.", 1},
        {"missing file", [](vkhost::Host&) {}, dir_.Path() + "/none.plt", "Unable to read the plot file correctly.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->NewDocument();
        host_->ClearAlerts();
        c.arrange(*host_);
        EXPECT_EQ(ImportQuietly(c.path, 0.025), 0);
        EXPECT_EQ(host_->Alerts(), std::vector<std::string>{c.message});
        if (host_->CurrentDocument() != nullptr) {
            ASSERT_EQ(LayerArt().size(), c.groupsLeft);
            if (c.groupsLeft != 0) {
                EXPECT_TRUE(LayerArt()[0]->Children().empty());
            }
        }
    }
}

TEST_F(ImportTest, HideDialogWithoutDeliveryPathCannotReadAFile) {
    host_->SetBooleanPreference(kPrefix, "HideDialog", true);
    EXPECT_EQ(host_->SendMenu("Sorvane Import Plot File"), 0);
    EXPECT_EQ(host_->Alerts(), std::vector<std::string>{"Unable to read the plot file correctly."});
    // A path longer than the 300-byte buffer is not cut short into another file's name either.
    host_->ClearAlerts();
    host_->SetStringPreference(kPrefix, "DeliveryFilePath", dir_.Path() + "/" + std::string(400, 'x'));
    EXPECT_EQ(host_->SendMenu("Sorvane Import Plot File"), 0);
    EXPECT_EQ(host_->Alerts(), std::vector<std::string>{"Unable to read the plot file correctly."});
}

TEST_F(ImportTest, FailedCentringKeepsWhatWasDrawn) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    host_->CurrentDocument()->views.clear();
    EXPECT_EQ(ImportInteractively(file, vkhost::ScriptedDialogs::Press(kOk)), 0);
    EXPECT_EQ(host_->Alerts(), std::vector<std::string>{"The error occurred."});
    ASSERT_EQ(LayerArt().size(), 1u);
    ExpectGroupMirrorsVif(*LayerArt()[0], vif_->Expected());
}

TEST_F(ImportTest, FailingHostCalls) {
    const std::string triangle = dir_.Write("triangle.plt", kTriangle);
    const std::string curves = dir_.Write("curves.plt", kCurves);
    const std::string circle = dir_.Write("circle.plt", "IN;PU2000,2000;CI400;");  // no line component
    const std::string unreadable = dir_.Path() + "/none.plt";  // for a message to be shown
    constexpr int kBadParameter = vkhost::FourChar("PARM");
    constexpr int kFailure = vkhost::FourChar("X!Fl");
    struct Case {
        const char* operation;
        bool interactive;
        const std::string& file;
        int answer;             // what the host is answered
        const char* message;    // the alert shown; null for none
        std::size_t groupsLeft;
        std::size_t pathsLeft;  // in the first group
    };
    const Case cases[] = {
        // In the runner before drawing: the group cannot be made.
        {"NewArt", false, triangle, 0, "The error occurred.", 0, 0},
        // While drawing: every change of the command is undone, the group with it.
        {"GetMaxCanvasBounds", false, triangle, 0, "The error occurred.", 0, 0},
        {"SetPathSegment", false, triangle, 0, "The error occurred.", 0, 0},
        {"SetPathSegments", false, triangle, 0, "The error occurred.", 0, 0},
        {"SetPathAnchors", false, triangle, 0, "The error occurred.", 0, 0},
        {"SetPathAnchors", false, curves, 0, "The error occurred.", 0, 0},
        {"SetPathSegments", false, circle, 0, "The error occurred.", 0, 0},
        {"SetPathAnchors", false, circle, 0, nullptr, 1, 1},  // an arc alone goes as segments
        {"SetPathStyle", false, triangle, 0, "The error occurred.", 0, 0},
        {"SetPathClosed", false, triangle, 0, "The error occurred.", 0, 0},
        // In the centring: what was drawn stays.
        {"GetArtBounds", true, triangle, 0, "The error occurred.", 1, 1},
        // The host's string and file path objects have no message: the host is answered with 'PARM'.
        {"GetFullPath", true, triangle, kBadParameter, nullptr, 0, 0},
        {"NewFromPlatform", false, unreadable, kBadParameter, nullptr, 1, 0},
        {"Alert", false, unreadable, kBadParameter, nullptr, 1, 0},
    };
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        host_->NewDocument();
        host_->ClearAlerts();
        host_->FailOperation(c.operation, kFailure);
        const int answer = c.interactive ? ImportInteractively(c.file, vkhost::ScriptedDialogs::Press(kOk))
                                         : ImportQuietly(c.file, 0.025);
        host_->ClearFailures();
        EXPECT_EQ(answer, c.answer);
        if (c.message != nullptr) {
            EXPECT_EQ(host_->Alerts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(host_->Alerts().empty());
        }
        ASSERT_EQ(LayerArt().size(), c.groupsLeft);
        if (c.groupsLeft != 0) {
            EXPECT_EQ(LayerArt()[0]->Children().size(), c.pathsLeft);
        }
        EXPECT_EQ(host_->OutstandingObjects(), 0u);
        EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), locale);
    }
}

// ---- the texts in every language ----

struct LanguageTexts {
    const char* locale;
    int codePage;
    const char* menuItem;
    const char* openFileTitle;
    const char* stepSizeTitle;
    const char* ok;
    const char* prompt;
    bool decimalComma;
    const char* messages[6];
};

const LanguageTexts kLanguages[] = {
    {"en_US", 1252, "Import Plot File...", "Select Import Plot File", "Step size ", "OK", "Select the step size.",
     false,
     {"Document does not exist. Create the document before run.", "Unable to edit the selected layer.",
      "Unable to read the plot file correctly.", "No valid path", "The error occurred.",
      "Unable to read data, because they are beyond the maximum image dimensions permitted by Adobe Illustrator."}},
    {"fr_FR", 1252, "Importer fichier d'impression...", "Sélectionner le fichier d'impression d'importation",
     "Taille de pas", "OK", "Sélectionner la taille de pas.", true,
     {"Le document n'existe pas. Créez le document d'abord.", "Impossible d'éditer la couche sélectionnée.",
      "Impossible de lire le fichier d'impression correctement.", "Pas de chemin valide.",
      "Une erreur s'est produite.",
      "Impossible de lire les données, les dimensions de l'image excèdent les capacités d'Adobe Illustrator."}},
    {"de_DE", 1252, "Plot-Datei importieren...", "Import-Plot-Datei auswählen", "Schrittgröße", "OK",
     "Wählen Sie die Schrittgröße aus.", true,
     {"Dokument nicht vorhanden. Legen Sie vor der Ausführung ein Dokument an.",
      "Die ausgewählte Ebene kann nicht bearbeitet werden.", "Die Plot-Datei kann nicht ordnungsgemäß gelesen werden.",
      "Ungültiger Pfad", "Ein Fehler ist aufgetreten.",
      "Daten können nicht gelesen werden, da die von Adobe Illustrator zugelassene max. Bildgrösse überschritten "
      "wurde."}},
    {"it_IT", 1252, "Importare il file del tracciato...", "Selezionare Importa file del tracciato",
     "Spessore taglio", "OK", "Seleziona lo spessore taglio.", true,
     {"Il documento non esiste. Crearne uno prima di procedere.", "Impossibile modificare il livello selezionato.",
      "Impossibile leggere correttamente il file del tracciato.", "Percorso non valido", "Si è verificato un errore.",
      "Impossibile leggere i dati, perché le dimensioni delle immagini sono superiori a quelle massime consentite da "
      "Adobe Illustrator."}},
    {"es_ES", 1252, "Importar archivo de ploteo...", "Seleccionar Importar archivo de ploteo", "Tamaño de paso.",
     "Aceptar", "Seleccionar el tamaño de paso.", true,
     {"El documento no existe. Crea el documento antes de ejecutar la función.",
      "Imposible editar la capa seleccionada.", "Imposible leer correctamente el archivo de ploteo.",
      "Trazo no válido", "Ha ocurrido un error.",
      "Imposible leer datos; estos se encuentran fuera de las dimensiones de imagen máximas permitidas por Adobe "
      "Illustrator."}},
    {"ru_RU", 1251, "Импортировать файл построения...", "Выбрать файл построения вывода", "Размер шага", "OK",
     "Выберите размер шага.", true,
     {"Документ не существует. Перед выполнением создайте документ.", "Не удаётся изменить выбранный слой.",
      "Не удаётся правильно прочитать файл построения.", "Нет действительного контура", "Произошла ошибка.",
      "Не удаётся прочитать данные, так как они выходят за пределы максимальных размеров изображения, допустимых в "
      "Adobe Illustrator."}},
    {"ja_JP", 932, "プロットファイルを読み込み...", "読み込むプロットファイルの選択", "ステップサイズの選択", "OK",
     "ステップサイズを選択してください。", false,
     {"ドキュメントがありません。ドキュメント作成後実行してください。", "選択しているレイヤーは編集できません。",
      "プロットファイルを正常に読み込めませんでした。", "有効なパスがありません。", "エラーが発生しました。",
      "データがAdobe Illustratorの最大範囲を超えているため読み込みができません。"}},
};

TEST_F(ImportTest, MessagesInEveryLanguage) {
    const std::string triangle = dir_.Write("triangle.plt", kTriangle);
    const std::string empty = dir_.Write("empty.plt", "");
    for (const LanguageTexts& lang : kLanguages) {
        SCOPED_TRACE(lang.locale);
        SetLocales("en_US", lang.locale);
        auto expectAlert = [&](int number) {
            ASSERT_EQ(host_->Alerts().size(), 1u) << "message " << number;
            EXPECT_EQ(host_->Alerts()[0], vktest::InCodePage(lang.messages[number - 1], lang.codePage))
                << "message " << number;
            host_->ClearAlerts();
        };
        host_->CloseDocument();
        ImportQuietly(triangle, 0.025);
        expectAlert(1);
        host_->NewDocument().currentLayer->editable = false;
        ImportQuietly(triangle, 0.025);
        expectAlert(2);
        host_->NewDocument();
        ImportQuietly(empty, 0.025);
        expectAlert(3);
        host_->CurrentDocument()->views.clear();
        ImportInteractively(triangle, vkhost::ScriptedDialogs::Press(kOk));
        expectAlert(5);
        host_->NewDocument().canvas.right = H(5.0);
        ImportQuietly(triangle, 0.025);
        expectAlert(6);
    }
}

// The words that once carried typing slips, as the bytes of their language's code page, independent of the
// conversion the build and the tests above share: German and Italian in 1252, Russian in 1251.
TEST_F(ImportTest, MendedWordsReachTheUserInTheirCodePage) {
    struct Case {
        const char* locale;
        int message;
        const char* bytes;  // part of the alert
    };
    const Case cases[] = {
        {"de_DE", 3, "ordnungsgem\xE4\xDF gelesen"},
        {"de_DE", 6, "Daten k\xF6nnen nicht gelesen"},
        {"it_IT", 6, "i dati, perch\xE9 le"},
        {"ru_RU", 2, "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xE8\xE7"},  // Не удаётся из(менить)
        {"ru_RU", 3, "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xEF\xF0"},  // Не удаётся пр(авильно)
        {"ru_RU", 6, "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC"},  // ... прочитать
    };
    const std::string triangle = dir_.Write("triangle.plt", kTriangle);
    const std::string empty = dir_.Write("empty.plt", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " message " + std::to_string(c.message));
        SetLocales("en_US", c.locale);
        if (c.message == 2) {
            host_->NewDocument().currentLayer->editable = false;
            ImportQuietly(triangle, 0.025);
        } else if (c.message == 3) {
            host_->NewDocument();
            ImportQuietly(empty, 0.025);
        } else {
            host_->NewDocument().canvas.right = H(5.0);
            ImportQuietly(triangle, 0.025);
        }
        ASSERT_EQ(host_->Alerts().size(), 1u);
        EXPECT_NE(host_->Alerts()[0].find(c.bytes), std::string::npos) << host_->Alerts()[0];
        host_->ClearAlerts();
    }
}

TEST_F(ImportTest, StepSizeDialogInEveryLanguage) {
    const std::string file = dir_.Write("triangle.plt", kTriangle);
    for (const LanguageTexts& lang : kLanguages) {
        SCOPED_TRACE(lang.locale);
        SetLocales(lang.locale, lang.locale);
        const std::size_t shownBefore = dialogs_->ShownDialogs().size();
        const std::size_t requestsBefore = host_->OpenFileRequests().size();
        EXPECT_EQ(ImportInteractively(file, vkhost::ScriptedDialogs::Press(kCancel)), 0);
        ASSERT_EQ(host_->OpenFileRequests().size(), requestsBefore + 1);
        EXPECT_EQ(host_->OpenFileRequests().back().title, vktest::InCodePage(lang.openFileTitle, lang.codePage));
        ASSERT_EQ(dialogs_->ShownDialogs().size(), shownBefore + 1);
        const auto& shown = dialogs_->ShownDialogs().back();
        EXPECT_EQ(shown.title, vktest::InCodePage(lang.stepSizeTitle, lang.codePage));
        EXPECT_EQ(shown.controlTexts.at(kPrompt), vktest::InCodePage(lang.prompt, lang.codePage));
        EXPECT_EQ(shown.controlTexts.at(kOk), vktest::InCodePage(lang.ok, lang.codePage));
        const std::vector<std::string> entries =
            lang.decimalComma ? std::vector<std::string>{"0,01", "0,025", "0,05", "0,1"}
                              : std::vector<std::string>{"0.01", "0.025", "0.05", "0.1"};
        EXPECT_EQ(shown.comboEntries.at(kStepSizeCombo), entries);
        EXPECT_EQ(shown.comboSelections.at(kStepSizeCombo), 1);
        EXPECT_DOUBLE_EQ(host_->RealPreference(kPrefix, "StepSize").value_or(-1), 0.025);
        EXPECT_TRUE(host_->Alerts().empty());
    }
}

TEST(ModuleLanguages, MenuItemTextInEveryLanguage) {
    for (const LanguageTexts& lang : kLanguages) {
        SCOPED_TRACE(lang.locale);
        vkhost::Host host;
        host.SetLocaleName(vkhost::kLocaleInterface, lang.locale);
        vkhost::PluginEntry& plugin = host.LoadPlugin(vktest::ModulePath());
        ASSERT_EQ(host.Startup(plugin), 0);
        vkhost::MenuItem* item = host.FindMenuItem("Sorvane Import Plot File");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, vktest::InCodePage(lang.menuItem, lang.codePage));
        host.Shutdown(plugin);
        host.Unload(plugin);
    }
}

}  // namespace
