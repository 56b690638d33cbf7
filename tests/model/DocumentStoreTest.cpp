// Document slots, the active document, layer placements and the version answers of the document store.
#include "api/TestDocument.h"

#include <string>

namespace {

// Exercises the document store through its VkGi calls and checks both the returned codes and the
// state that later calls report. The store outlives a single test, so the fixture empties it
// before and after each one, and a test's first Create therefore answers slot 0. A created
// document becomes the active one, and the layer, art and box calls then act on it without naming
// a document. LayerPlacement reuses the same fixture and runs its body once per table row.
class DocumentStore : public ::testing::Test {
protected:
    // The fatal assertion matters here: if the store can't be emptied, the test body is skipped
    // instead of running against leftover slots.
    void SetUp() override { ASSERT_EQ(VkGiDeleteAllDocuments(), 0u); }
    void TearDown() override { VkGiDeleteAllDocuments(); }

    short Create() {
        // -9 is neither a slot nor the -1 that stands for no active document, so a call that
        // returns 0 without writing the index still fails the caller's comparison.
        short index = -9;
        EXPECT_EQ(VkGiCreateDocument(0, &index), 0u);
        return index;
    }
    short Active() {
        short index = -9;
        EXPECT_EQ(VkGiGetActiveDocumentIndex(&index), 0u);
        return index;
    }
};

TEST_F(DocumentStore, EmptyStoreHasNoActiveDocument) {
    EXPECT_EQ(Active(), -1);
    // Starts non-zero so that the expected 0 has to be written by the call.
    short count = 7;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 0);
    void* layer = nullptr;
    EXPECT_EQ(VkGiGetLayer(&layer, 0), Code(9, 29));
    VKRECT box{};
    EXPECT_EQ(VkGiGetDocBoundBox(&box), Code(9, 29));
    EXPECT_EQ(VkGiSetDocBoundingBox(&box), Code(9, 29));
    void* art = nullptr;
    EXPECT_EQ(VkGiCreateArt(4, 3, nullptr, &art), Code(9, 29));
    EXPECT_EQ(VkGiCreateLayer(1, nullptr, &layer), Code(9, 29));
    EXPECT_EQ(VkGiDeleteActiveDocument(), 0u);  // nothing to delete
    EXPECT_EQ(Active(), -1);
}

TEST_F(DocumentStore, VersionIsFixed) {
    short major = 0, minor = 0, revision = 9;
    EXPECT_EQ(VkGiSetUseLibVersion(7, 8), 0u);  // recorded only
    EXPECT_EQ(VkGiGetLibVersion(&major, &minor, &revision), 0u);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(revision, 0);
}

TEST_F(DocumentStore, SlotsNeverCloseAndActiveStepsDown) {
    EXPECT_EQ(Create(), 0);
    EXPECT_EQ(Create(), 1);
    EXPECT_EQ(Create(), 2);
    EXPECT_EQ(Active(), 2);
    EXPECT_EQ(VkGiSetActiveDocument(1), 0u);
    EXPECT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_EQ(Active(), 0);  // nearest lower slot, never a higher one
    // Activating the emptied slot is refused and leaves slot 0 active.
    EXPECT_EQ(VkGiSetActiveDocument(1), Code(9, 29));
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(VkGiSetActiveDocument(2), 0u);
    EXPECT_EQ(Create(), 3);  // appended after the emptied slot
    // Deleting 3 and 2 skips the empty slot 1 and lands on 0; deleting 0 leaves none.
    EXPECT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_EQ(Active(), 2);
    EXPECT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_EQ(Active(), -1);
    // Slots 0 to 3 are all empty by now, yet the new document gets 4: deleting one by one never
    // frees a number. Only VkGiDeleteAllDocuments restarts the numbering, as the last Create
    // shows.
    EXPECT_EQ(Create(), 4);
    EXPECT_EQ(VkGiDeleteAllDocuments(), 0u);
    EXPECT_EQ(Active(), -1);
    EXPECT_EQ(Create(), 0);
}

TEST_F(DocumentStore, RefusedDocumentKindsAndIndexes) {
    short index = 5;
    EXPECT_EQ(VkGiCreateDocument(1, &index), Code(2, 28));
    EXPECT_EQ(Active(), -1);
    EXPECT_EQ(Create(), 0);  // nothing was created by the refused call
    // With slot 0 alone in use, 1 is the first index past the end; the other values cover the
    // negative side and both limits of short.
    for (short bad : {short(-1), short(1), short(-32768), short(32767)})
        EXPECT_EQ(VkGiSetActiveDocument(bad), Code(9, 29)) << bad;
    EXPECT_EQ(Active(), 0);
}

TEST_F(DocumentStore, DocumentBoxBelongsToTheActiveDocument) {
    Create();
    const VKRECT first{10, 1, 20, 2};
    EXPECT_EQ(VkGiSetDocBoundingBox(&first), 0u);
    Create();
    const VKRECT second{30, 3, 40, 4};
    EXPECT_EQ(VkGiSetDocBoundingBox(&second), 0u);
    // Going back to slot 0 after the second box was set tells separate boxes from one shared box,
    // which would read back as 30, 3, 40, 4.
    EXPECT_EQ(VkGiSetActiveDocument(0), 0u);
    VKRECT box{};
    EXPECT_EQ(VkGiGetDocBoundBox(&box), 0u);
    ExpectRect(box, 10, 1, 20, 2);
}

