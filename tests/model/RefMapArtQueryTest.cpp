// The art queries over reference-map tables: the register-mark check and the merged bounds of the arts a
// table selects by flags or under a key.
#include "model/RefMapTestSupport.h"

#include <string>
#include <vector>

using refmap_test::MakeErr;

namespace {

class RefMapArtQueryTest : public refmap_test::RefMapFixture {
protected:
    void SetUp() override {
        RefMapFixture::SetUp();
        short document = -1;
        ASSERT_EQ(0u, VkGiCreateDocument(0, &document));
        ASSERT_EQ(0u, VkGiCreateLayer(1, nullptr, &layer));
        group = Make(1, layer);
    }

    void* Make(short type, void* container) {
        void* art = nullptr;
        EXPECT_EQ(0u, VkGiCreateArt(type, 5, container, &art));
        return art;
    }

    // A path in `container` with one Bezier component per element of `points`, holding that many points.
    void* MakePath(void* container, const std::vector<int>& points, int closed = 0, short colourSlot = 0) {
        void* path = Make(4, container);
        for (int count : points) {
            void* bezier = Make(2, path);
            for (int i = 0; i < count; ++i) {
                VKBEZIERPOINT point{};
                point.anchor = {double(i), 0.0};
                EXPECT_EQ(0u, VkGiSetBezierPoint(bezier, &point));
            }
        }
        EXPECT_EQ(0u, VkGiSetPathClosed(path, closed));
        if (colourSlot != 0) {
            VKCOLOR colour{"", 1, {255, 0, 0, 0}};
            EXPECT_EQ(0u, VkGiSetPathColor(colourSlot, path, &colour, "red"));
        }
        return path;
    }

    // A path with attribute flags and stored bounds, optionally moved by a matrix.
    void* Selectable(void* container, unsigned char flags, VKRECT bounds, VKVIFMATRIX matrix = {1, 0, 0, 1, 0, 0}) {
        void* path = Make(4, container);
        EXPECT_EQ(0u, VkGiSetPathAttrFlag(path, flags));
        EXPECT_EQ(0u, VkGiSetBoundingBox(path, &bounds));
        EXPECT_EQ(0u, VkGiSetArtMatrix(path, &matrix));
        return path;
    }

    void* layer = nullptr;
    void* group = nullptr;
};

void ExpectRect(const VKRECT& expected, const VKRECT& actual, const std::string& what) {
    EXPECT_EQ(expected.top, actual.top) << what;
    EXPECT_EQ(expected.left, actual.left) << what;
    EXPECT_EQ(expected.right, actual.right) << what;
    EXPECT_EQ(expected.bottom, actual.bottom) << what;
}

TEST_F(RefMapArtQueryTest, RegisterMarkCheck) {
    enum Where { InGroup, InLayer, InCompoundInGroup };
    const struct {
        const char* name;
        Where where;
        std::vector<int> points;
        int closed;
        short colourSlot;
        unsigned long expected;
    } cases[] = {
        {"mark", InGroup, {3}, 0, 0, 0},
        {"three segments over two components", InGroup, {2, 1}, 0, 0, 0},
        {"colour only in slot 2", InGroup, {3}, 0, 2, 0},
        {"closed", InGroup, {3}, 1, 0, 0xFFFFFFFFul},
        {"parent is a layer", InLayer, {3}, 0, 0, 0xFFFFFFFFul},
        {"parent is a compound", InCompoundInGroup, {3}, 0, 0, 0xFFFFFFFFul},
        {"colour in slot 1", InGroup, {3}, 0, 1, 0xFFFFFFFFul},
        {"two segments", InGroup, {2}, 0, 0, 0xFFFFFFFFul},
        {"four segments", InGroup, {4}, 0, 0, 0xFFFFFFFFul},
    };
    for (const auto& c : cases) {
        VkGiDeleteRefMapTable();
        ASSERT_EQ(0u, VkGiCreateRefMapTable(&table));
        void* container = c.where == InLayer ? layer : c.where == InGroup ? group : Make(3, group);
        ASSERT_EQ(0u, VkGiAddRefMapData(table, "good", 0x02, MakePath(group, {3})));
        ASSERT_EQ(0u, VkGiAddRefMapData(table, "case", 0x06, MakePath(container, c.points, c.closed, c.colourSlot)));
        // Entries without bit 2 are not checked.
        ASSERT_EQ(0u, VkGiAddRefMapData(table, "other", 0x01, MakePath(layer, {5}, 1, 1)));
        EXPECT_EQ(c.expected, VkGiCheckTombo(table)) << c.name;
    }
}

TEST_F(RefMapArtQueryTest, RegisterMarkCheckExpandsGroupsAndReportsQueryFailures) {
    void* marks = Make(1, group);
    MakePath(marks, {3});
    void* bad = MakePath(marks, {3}, 1);
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "marks", 0x02, marks));
    EXPECT_EQ(0xFFFFFFFFul, VkGiCheckTombo(table));  // the group's second path is closed
    VkGiSetPathClosed(bad, 0);
    EXPECT_EQ(0u, VkGiCheckTombo(table));
    // A component is reported as it is; asking it for the closed flag fails with that query's code.
    void* component = Make(2, MakePath(group, {}));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "component", 0x02, component));
    EXPECT_EQ(MakeErr(5, 14), VkGiCheckTombo(table));
}

