// The stand-in host's own behaviour that the module's results rest on: tight bounds of path geometry,
// placement of new art, and the undo of a command's changes through the suites.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"
#include "host/HostModel.h"

namespace {

using vkhost::Art;
using vkhost::HostPoint;
using vkhost::HostRect;
using vkhost::PathSegment;

PathSegment Corner(double h, double v) { return {{h, v}, {h, v}, {h, v}, true}; }

// The suite of that name and version from `host`; null, and the test failed, when the host refuses it.
template <class Suite>
const Suite* Acquired(vkhost::Host& host, const char* name, std::int32_t version) {
    const Suite* suite = nullptr;
    const vkhost::HostErr err = host.AcquireSuite(name, version, reinterpret_cast<const void**>(&suite));
    EXPECT_EQ(err, 0) << name;
    return err == 0 ? suite : nullptr;
}

void ExpectRect(const HostRect& got, const HostRect& want) {
    EXPECT_DOUBLE_EQ(got.left, want.left);
    EXPECT_DOUBLE_EQ(got.top, want.top);
    EXPECT_DOUBLE_EQ(got.right, want.right);
    EXPECT_DOUBLE_EQ(got.bottom, want.bottom);
}

TEST(HostModel, BoundsFollowTheCurvesNotTheirDirectionPoints) {
    struct Case {
        const char* what;
        std::vector<PathSegment> segments;
        bool closed;
        HostRect bounds;
    };
    const Case cases[] = {
        {"single anchor", {Corner(3, 4)}, false, {3, 4, 3, 4}},
        {"polyline", {Corner(0, 0), Corner(10, 0), Corner(10, 5)}, false, {0, 5, 10, 0}},
        // From (0,0) out (0,10) to in (10,10) at (10,0): x(t) is monotone, y(t) = 30 t (1-t) peaks at t = 1/2
        // with 30/4 = 7.5, well inside the direction points' 10.
        {"arch", {{{0, 0}, {0, 0}, {0, 10}, true}, {{10, 0}, {10, 10}, {10, 0}, true}}, false, {0, 7.5, 10, 0}},
        // Closed: the closing curve from (10,0) out (10,-10) back to (0,0) in (0,-10) dips to -7.5.
        {"closed arch",
         {{{0, 0}, {0, -10}, {0, 10}, true}, {{10, 0}, {10, 10}, {10, -10}, true}},
         true,
         {0, 7.5, 10, -7.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Art path(vkhost::kArtPath);
        path.segments = c.segments;
        path.closed = c.closed;
        auto bounds = path.Bounds();
        ASSERT_TRUE(bounds);
        ExpectRect(*bounds, c.bounds);
    }
    Art empty(vkhost::kArtGroup);
    EXPECT_FALSE(empty.Bounds());
}

TEST(HostModel, PlacementsAndGroupBounds) {
    vkhost::Layer layer("L");
    Art& root = layer.Group();
    Art* a = root.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    Art* b = root.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    Art* c = root.Place(std::make_unique<Art>(vkhost::kArtGroup), vkhost::kPlaceLastChild);
    Art* d = a->Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceBefore);
    ASSERT_EQ(root.Children().size(), 4u);
    EXPECT_EQ(root.FirstChild(), b);
    EXPECT_EQ(b->NextSibling(), d);
    EXPECT_EQ(d->NextSibling(), a);
    EXPECT_EQ(a->NextSibling(), c);
    EXPECT_EQ(c->NextSibling(), nullptr);
    EXPECT_EQ(a->Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild), nullptr);
    EXPECT_EQ(root.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceAfter), nullptr);
    a->segments = {Corner(-1, 2)};
    b->segments = {Corner(5, -3)};
    auto bounds = root.Bounds();
    ASSERT_TRUE(bounds);
    ExpectRect(*bounds, {-1, 2, 5, -3});
}

