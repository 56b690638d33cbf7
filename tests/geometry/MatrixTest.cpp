// Matrices, point transformation, inversion and the point and angle measurements.
#include <gtest/gtest.h>
#include <vk/VkVi.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The status is checked here, so the tests compare only the point. A failed call is recorded
// without stopping the test, and the zeroed point comes back if nothing was written to it.
VKPOINT Apply(const VKVIFMATRIX& m, VKPOINT p) {
    VKPOINT out{};
    EXPECT_EQ(VkViMatrixCalcPoint(&m, &p, &out), 0UL);
    return out;
}

// The tolerance is absolute and per coordinate. It is needed even for quarter turns, because the
// cosine of kPi / 2 comes out near 6e-17, not 0.
void ExpectNear(VKPOINT actual, VKPOINT expected, double eps = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

TEST(Matrix, ConstructorsWriteTheirSixValues) {
    VKVIFMATRIX m{};
    VkViSetMatrix(&m, 1, 2, 3, 4, 5, 6);
    // (x, y) -> (a x + c y + tx, b x + d y + ty) = (1 + 3 + 5, 2 + 4 + 6) for (1, 1)
    ExpectNear(Apply(m, {1, 1}), {9, 12});
    // The matrix is reused on purpose: each setter has to overwrite what the one before left. If b
    // = 2 survived here, y would be 2 + 1 - 2 = 1 instead of -1.
    VkViSetMatrixTranslate(&m, 3, -2);
    ExpectNear(Apply(m, {1, 1}), {4, -1});
    VkViSetMatrixScale(&m, 2, 3);
    ExpectNear(Apply(m, {1, 1}), {2, 3});
    VkViSetMatrixRotate(&m, kPi / 2);
    ExpectNear(Apply(m, {1, 0}), {0, 1});
    VkViSetMatrixIdentity(&m);
    ExpectNear(Apply(m, {7, -8}), {7, -8});
}

TEST(Matrix, ConcatenationAppliesAfterTheExistingTransformation) {
    VKVIFMATRIX m{};
    VkViSetMatrixTranslate(&m, 1, 1);
    // The origin is enough to tell the orders apart: scaling first and moving second would give
    // (1, 1).
    VkViConcatMatrixScale(&m, 2, 3);
    ExpectNear(Apply(m, {0, 0}), {2, 3});  // (0 + 1) * 2, (0 + 1) * 3

    VkViSetMatrixScale(&m, 2, 1);
    // The factors must differ, since a uniform scale gives the same result before or after a turn.
    // Turning first would give (0, 1) here.
    VkViConcatMatrixRotate(&m, kPi / 2);
    ExpectNear(Apply(m, {1, 0}), {0, 2});  // scaled to (2, 0), then turned a quarter

    VkViSetMatrixRotate(&m, kPi / 2);
    VkViConcatMatrixTranslate(&m, 10, 0);
    ExpectNear(Apply(m, {1, 0}), {10, 1});  // turned to (0, 1), then moved

    VkViSetMatrixTranslate(&m, 1, 0);
    // In the other order (1, 0) would turn to (-1, 0) and then move to (0, 0).
    VkViConcatMatrixRotate(&m, kPi);
    ExpectNear(Apply(m, {1, 0}), {-2, 0});  // moved to (2, 0), then half a turn
}

TEST(Matrix, IdentityTestIsExact) {
    const struct {
        VKVIFMATRIX m;
        int identity;
    } cases[] = {
        {{1, 0, 0, 1, 0, 0}, 1},
        {{1 + 1e-15, 0, 0, 1, 0, 0}, 0},
        {{1, 0, 0, 1, 0, 1e-300}, 0},
        {{1, -0.0, -0.0, 1, -0.0, 0}, 1},  // negative zero compares equal
    };
    for (const auto& c : cases) {
        // Starts at a value that is neither answer, so a call that leaves the output unwritten
        // fails in every case.
        int identity = -1;
        EXPECT_EQ(VkViIsMatrixIdentity(&c.m, &identity), 0UL);
        EXPECT_EQ(identity, c.identity);
    }
}

TEST(Matrix, RectangleCornersAreTransformedInOrderWithoutNormalising) {
    VKVIFMATRIX m{};
    VkViSetMatrixRotate(&m, kPi);  // half a turn swaps the sides
    const VKRECT r{4, 1, 3, 2};    // top 4, left 1, right 3, bottom 2
    VKPOINT lt{}, lb{}, rt{}, rb{};
    // Half a turn negates both coordinates, so the left top corner (1, 4) becomes (-1, -4) and now
    // lies to the right of rt. Sorting the results into a proper rectangle would break this
    // correspondence.
    EXPECT_EQ(VkViMatrixCalcRect(&m, &r, &lt, &lb, &rt, &rb), 0UL);
    ExpectNear(lt, {-1, -4});
    ExpectNear(lb, {-1, -2});
    ExpectNear(rt, {-3, -4});
    ExpectNear(rb, {-3, -2});
}

TEST(Matrix, InverseUndoesTheMatrix) {
    const VKVIFMATRIX cases[] = {
        {1, 0, 0, 1, 3, 4},
        {2, 0, 0, 4, 1, -1},
        {0.6, 0.8, -0.8, 0.6, 5, 7},
        {1, 2, 3, 4, 5, 6},  // det = 4 - 6 = -2
    };
    for (const VKVIFMATRIX& m : cases) {
        VKVIFMATRIX inv{};
        ASSERT_EQ(VkViSetInvertMatrix(&m, &inv), 0UL);
        // The three points are not on one line, so an affine map that returns all of them can only
        // be the identity. This checks all six values of the inverse at once.
        for (VKPOINT p : {VKPOINT{0, 0}, VKPOINT{1, -2}, VKPOINT{-30, 12.5}}) ExpectNear(Apply(inv, Apply(m, p)), p, 1e-9);
    }
    VKVIFMATRIX inv{};
    const VKVIFMATRIX translation{1, 0, 0, 1, 3, 4};
    // The determinant is 1 and the values are small whole numbers, so nothing is rounded and the
    // results can be compared exactly.
    VkViSetInvertMatrix(&translation, &inv);
    EXPECT_EQ(inv.tx, -3.0);
    EXPECT_EQ(inv.ty, -4.0);

    // Results written before all inputs are read would spoil the later ones. The untouched
    // cases[3] supplies the forward step: (2, 3) goes to (16, 22) and must come back.
    VKVIFMATRIX same = cases[3];  // the input may be the output
    ASSERT_EQ(VkViSetInvertMatrix(&same, &same), 0UL);
    ExpectNear(Apply(same, Apply(cases[3], {2, 3})), {2, 3}, 1e-9);
}

TEST(Matrix, SingularMatrixIsRefusedAndLeavesTheOutput) {
    // All three determinants are exactly 0, for example 1 * 4 - 2 * 2 in the second.
    const VKVIFMATRIX singular[] = {{2, 0, 0, 0, 0, 0}, {1, 2, 2, 4, 1, 1}, {0, 0, 0, 0, 5, 5}};
    for (const VKVIFMATRIX& m : singular) {
        // The nines make a partial write visible; the first and last fields are checked.
        VKVIFMATRIX out{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(VkViSetInvertMatrix(&m, &out), 0x08001901UL);
        EXPECT_EQ(out.a, 9.0);
        EXPECT_EQ(out.ty, 9.0);
        EXPECT_EQ(g_ExceptionContext, nullptr);
    }
}

TEST(Points, EqualityWithinTolerance) {
    const struct {
        VKPOINT p, q;
        double tolerance;
        int equal;
    } cases[] = {
        {{1, 2}, {1, 2}, 0, 1},      {{1, 2}, {1, 2.0000001}, 0, 0}, {{1, 2}, {1.5, 1.5}, 0.5, 1},
        {{1, 2}, {1.5, 1.4}, 0.5, 0}, {{1, 2}, {1, 2}, -1e-9, 0},     // a negative tolerance never matches
    };
    // Each coordinate is compared on its own, limit included: differences of 0.5 and 0.5 pass at
    // tolerance 0.5 although the points are about 0.707 apart, while 0.6 in y fails.
    for (const auto& c : cases) EXPECT_EQ(VkViPointEqual(&c.p, &c.q, c.tolerance), c.equal);
    const VKPOINT p{1, 1}, q{4, 5};
    EXPECT_DOUBLE_EQ(VkViPointLength(&p, &q), 5.0);  // sqrt(3^2 + 4^2)
}

// The angle is measured at o from p to q, positive counter-clockwise with y upwards. A half turn
// is expected as +pi, and the last case checks that o need not be the origin: directions (2, 0)
// and (1, sqrt 3) are 60 degrees apart.
TEST(Angles, ThreePointAngleIsSignedAndZeroForCoincidentPoints) {
    const struct {
        VKPOINT p, o, q;
        double angle;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, kPi / 2},
        {{0, 1}, {0, 0}, {1, 0}, -kPi / 2},
        {{1, 0}, {0, 0}, {-1, 0}, kPi},
        {{2, 2}, {1, 1}, {2, 2}, 0.0},
        {{0, 0}, {0, 0}, {0, 1}, 0.0},  // p on o
        {{1, 0}, {0, 0}, {0, 0}, 0.0},  // q on o
        {{3, 1}, {1, 1}, {2, 1 + std::sqrt(3.0)}, kPi / 3},
    };
    for (const auto& c : cases) EXPECT_NEAR(VkViCalcAngleOfThreePoints(&c.p, &c.o, &c.q), c.angle, 1e-12);
}

TEST(Angles, CentreAngleFollowsTheArcSense) {
    // The angle runs from the start (1, 0) around the centre (0, 0) to the point given.
    VKARCPOINT arc{{1, 0}, {0, 1}, {0, 0}, 90, 1};
    const struct {
        VKPOINT point;
        short direction;
        int reverse;
        double angle;
    } cases[] = {
        {{0, 1}, 1, 0, kPi / 2},
        {{0, 1}, 1, 1, 3 * kPi / 2},
        {{0, 1}, -1, 0, 3 * kPi / 2},
        {{-1, 0}, 1, 0, kPi},
        {{1, 0}, 1, 0, 2 * kPi},  // the start itself is a full turn
        {{0, -1}, 1, 0, 3 * kPi / 2},
        {{0, 1}, 0, 0, 0.0},  // no sense, no angle
        {{std::sqrt(0.5), std::sqrt(0.5)}, -1, 1, kPi / 4},
    };
    for (const auto& c : cases) {
        // Direction 1 measures counter-clockwise and -1 clockwise, and reverse flips that. For (0,
        // 1) this gives a quarter turn or three quarters; with -1 and reverse together the flips
        // cancel, so the diagonal point is at kPi / 4.
        arc.direction = c.direction;
        EXPECT_NEAR(VkViGetCenterAngle(&arc, &c.point, c.reverse), c.angle, 1e-12)
            << c.point.x << "," << c.point.y << " dir " << c.direction << " rev " << c.reverse;
    }
}

}  // namespace