// Layer placements of a document with layers A, B, C (indexes 0..2); the current layer is where art created
// with placement 3 goes.
struct LayerPlacementCase {
    // 0 puts the layer first, 1 last, 2 right after the reference and 3 right before it; the other
    // tested values insert nothing.
    short position;
    int reference;       // index of the reference layer, -1 for none
    int expectedIndex;   // where the new layer lands, -1 when it lands nowhere
    int expectedCurrent; // index of the current layer afterwards
};

class LayerPlacement : public DocumentStore, public ::testing::WithParamInterface<LayerPlacementCase> {};

TEST_P(LayerPlacement, InsertsAndSetsCurrentLayer) {
    const LayerPlacementCase c = GetParam();
    Create();
    void* layers[3];
    for (void*& l : layers) ASSERT_EQ(VkGiCreateLayer(1, nullptr, &l), 0u);  // current layer: 2
    void* added = nullptr;
    // An unknown placement also returns 0 and hands out a non-null layer, so only the layer count
    // below shows that nothing was inserted.
    ASSERT_EQ(VkGiCreateLayer(c.position, c.reference < 0 ? nullptr : layers[c.reference], &added), 0u);
    ASSERT_NE(added, nullptr);

    short count = 0;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, c.expectedIndex < 0 ? 3 : 4);
    if (c.expectedIndex >= 0) {
        void* at = nullptr;
        EXPECT_EQ(VkGiGetLayer(&at, static_cast<short>(c.expectedIndex)), 0u);
        EXPECT_EQ(at, added);
    }
    void* art = nullptr;
    // The current layer is not read directly; it is inferred from the parent that new art
    // receives.
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &art), 0u);
    void* current = nullptr;
    ASSERT_EQ(VkGiGetLayer(&current, static_cast<short>(c.expectedCurrent)), 0u);
    void* parent = nullptr;
    EXPECT_EQ(VkGiGetArtParent(art, &parent), 0u);
    EXPECT_EQ(parent, current);
}

// With B (index 1) as reference, placement 2 gives A, B, new, C, so the new layer has index 2;
// placement 3 gives A, new, B, C, so it has index 1. Inserted layers become current, while the two
// rows with unknown placements leave C, index 2, current.
INSTANTIATE_TEST_SUITE_P(Positions, LayerPlacement,
                         ::testing::Values(LayerPlacementCase{0, -1, 0, 0}, LayerPlacementCase{1, -1, 3, 3},
                                           LayerPlacementCase{2, 1, 2, 2}, LayerPlacementCase{3, 1, 1, 1},
                                           LayerPlacementCase{2, 2, 3, 3}, LayerPlacementCase{3, 0, 0, 0},
                                           LayerPlacementCase{7, -1, -1, 2}, LayerPlacementCase{-1, 0, -1, 2}));

TEST_F(DocumentStore, ReferenceOutsideTheDocumentAppends) {
    Create();
    void* foreign = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &foreign), 0u);
    Create();
    void* own = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &own), 0u);
    void* added = nullptr;
    // Placement 3 would normally insert before the reference. The reference belongs to the other
    // document, so the layer lands at index 1, behind own, and not at index 0.
    ASSERT_EQ(VkGiCreateLayer(3, foreign, &added), 0u);
    void* at = nullptr;
    EXPECT_EQ(VkGiGetLayer(&at, 1), 0u);
    EXPECT_EQ(at, added);
}

TEST_F(DocumentStore, RefusedLayerCreation) {
    Create();
    void* first = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &first), 0u);
    void* group = nullptr;
    ASSERT_EQ(VkGiCreateArt(1, 3, nullptr, &group), 0u);
    void* added = nullptr;
    EXPECT_EQ(VkGiCreateLayer(2, nullptr, &added), Code(3, 13));
    EXPECT_EQ(VkGiCreateLayer(3, nullptr, &added), Code(3, 13));
    // Placement 1 needs no reference, but one that is given must still be a layer: the group is
    // refused.
    EXPECT_EQ(VkGiCreateLayer(1, group, &added), Code(3, 13));
    short count = 0;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 1);
    void* layer = nullptr;
    EXPECT_EQ(VkGiGetLayer(&layer, 1), Code(3, 6));  // index equal to the count
    EXPECT_EQ(VkGiGetLayer(&layer, -1), Code(3, 6));
}

TEST_F(DocumentStore, RemovingAnEarlierLayerKeepsTheCurrentIndex) {
    Create();
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &a), 0u);
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &b), 0u);  // current layer: 1
    void* c = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &c), 0u);  // current layer: 2
    // The remaining layers shift down, b to 0 and c to 1, while the current index stays 2.
    ASSERT_EQ(VkGiDeleteLayer(a), 0u);
    // Index 2 no longer exists, so art placed in the current layer fails with the layer index code.
    void* art = nullptr;
    EXPECT_EQ(VkGiCreateArt(4, 3, nullptr, &art), Code(3, 6));
    ASSERT_EQ(VkGiDeleteLayer(b), 0u);
    void* d = nullptr;
    // Inserting at the front sets the current index to 0, which is valid again, so the same art
    // call now succeeds.
    ASSERT_EQ(VkGiCreateLayer(0, nullptr, &d), 0u);  // current layer: 0
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &art), 0u);
    void* parent = nullptr;
    EXPECT_EQ(VkGiGetArtParent(art, &parent), 0u);
    EXPECT_EQ(parent, d);
}

}  // namespace