TEST(HostModel, UndoRevertsEveryChangeOfTheCommand) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    const auto* path = Acquired<vkhost::PathSuite>(host, "AI Path Suite", 11);
    const auto* transform = Acquired<vkhost::TransformArtSuite>(host, "AI Transform Art Suite", 3);
    const auto* undo = Acquired<vkhost::UndoSuite>(host, "AI Undo Suite", 7);
    ASSERT_TRUE(art != nullptr && path != nullptr && transform != nullptr && undo != nullptr);
    EXPECT_EQ(host.AcquireSuite("AI Art Suite", 16, reinterpret_cast<const void**>(&art)),
              vkhost::kErrSuiteUnavailable);

    // Art made before the command stays; everything the command does goes.
    Art& layerArt = doc.currentLayer->Group();
    Art* kept = layerArt.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    kept->segments = {Corner(1, 1)};
    vkhost::ArtHandle group = nullptr, p = nullptr;
    ASSERT_EQ(art->NewArt(vkhost::kArtGroup, vkhost::kPlaceLastChild, &layerArt, &group), 0);
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, group, &p), 0);
    const PathSegment s = Corner(2, 3);
    ASSERT_EQ(path->SetPathSegment(p, 0, &s), 0);
    EXPECT_EQ(path->SetPathSegment(p, 2, &s), vkhost::kErrBadParameter);  // no gaps
    ASSERT_EQ(path->SetPathSegment(kept, 0, &s), 0);
    ASSERT_EQ(path->SetPathClosed(kept, true), 0);
    const vkhost::HostMatrix move = {1, 0, 0, 1, 10, 20};
    ASSERT_EQ(transform->TransformArt(&layerArt, &move, 1, vkhost::kTransformGeometry), 0);
    ExpectRect(*kept->Bounds(), {12, 23, 12, 23});
    // The two arts checked last, which the host remembers as live, go with the undo too.
    ASSERT_TRUE(Art::IsLive(group));
    ASSERT_TRUE(Art::IsLive(p));

    ASSERT_EQ(undo->UndoChanges(), 0);
    ASSERT_EQ(layerArt.Children().size(), 1u);
    EXPECT_EQ(layerArt.FirstChild(), kept);
    EXPECT_FALSE(kept->closed);
    ExpectRect(*kept->Bounds(), {1, 1, 1, 1});
    EXPECT_FALSE(Art::IsLive(p));
    EXPECT_FALSE(Art::IsLive(group));

    doc.currentLayer->editable = false;
    EXPECT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &p), vkhost::kErrLocked);
}

// An importer stacks thousands of paths on top of one group and fails at the last one: the stacking order
// must hold through every way of reading it, and the undo must take out all of them and restore the art the
// command changed but did not make.
TEST(HostModel, ManyPathsPlacedOnTopKeepTheirOrderAndGoWithTheUndo) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    const auto* path = Acquired<vkhost::PathSuite>(host, "AI Path Suite", 11);
    const auto* transform = Acquired<vkhost::TransformArtSuite>(host, "AI Transform Art Suite", 3);
    ASSERT_TRUE(art != nullptr && path != nullptr && transform != nullptr);

    Art& layerArt = doc.currentLayer->Group();
    Art* kept = layerArt.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    kept->segments = {Corner(1, 1)};
    vkhost::ArtHandle group = nullptr;
    ASSERT_EQ(art->NewArt(vkhost::kArtGroup, vkhost::kPlaceLastChild, &layerArt, &group), 0);
    constexpr int kPaths = 1000;
    std::vector<Art*> made;  // in the order made: the last one is the topmost
    for (int i = 0; i < kPaths; ++i) {
        vkhost::ArtHandle p = nullptr;
        ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, group, &p), 0);
        const PathSegment s = Corner(i, -i);
        ASSERT_EQ(path->SetPathSegment(p, 0, &s), 0);
        made.push_back(p);
    }
    // A path placed just above the first one made lies between it and the second.
    vkhost::ArtHandle between = nullptr;
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceBefore, made[0], &between), 0);

    // The paths went into the group the command made: its one undo step takes them all.
    EXPECT_EQ(host.UndoDepth(), 1u);

    std::vector<Art*> walked;
    for (Art* a = group->FirstChild(); a != nullptr; a = a->NextSibling()) walked.push_back(a);
    std::vector<Art*> expected(made.rbegin(), made.rend() - 1);
    expected.push_back(between);
    expected.push_back(made[0]);
    EXPECT_EQ(walked, expected);
    ASSERT_EQ(group->Children().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(group->Children()[i].get(), expected[i]) << i;
    // Bounds of the paths made, corners (i, -i) for i = 0 .. kPaths - 1.
    ExpectRect(*group->Bounds(), {0, 0, kPaths - 1, -(kPaths - 1)});

    const vkhost::HostMatrix move = {1, 0, 0, 1, 10, 20};
    ASSERT_EQ(transform->TransformArt(&layerArt, &move, 1, vkhost::kTransformGeometry), 0);
    ExpectRect(*kept->Bounds(), {11, 21, 11, 21});
    ASSERT_EQ(path->SetPathClosed(made.back(), true), 0);  // the topmost path was checked last
    host.UndoCommand();

    ASSERT_EQ(layerArt.Children().size(), 1u);
    EXPECT_EQ(layerArt.FirstChild(), kept);
    ExpectRect(*kept->Bounds(), {1, 1, 1, 1});
    EXPECT_FALSE(Art::IsLive(group));
    EXPECT_FALSE(Art::IsLive(made.back()));
    EXPECT_FALSE(Art::IsLive(between));
    EXPECT_EQ(host.UndoDepth(), 0u);
}

