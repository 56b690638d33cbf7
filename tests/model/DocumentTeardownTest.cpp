// The teardown of a large deleted document on a thread of its own: the store reads as after any deletion at
// once, the next use of the record pools waits for the teardown to end, and a document built meanwhile is
// intact. A small document goes at once.
#include "api/TestDocument.h"
#include "model/DocumentTeardown.h"

namespace {

class DocumentTeardown : public TestDocument {
protected:
    // `count` paths of one Bezier component of two points each, the k-th from (k, 0) to (k, 1).
    void AddPaths(int count) {
        for (int k = 0; k < count; ++k) BezierPath({LinePoint(k, 0, 1), LinePoint(k, 1, 2)});
    }
    bool TearingDown() const { return vk::detail::gTeardown.running.load(); }
};

constexpr int kLarge = static_cast<int>(vk::kTeardownThreadFrom);

TEST_F(DocumentTeardown, ALargeDocumentGoesOnAThreadThatTheNextPoolUseWaitsFor) {
    AddPaths(kLarge);
    ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_TRUE(TearingDown());  // still running, or done and not yet joined
    short active = 7;
    EXPECT_EQ(VkGiGetActiveDocumentIndex(&active), 0u);
    EXPECT_EQ(active, -1);

    // A new document and its layer take nothing from the pools; its first path does, and waits there until
    // the teardown is over.
    short index = -1;
    ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &layer), 0u);
    AddPaths(1);
    EXPECT_FALSE(TearingDown());
    AddPaths(2999);
    const std::vector<void*> paths = ChildrenOf(layer);
    ASSERT_EQ(paths.size(), 3000u);
    for (int k : {0, 1, 1234, 2998}) {
        void* bezier = nullptr;
        ASSERT_EQ(VkGiGetArtFirstChild(paths[static_cast<std::size_t>(k)], &bezier), 0u);
        const std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
        ASSERT_EQ(points.size(), 2u);
        const int x = k == 0 ? 0 : k - 1;  // the first path, then the 2999 from (0, 0) on again
        EXPECT_TRUE(SameBezier(points[0], LinePoint(x, 0, 1)));
        EXPECT_TRUE(SameBezier(points[1], LinePoint(x, 1, 2)));
    }
}

TEST_F(DocumentTeardown, TwoLargeDocumentsOneAfterTheOther) {
    // The second deletion waits for the first teardown before it starts its own.
    AddPaths(kLarge);
    short second = -1;
    ASSERT_EQ(VkGiCreateDocument(0, &second), 0u);
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &layer), 0u);
    AddPaths(kLarge);
    ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
    ASSERT_EQ(VkGiSetActiveDocument(0), 0u);
    ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
    vk::FinishTeardown();
    EXPECT_FALSE(TearingDown());
    vk::FinishTeardown();  // nothing running: returns at once
}

TEST_F(DocumentTeardown, ASmallDocumentGoesAtOnce) {
    AddPaths(kLarge - 1);
    ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_FALSE(TearingDown());
}

}  // namespace
