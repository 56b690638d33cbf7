// Fuzz target: the geometry library on decoded doubles. One input is a short sequence of operations, each a
// selector byte followed by its arguments; every array a conversion returns is checked for its promised kinds
// and released.
#include "FuzzInput.h"
#include "Targets.h"

#include <vk/Vk.h>

#include <cmath>
#include <vector>

namespace vkfuzz {
namespace {

constexpr int kMaxOperations = 8;
// Bezier points of one conversion or path: enough for several segments of every kind of piece.
constexpr int kMaxCurvePoints = 6;
// VkViSplineToPoints works on at most 199 points; a few beyond that probe its refusal.
constexpr int kMaxSplinePoints = 210;
constexpr int kSplineSamplesPerSegment = 21;

VKPOINT Point(FuzzInput& in) { return {in.Real(), in.Real()}; }

VKBEZIERPOINT BezierPoint(FuzzInput& in) {
    VKBEZIERPOINT p{};
    p.anchor = Point(in);
    // Most plotter data has handles on their anchors (straight segments); keep that common.
    if (in.Byte() & 1) {
        p.inHandle = p.outHandle = p.anchor;
    } else {
        p.inHandle = Point(in);
        p.outHandle = Point(in);
    }
    return p;
}

VKARCPOINT ArcPoint(FuzzInput& in) {
    VKARCPOINT a{};
    a.start = Point(in);
    a.end = Point(in);
    a.center = Point(in);
    a.sweep = in.Real();
    a.direction = (in.Byte() & 1) ? 1 : -1;
    return a;
}

VKVIFMATRIX Matrix(FuzzInput& in) {
    VKVIFMATRIX m{};
    if (in.Byte() & 1) {
        VkViSetMatrixIdentity(&m);
        return m;
    }
    const double v[6] = {in.Real(), in.Real(), in.Real(), in.Real(), in.Real(), in.Real()};
    VkViSetMatrix(&m, v[0], v[1], v[2], v[3], v[4], v[5]);
    return m;
}

std::vector<VKBEZIERPOINT> BezierPoints(FuzzInput& in, int most) {
    std::vector<VKBEZIERPOINT> points(in.Below(static_cast<unsigned>(most) + 1));
    for (VKBEZIERPOINT& p : points) p = BezierPoint(in);
    return points;
}

// Releases a returned array after checking its count and kinds. The caller makes the conversion call first:
// as arguments of one call, the conversion and the reads of its out-parameters would run in no fixed order.
void TakeCurveArray(unsigned long code, VKCURVEPOINT* out, int count, bool (*kindAllowed)(short)) {
    if (code != 0) return;
    Check(count >= 0, "a conversion returned a negative count");
    Check(count == 0 || out != nullptr, "a conversion returned no array for its points");
    for (int i = 0; i < count; ++i) Check(kindAllowed(out[i].kind), "a conversion returned a foreign record kind");
    VkViFreePoints(out);
}

void Matrices(FuzzInput& in) {
    VKVIFMATRIX m = Matrix(in), inverse{};
    const double a = in.Real(), b = in.Real();
    VkViConcatMatrixTranslate(&m, a, b);
    VkViConcatMatrixScale(&m, b, a);
    const double angle = in.Real();
    VkViConcatMatrixRotate(&m, angle);
    int identity = 0;
    VkViIsMatrixIdentity(&m, &identity);
    VKPOINT p = Point(in), q{};
    VkViMatrixCalcPoint(&m, &p, &q);
    VKRECT r{in.Real(), in.Real(), in.Real(), in.Real()};
    VKPOINT lt, lb, rt, rb;
    VkViMatrixCalcRect(&m, &r, &lt, &lb, &rt, &rb);
    VkViSetInvertMatrix(&m, &inverse);
    VKVIFMATRIX t{};
    VkViSetMatrixTranslate(&t, a, b);
    VkViSetMatrixScale(&t, a, b);
    VkViSetMatrixRotate(&t, in.Real());
}

void Measures(FuzzInput& in) {
    const VKPOINT p = Point(in), o = Point(in), q = Point(in);
    VkViPointEqual(&p, &q, in.Real());
    VkViPointLength(&p, &q);
    VkViCalcAngleOfThreePoints(&p, &o, &q);
    const VKARCPOINT arc = ArcPoint(in);
    VkViGetCenterAngle(&arc, &p, in.Byte() & 1);
    const double angle = in.Real(), limit = in.Real();
    const int insideFlag = in.Byte() & 1, clockwiseFlag = in.Byte() & 1;
    VkViIsBothSidesCutLine(angle, limit, insideFlag, clockwiseFlag);
}

void Beziers(FuzzInput& in) {
    VKBEZIERPOINT s = BezierPoint(in), e = BezierPoint(in), prev = BezierPoint(in), m{};
    double length = 0.0;
    VkViGetBezierLength(&s, &e, &length);
    Check(!(length < 0.0), "a Bezier length came out negative");
    VkViCalcAngleOfBezier(&s, &prev, &e);
    VkViDivideBezier(&s, &e, in.Real(), &m);
    VkViDivideBezierByLength(&s, &e, in.Real(), &m);
}

bool IsBezierKind(short k) { return k == 2; }
bool IsLineKind(short k) { return k == 0; }
bool IsArcOrLineKind(short k) { return k == 0 || k == 1; }
bool IsSplineOrLineKind(short k) { return k == 0 || k == 3; }

void Conversions(FuzzInput& in, unsigned which) {
    VKCURVEPOINT* out = nullptr;
    int count = -1;
    switch (which) {
        case 0: {
            const VKARCPOINT arc = ArcPoint(in);
            const unsigned long code = VkViArcToCurves(&arc, &out, &count);
            TakeCurveArray(code, out, count, IsBezierKind);
            break;
        }
        case 1: {
            const std::vector<VKBEZIERPOINT> pts = BezierPoints(in, kMaxCurvePoints);
            const double maxLength = in.Real(), tolerance = in.Real();
            const int mode = in.Byte() % 3;
            const unsigned long code = VkViCurvesToPoints(pts.data(), static_cast<int>(pts.size()), maxLength,
                                                          tolerance, &out, &count, mode);
            TakeCurveArray(code, out, count, IsLineKind);
            break;
        }
        case 2: {
            const std::vector<VKBEZIERPOINT> pts = BezierPoints(in, kMaxCurvePoints);
            const double maxLength = in.Real(), tolerance = in.Real(), scale = in.Real();
            const unsigned long code = VkViCurvesToArc(pts.data(), static_cast<int>(pts.size()), maxLength,
                                                       tolerance, &out, &count, scale);
            TakeCurveArray(code, out, count, IsArcOrLineKind);
            break;
        }
        case 3: {
            std::vector<VKBEZIERPOINT> pts = BezierPoints(in, kMaxCurvePoints);
            const double maxLength = in.Real(), tolerance = in.Real(), scale = in.Real();
            const unsigned long code = VkViCurvesToSpline(pts.data(), static_cast<int>(pts.size()), maxLength,
                                                          tolerance, &out, &count, scale);
            TakeCurveArray(code, out, count, IsSplineOrLineKind);
            break;
        }
        default: {
            // Index 0 is not read; the caller's output holds 21 samples per segment.
            const int n = static_cast<int>(in.Below(kMaxSplinePoints + 1));
            std::vector<VKPOINT> pts(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) pts[static_cast<std::size_t>(i)] = Point(in);
            const std::size_t capacity = static_cast<std::size_t>(kSplineSamplesPerSegment) * (n > 1 ? n - 1 : 1);
            std::vector<VKPOINT> samples(capacity + static_cast<std::size_t>(n));
            int outCount = -1;
            if (VkViSplineToPoints(pts.data(), n, samples.data(), &outCount) == 0)
                Check(outCount >= 0 && static_cast<std::size_t>(outCount) <= capacity,
                      "VkViSplineToPoints wrote more samples than the caller's array is promised to need");
            break;
        }
    }
}

// Coordinates of the paths that the containment tests compare. Their cost is the product of the two outlines'
// lengths in 2 mm pieces, so outlines of kilometres take hours: large finite values are folded into
// +-kPathRange (non-finite ones stay as they are) to keep each input within its time.
constexpr double kPathRange = 256.0;

double PathCoordinate(FuzzInput& in) {
    const double v = in.Real();
    return std::isfinite(v) ? std::fmod(v, kPathRange) : v;
}

VKBEZIERPOINT PathBezierPoint(FuzzInput& in) {
    VKBEZIERPOINT p{};
    p.anchor = {PathCoordinate(in), PathCoordinate(in)};
    if (in.Byte() & 1) {
        p.inHandle = p.outHandle = p.anchor;
    } else {
        p.inHandle = {PathCoordinate(in), PathCoordinate(in)};
        p.outHandle = {PathCoordinate(in), PathCoordinate(in)};
    }
    return p;
}

// The matrix of a compared path: its linear part folded into +-kPathScale, for the same reason.
constexpr double kPathScale = 4.0;

VKVIFMATRIX PathMatrix(FuzzInput& in) {
    VKVIFMATRIX m{};
    VkViSetMatrixIdentity(&m);
    if (in.Byte() & 1) return m;
    double linear[4];
    for (double& v : linear) {
        v = in.Real();
        if (std::isfinite(v)) v = std::fmod(v, kPathScale);
    }
    const double tx = PathCoordinate(in), ty = PathCoordinate(in);
    VkViSetMatrix(&m, linear[0], linear[1], linear[2], linear[3], tx, ty);
    return m;
}

// One path of the test document: a path with one Bezier component of decoded points.
struct TestPath {
    void* path = nullptr;
    void* component = nullptr;
};

bool MakePath(FuzzInput& in, void* layer, TestPath* made) {
    if (VkGiCreateArt(4, 5, layer, &made->path) != 0) return false;
    if (VkGiCreateArt(2, 5, made->path, &made->component) != 0) return false;
    const int n = static_cast<int>(in.Below(kMaxCurvePoints + 1));
    for (int i = 0; i < n; ++i) {
        VKBEZIERPOINT p = PathBezierPoint(in);
        if (VkGiSetBezierPoint(made->component, &p) != 0) return false;
    }
    VkGiSetPathClosed(made->path, in.Byte() & 1);
    if (in.Byte() & 1) {
        const VKVIFMATRIX m = PathMatrix(in);
        VkGiSetArtMatrix(made->path, &m);
    }
    if (in.Byte() & 1) VkGiSetPathStartSegment(made->path, static_cast<short>(in.Byte() % (kMaxCurvePoints + 2)));
    return true;
}

void PathTests(FuzzInput& in) {
    short doc = -1;
    void* layer = nullptr;
    TestPath a, b;
    if (VkGiCreateDocument(0, &doc) != 0 || VkGiCreateLayer(0, nullptr, &layer) != 0) return;
    if (!MakePath(in, layer, &a) || !MakePath(in, layer, &b)) return;

    const int orientation = VkViJudgePathClockwise(a.component);
    Check(orientation >= 0 && orientation <= 2, "VkViJudgePathClockwise left its three answers");
    VKPOINT p = Point(in);
    int inside = -1;
    VkViJudgeInsidePoint(a.path, &p, &inside);
    Check(inside == 0 || inside == 1, "VkViJudgeInsidePoint wrote neither 0 nor 1");
    inside = -1;
    VkViJudgeInsidePath(b.path, a.path, &inside);
    Check(inside == 0 || inside == 1, "VkViJudgeInsidePath wrote neither 0 nor 1");

    std::vector<VKPATHENTRY> entries{{a.path, in.Byte() & 1}, {b.path, 0}};
    VkViJudgeInsideOutsidePath(&entries, in.Byte() & 1);
    Check(entries.size() == 2, "VkViJudgeInsideOutsidePath changed the number of entries");

    VKBEZIERPOINT s{}, e{};
    const VKVIFMATRIX m = Matrix(in);
    long count = 0;
    VkGiGetPathSegmentCount(a.component, &count);
    if (count >= 2) {
        const int index = static_cast<int>(in.Below(static_cast<unsigned>(count - 1)));
        VkGiGetBezierPoint(a.component, index, &s);
        VkGiGetBezierPoint(a.component, index + 1, &e);
        VkViCreateJointSegment(a.component, index, &s, &e, &m, in.Real());
    }
    short start = -1;
    VkViOptimizeStartSegment(b.path, &m, static_cast<short>(in.Byte() % 7), &start);
}

}  // namespace

int RunGeometry(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    for (int op = 0; op < kMaxOperations && !in.Empty(); ++op) {
        const unsigned selector = in.Byte() % 9;
        switch (selector) {
            case 0: Matrices(in); break;
            case 1: Measures(in); break;
            case 2: Beziers(in); break;
            case 8: PathTests(in); break;
            default: Conversions(in, selector - 3); break;
        }
    }
    VkGiDeleteAllDocuments();
    return 0;
}

}  // namespace vkfuzz