// A run of bare anchors rounds each coordinate to float as a single segment does, at the ends of the float
// range too: FLT_MAX stays, anything beyond it (even by less than half a step) becomes the infinity of its sign.
TEST(HostModel, AnchorRunsRoundAsSingleSegmentsDo) {
    const double beyond = std::nextafter(static_cast<double>(FLT_MAX), 1e300);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.1, -0.0, 1e-50, 3.4e38, FLT_MAX, beyond, 1e300, nan};
    std::vector<HostPoint> anchors;
    for (double h : values) {
        for (double v : values) anchors.push_back({h, -v});
    }
    vkhost::PathSegments run;
    run.StoreCorners(0, anchors.data(), anchors.size());
    ASSERT_EQ(run.size(), anchors.size());
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const vkhost::PathSegments single{Corner(anchors[i].h, anchors[i].v)};
        const PathSegment a = run[i], b = single[0];
        for (const auto& [x, y] : {std::pair<double, double>{a.p.h, b.p.h}, {a.p.v, b.p.v}}) {
            if (std::isnan(y)) {
                EXPECT_TRUE(std::isnan(x)) << i;
            } else {
                EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << i << ": " << x << " against " << y;
            }
        }
    }
    EXPECT_EQ(run[5 * 8].p.h, std::numeric_limits<double>::infinity());
    EXPECT_EQ(run[4].p.v, -static_cast<double>(FLT_MAX));
}

// A segment's direction points round as anchors do, also where only they lie beyond the float range, and in
// a run whose earlier segments are corners.
TEST(HostModel, DirectionPointsRoundAsAnchorsDo) {
    const double beyond = std::nextafter(static_cast<double>(FLT_MAX), 1e300);
    const double values[] = {0.1, -0.0, 1e-50, 3.4e38, FLT_MAX, beyond, 1e300};
    std::vector<PathSegment> run{Corner(1, 2)};
    for (double v : values) run.push_back({{0.5, 0.25}, {v, -v}, {-v, 3}, true});
    const vkhost::PathSegments stored(run);
    ASSERT_EQ(stored.size(), run.size());
    ASSERT_NE(stored.Handles(), nullptr);
    EXPECT_EQ(stored[0].in.h, 1.0);
    for (std::size_t i = 1; i < run.size(); ++i) {
        const PathSegment in = vkhost::PathSegments{Corner(run[i].in.h, run[i].in.v)}[0];
        const PathSegment out = vkhost::PathSegments{Corner(run[i].out.h, run[i].out.v)}[0];
        const PathSegment got = stored[i];
        EXPECT_EQ(0, std::memcmp(&got.in, &in.p, sizeof in.p)) << i;
        EXPECT_EQ(0, std::memcmp(&got.out, &out.p, sizeof out.p)) << i;
        EXPECT_EQ(got.p.h, 0.5);
    }
    EXPECT_EQ(stored[6].in.h, std::numeric_limits<double>::infinity());
    EXPECT_EQ(stored[5].out.h, -static_cast<double>(FLT_MAX));
}