TEST_F(RefMapArtQueryTest, BoundsByFlagMergesTheSelectedArts) {
    const VKRECT a{10, 0, 5, 2}, b{4, -3, 2, -1};
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "a", 0x01, Selectable(group, 0x02, a)));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "b", 0x01, Selectable(group, 0x12, b)));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "c", 0x01, Selectable(layer, 0x01, {100, -100, 100, -100})));
    // A group is not expanded by the flag query: it is judged by its own flags (none here).
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "g", 0x01, group));
    ASSERT_EQ(0u, VkGiSetRefMapIndex(table));
    const struct {
        const char* name;
        unsigned char mask;
        int all;
        VKRECT expected;
    } cases[] = {
        // a and b: top max(10, 4), left min(0, -3), right max(5, 2), bottom min(2, -1)
        {"all selected", 0x01, 1, {10, -3, 5, -1}},
        {"0x10 excludes b", 0x01, 0, a},
        {"no entry passes", 0x04, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        VKRECT rect{-7, -7, -7, -7};
        EXPECT_EQ(0u, VkGiGetArtsBoundsByFlag(&rect, c.mask, c.all)) << c.name;
        ExpectRect(c.expected, rect, c.name);
    }
}

TEST_F(RefMapArtQueryTest, BoundsByKeyExpandsAndSelectsByBit2) {
    // Q2 is seen through its matrix: stored {1, 0, 2, 0} moved by (10, 5) is {6, 10, 12, 5}.
    Selectable(group, 0x12, {3, 1, 4, 0});
    Selectable(group, 0x02, {1, 0, 2, 0}, {1, 0, 0, 1, 10, 5});
    Selectable(group, 0x01, {100, -100, 100, -100});
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "g", 0x02, group));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "plain", 0x01, group));
    ASSERT_EQ(0u, VkGiSetRefMapIndex(table));

    VKRECT rect{-7, -7, -7, -7};
    ASSERT_EQ(0u, VkGiGetArtsBoundsByKey(&rect, "g"));
    ExpectRect({6, 1, 12, 0}, rect, "g");  // top max(3, 6), left min(1, 10), right max(4, 12), bottom min(0, 5)
    ASSERT_EQ(0u, VkGiGetArtsBoundsByKey(&rect, "absent"));
    ExpectRect({0, 0, 0, 0}, rect, "absent");

    rect = {-7, -7, -7, -7};
    EXPECT_EQ(MakeErr(5, 16), VkGiGetArtsBoundsByKey(&rect, "plain"));  // key present, bit 2 not in its info
    ExpectRect({-7, -7, -7, -7}, rect, "failure leaves rect alone");
}

TEST_F(RefMapArtQueryTest, BoundsQueriesNeedALayerAndATable) {
    VKRECT rect{-7, -7, -7, -7};
    ASSERT_EQ(0u, VkGiSetRefMapIndex(5));
    EXPECT_EQ(MakeErr(6, 6), VkGiGetArtsBoundsByFlag(&rect, 0, 1));
    EXPECT_EQ(MakeErr(6, 6), VkGiGetArtsBoundsByKey(&rect, "k"));
    ASSERT_EQ(0u, VkGiSetRefMapIndex(table));
    EXPECT_EQ(MakeErr(6, 16), VkGiGetArtsBoundsByKey(&rect, nullptr));
    VkGiDeleteAllDocuments();
    EXPECT_EQ(MakeErr(3, 6), VkGiGetArtsBoundsByFlag(&rect, 0, 1));
    EXPECT_EQ(MakeErr(3, 6), VkGiGetArtsBoundsByKey(&rect, "k"));
    short document = -1;
    ASSERT_EQ(0u, VkGiCreateDocument(0, &document));  // a document without layers
    EXPECT_EQ(MakeErr(3, 6), VkGiGetArtsBoundsByFlag(&rect, 0, 1));
    ExpectRect({-7, -7, -7, -7}, rect, "failures leave rect alone");
    VkGiSetRefMapIndex(-1);
}

}  // namespace