// Segments are kept in single precision, corners as bare anchors, direction points and smooth flags only
// once some segment needs them; every segment reads back as stored, rounded to float.
TEST(HostModel, SegmentsKeepSinglePrecisionAndAddDirectionPointsOnlyWhenNeeded) {
    vkhost::PathSegments segments{Corner(0.1, -2), Corner(1e300, -1e300)};
    EXPECT_EQ(segments.Handles(), nullptr);
    EXPECT_EQ(segments.Smooth(), nullptr);
    EXPECT_EQ(segments[0].p.h, static_cast<double>(0.1f));
    EXPECT_EQ(segments[0].in.h, static_cast<double>(0.1f));
    EXPECT_TRUE(segments[0].corner);
    EXPECT_EQ(segments[1].p.h, std::numeric_limits<double>::infinity());  // beyond the float range
    EXPECT_EQ(segments[1].p.v, -std::numeric_limits<double>::infinity());

    segments.Append({{5, 5}, {4, 5}, {6, 5}, true});
    ASSERT_NE(segments.Handles(), nullptr);
    EXPECT_EQ(segments.Smooth(), nullptr);
    EXPECT_EQ(segments[0].out.v, -2.0);  // the earlier corners keep their direction points on the anchor
    EXPECT_EQ(segments[2].in.h, 4.0);
    EXPECT_EQ(segments[2].out.h, 6.0);

    segments.Set(0, {{1, 1}, {1, 1}, {1, 1}, false});
    ASSERT_NE(segments.Smooth(), nullptr);
    EXPECT_FALSE(segments[0].corner);
    EXPECT_TRUE(segments[2].corner);

    const vkhost::PathSegments copy = segments;
    segments.Truncate(1);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[2].out.h, 6.0);
    EXPECT_FALSE(copy[0].corner);
    EXPECT_EQ(segments.size(), 1u);
}

// Storage that grows one segment at a time, in place and by moves, past the size where runs leave the
// segment blocks, keeps every segment; so do copies of it and paths made and dropped alongside.
TEST(HostModel, SegmentsGrowingOneByOneKeepEverySegment) {
    constexpr int kCount = 40000;  // 320 KB of anchors, 640 KB of direction points
    vkhost::PathSegments grown;
    std::vector<vkhost::PathSegments> others;
    for (int i = 0; i < kCount; ++i) {
        const double h = i, v = -i * 0.5;
        grown.Append(i % 7 == 3 ? PathSegment{{h, v}, {h - 1, v}, {h + 1, v}, true} : Corner(h, v));
        if (i % 1000 == 0) others.emplace_back(std::initializer_list<PathSegment>{Corner(i, i), Corner(-i, i)});
        if (i % 3000 == 0 && !others.empty()) others.erase(others.begin());
    }
    const vkhost::PathSegments copy = grown;
    for (const vkhost::PathSegments* segments : {static_cast<const vkhost::PathSegments*>(&grown), &copy}) {
        ASSERT_EQ(segments->size(), static_cast<std::size_t>(kCount));
        for (int i = 0; i < kCount; i += 97) {
            const PathSegment s = (*segments)[static_cast<std::size_t>(i)];
            ASSERT_EQ(s.p.h, i) << i;
            ASSERT_EQ(s.p.v, -i * 0.5) << i;
            ASSERT_EQ(s.in.h, i % 7 == 3 ? i - 1 : i) << i;
        }
    }
    for (const vkhost::PathSegments& other : others) {
        ASSERT_EQ(other.size(), 2u);
        EXPECT_EQ(other[0].p.h, other[0].p.v);
        EXPECT_EQ(other[1].p.h, -other[0].p.v);
    }
}

// The run store does what as many one-segment stores do; a refused run stores nothing; the undo of a run on
// art the command did not make restores what was there.
TEST(HostModel, RunOfSegmentsIsStoredAsOneCallAndUndoneAsOne) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    const auto* path = Acquired<vkhost::PathSuite>(host, "AI Path Suite", 11);
    ASSERT_TRUE(art != nullptr && path != nullptr);
    Art& layerArt = doc.currentLayer->Group();
    vkhost::ArtHandle one = nullptr, run = nullptr;
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &one), 0);
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &run), 0);
    const PathSegment segments[] = {Corner(1, 2), {{3, 4}, {2.5, 4}, {3.5, 4}, true}, Corner(1.0 / 3, 6)};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(path->SetPathSegment(one, i, &segments[i]), 0);
    ASSERT_EQ(path->SetPathSegments(run, 0, 3, segments), 0);
    ASSERT_EQ(run->segments.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run->segments[i].p.h, one->segments[i].p.h) << i;
        EXPECT_EQ(run->segments[i].in.h, one->segments[i].in.h) << i;
        EXPECT_EQ(run->segments[i].out.h, one->segments[i].out.h) << i;
    }
    // Replacing the last and appending one more in one run.
    ASSERT_EQ(path->SetPathSegments(run, 2, 2, segments), 0);
    ASSERT_EQ(run->segments.size(), 4u);
    EXPECT_EQ(run->segments[3].p.h, 3.0);

    struct Refused {
        const char* what;
        std::int32_t index, count;
        const PathSegment* from;
    };
    const Refused refused[] = {
        {"gap", 5, 1, segments},
        {"negative index", -1, 1, segments},
        {"negative count", 0, -1, segments},
        {"no segments", 0, 1, nullptr},
        {"beyond the largest index", 4, std::numeric_limits<std::int32_t>::max(), segments},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(path->SetPathSegments(run, r.index, r.count, r.from), vkhost::kErrBadParameter) << r.what;
        EXPECT_EQ(run->segments.size(), 4u) << r.what;
    }
    EXPECT_EQ(path->SetPathSegments(&layerArt, 0, 1, segments), vkhost::kErrBadParameter);  // not a path
    host.FailOperation("SetPathSegment", vkhost::FourChar("FAIL"));
    EXPECT_EQ(path->SetPathSegments(run, 0, 1, segments), vkhost::FourChar("FAIL"));
    host.ClearFailures();

    // A path made before the command: the run is journaled and undone.
    Art* kept = layerArt.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    kept->segments = {Corner(9, 9)};
    host.UndoCommand();  // takes out what NewArt made above, leaves `kept`
    ASSERT_EQ(path->SetPathSegments(kept, 0, 3, segments), 0);
    EXPECT_EQ(kept->segments.size(), 3u);
    host.UndoCommand();
    ASSERT_EQ(kept->segments.size(), 1u);
    EXPECT_EQ(kept->segments[0].p.h, 9.0);
}

// Anchors stored as corners are what the segment run with in = out = p and corner set stores, bit for bit:
// into an empty path, over and after segments that hold direction points of their own or a smooth mark,
// with values that round. Both calls refuse the same runs, fail under the same injected failures (a failure
// of either segment store fails the anchor store), and are undone alike.
TEST(HostModel, AnchorsAreStoredAsTheCornersTheSegmentRunWouldStore) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    const auto* path = Acquired<vkhost::PathSuite>(host, "AI Path Suite", 11);
    ASSERT_TRUE(art != nullptr && path != nullptr);
    Art& layerArt = doc.currentLayer->Group();
    auto newPath = [&] {
        vkhost::ArtHandle made = nullptr;
        EXPECT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &made), 0);
        return made;
    };
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto expectSame = [&](const Art& got, const Art& want) {
        ASSERT_EQ(got.segments.size(), want.segments.size());
        EXPECT_EQ(got.segments.Handles() == nullptr, want.segments.Handles() == nullptr);
        EXPECT_EQ(got.segments.Smooth() == nullptr, want.segments.Smooth() == nullptr);
        for (std::size_t i = 0; i < want.segments.size(); ++i) {
            const PathSegment g = got.segments[i], w = want.segments[i];
            for (auto [a, b] : {std::pair{g.p, w.p}, std::pair{g.in, w.in}, std::pair{g.out, w.out}})
                EXPECT_TRUE(sameBits(a.h, b.h) && sameBits(a.v, b.v)) << i;
            EXPECT_EQ(g.corner, w.corner) << i;
        }
    };
    const HostPoint anchors[] = {{1.0 / 3, -0.0}, {1e300, -2.5}, {std::nan(""), 7}};
    PathSegment corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = {anchors[i], anchors[i], anchors[i], true};
    const PathSegment curve = {{5, 5}, {4, 5}, {6, 5}, true}, smooth = {{8, 8}, {8, 8}, {8, 8}, false};
    struct Case {
        const char* what;
        std::vector<PathSegment> before;
        std::int32_t index;
    };
    const Case cases[] = {
        {"into an empty path", {}, 0},
        {"after corners", {Corner(1, 1), Corner(2, 2)}, 2},
        {"over a direction point and on", {Corner(1, 1), curve}, 1},
        {"after a smooth segment", {smooth}, 1},
        {"over both in the middle", {curve, smooth, Corner(3, 3), Corner(4, 4)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vkhost::ArtHandle viaSegments = newPath(), viaAnchors = newPath();
        const auto n = static_cast<std::int32_t>(c.before.size());
        if (n > 0) {
            ASSERT_EQ(path->SetPathSegments(viaSegments, 0, n, c.before.data()), 0);
            ASSERT_EQ(path->SetPathSegments(viaAnchors, 0, n, c.before.data()), 0);
        }
        ASSERT_EQ(path->SetPathSegments(viaSegments, c.index, 3, corners), 0);
        ASSERT_EQ(path->SetPathAnchors(viaAnchors, c.index, 3, anchors), 0);
        expectSame(*viaAnchors, *viaSegments);
    }

    vkhost::ArtHandle run = newPath();
    ASSERT_EQ(path->SetPathAnchors(run, 0, 3, anchors), 0);
    struct Refused {
        const char* what;
        std::int32_t index, count;
        bool given;
    };
    const Refused refused[] = {
        {"gap", 4, 1, true},
        {"negative index", -1, 1, true},
        {"negative count", 0, -1, true},
        {"no anchors", 0, 1, false},
        {"beyond the largest index", 3, std::numeric_limits<std::int32_t>::max(), true},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(path->SetPathAnchors(run, r.index, r.count, r.given ? anchors : nullptr), vkhost::kErrBadParameter)
            << r.what;
        EXPECT_EQ(path->SetPathSegments(run, r.index, r.count, r.given ? corners : nullptr), vkhost::kErrBadParameter)
            << r.what;
        EXPECT_EQ(run->segments.size(), 3u) << r.what;
    }
    EXPECT_EQ(path->SetPathAnchors(&layerArt, 0, 1, anchors), vkhost::kErrBadParameter);  // not a path
    EXPECT_EQ(path->SetPathAnchors(run, 3, 0, nullptr), 0);                            // an empty run
    for (const char* operation : {"SetPathSegment", "SetPathSegments", "SetPathAnchors"}) {
        SCOPED_TRACE(operation);
        host.FailOperation(operation, vkhost::FourChar("FAIL"));
        EXPECT_EQ(path->SetPathAnchors(run, 0, 1, anchors), vkhost::FourChar("FAIL"));
        const bool segmentRunFails = std::string(operation) != "SetPathAnchors";
        EXPECT_EQ(path->SetPathSegments(run, 0, 1, corners), segmentRunFails ? vkhost::FourChar("FAIL") : 0);
        host.ClearFailures();
    }

    // A path made before the command: the run is journaled and undone.
    Art* kept = layerArt.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    kept->segments = {curve};
    host.UndoCommand();
    ASSERT_EQ(path->SetPathAnchors(kept, 1, 3, anchors), 0);
    EXPECT_EQ(kept->segments.size(), 4u);
    host.UndoCommand();
    ASSERT_EQ(kept->segments.size(), 1u);
    EXPECT_EQ(kept->segments[0].in.h, 4.0);
}

// Paths given the same style one after another share one record; scaling one path's stroke leaves the others.
TEST(HostModel, PathsGivenTheSameStyleShareItUntilOneChanges) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    const auto* styles = Acquired<vkhost::PathStyleSuite>(host, "AI Path Style Suite", 13);
    const auto* transform = Acquired<vkhost::TransformArtSuite>(host, "AI Transform Art Suite", 3);
    ASSERT_TRUE(art != nullptr && styles != nullptr && transform != nullptr);
    Art& layerArt = doc.currentLayer->Group();
    vkhost::ArtHandle a = nullptr, b = nullptr, c = nullptr;
    for (vkhost::ArtHandle* p : {&a, &b, &c})
        ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, p), 0);
    EXPECT_TRUE(a->Style().strokePaint);  // a new path is stroked
    vkhost::PathStyle style{};
    style.strokePaint = true;
    style.stroke.width = 0.25;
    ASSERT_EQ(styles->SetPathStyle(a, &style), 0);
    ASSERT_EQ(styles->SetPathStyle(b, &style), 0);
    style.stroke.width = 2;
    ASSERT_EQ(styles->SetPathStyle(c, &style), 0);
    EXPECT_EQ(a->SharedStyle(), b->SharedStyle());
    EXPECT_NE(a->SharedStyle(), c->SharedStyle());
    EXPECT_EQ(c->Style().stroke.width, 2.0);

    const vkhost::HostMatrix still = {1, 0, 0, 1, 0, 0};
    ASSERT_EQ(transform->TransformArt(a, &still, 4, vkhost::kTransformStrokeWidth), 0);
    EXPECT_EQ(a->Style().stroke.width, 1.0);
    EXPECT_EQ(b->Style().stroke.width, 0.25);

    // The styles every art and every new path start with, and a style given to art made before the command,
    // which the undo takes back to the one it had.
    Art* before = layerArt.Place(std::make_unique<Art>(vkhost::kArtPath), vkhost::kPlaceFirstChild);
    const vkhost::PathStyle blank = before->Style();
    EXPECT_FALSE(blank.strokePaint);
    vkhost::ArtHandle d = nullptr, e = nullptr;
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &d), 0);
    ASSERT_EQ(art->NewArt(vkhost::kArtPath, vkhost::kPlaceFirstChild, &layerArt, &e), 0);
    EXPECT_TRUE(d->Style().strokePaint);
    EXPECT_EQ(d->SharedStyle(), e->SharedStyle());
    // Scaling a new path's stroke gives it a style of its own; the other keeps the one they shared.
    ASSERT_EQ(transform->TransformArt(d, &still, 3, vkhost::kTransformStrokeWidth), 0);
    EXPECT_NE(d->SharedStyle(), e->SharedStyle());
    EXPECT_TRUE(d->Style().strokePaint);
    EXPECT_TRUE(e->Style().strokePaint);
    const auto* undo = Acquired<vkhost::UndoSuite>(host, "AI Undo Suite", 7);
    ASSERT_TRUE(undo != nullptr);
    ASSERT_EQ(styles->SetPathStyle(before, &style), 0);
    EXPECT_EQ(before->Style().stroke.width, 2.0);
    ASSERT_EQ(undo->UndoChanges(), 0);
    EXPECT_TRUE(vkhost::SameStyle(before->Style(), blank));
}

}  // namespace

namespace {

// Names given through the Art suite: kept as copies, removed by an empty name, undone with the command for
// art the command did not make.
TEST(HostModel, ArtNamesAreCopiedAndUndone) {
    vkhost::Host host;
    vkhost::Document& doc = host.NewDocument();
    const auto* art = Acquired<vkhost::ArtSuite>(host, "AI Art Suite", 17);
    ASSERT_TRUE(art != nullptr);
    Art& layerArt = doc.currentLayer->Group();
    Art* kept = layerArt.Place(std::make_unique<Art>(vkhost::kArtGroup), vkhost::kPlaceFirstChild);
    EXPECT_EQ(kept->Name(), "");

    char name[] = "Pen 1";
    ASSERT_EQ(art->SetArtName(kept, name), 0);
    name[4] = '2';
    EXPECT_EQ(kept->Name(), "Pen 1");
    EXPECT_EQ(art->SetArtName(kept, nullptr), vkhost::kErrBadParameter);
    Art unlisted(vkhost::kArtGroup);
    EXPECT_EQ(art->SetArtName(&unlisted, "x"), vkhost::kErrBadParameter);
    host.UndoCommand();
    EXPECT_EQ(kept->Name(), "");

    // Steps undone in reverse: renamed, then the name removed, then both undone.
    ASSERT_EQ(art->SetArtName(kept, "Pen 3"), 0);
    ASSERT_EQ(art->SetArtName(kept, ""), 0);
    EXPECT_EQ(kept->Name(), "");
    ASSERT_EQ(art->SetArtName(kept, "Pen 4"), 0);
    host.UndoCommand();
    EXPECT_EQ(kept->Name(), "");
}

}  // namespace
