// The art tree: type codes, placements, refused children, sibling walks, detaching, copies, bounds seen
// through the matrix, tags and group selection.
#include "api/TestDocument.h"

#include <string>

namespace {

using ArtTree = TestDocument;

TEST_F(ArtTree, TypeCodesOfEveryKind) {
    short type = -1;
    EXPECT_EQ(VkGiGetArtType(layer, &type), 0u);
    EXPECT_EQ(type, 0);
    for (short kind = 1; kind <= 6; ++kind) {
        void* art = Make(kind);
        EXPECT_EQ(VkGiGetArtType(art, &type), 0u);
        EXPECT_EQ(type, kind);
    }
    EXPECT_EQ(VkGiGetArtType(nullptr, &type), Code(6, 16));
}

// The walks through the tree: each answers a handle and fails a null one with (6,16), leaving its output as
// it was, and neither way leaves the caller's context changed.
TEST_F(ArtTree, WalksAnswerAHandleAndRefuseANullOne) {
    void* path = Make(4);
    void* first = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 0, nullptr, &first), 0u);  // the first child of the layer, before `path`
    void* const untouched = &path;
    struct Walk {
        const char* name;
        unsigned long (*call)(void*, void**);
        void* from;
        void* expected;
    };
    const Walk walks[] = {
        {"parent", VkGiGetArtParent, path, layer},
        {"first child", VkGiGetArtFirstChild, layer, first},
        {"sibling", VkGiGetArtSibling, first, path},
        {"sibling before", VkGiGetArtPreSibling, path, first},
    };
    ExceptionInfo* const context = g_ExceptionContext;
    for (const Walk& w : walks) {
        void* answer = nullptr;
        EXPECT_EQ(w.call(w.from, &answer), 0u) << w.name;
        EXPECT_EQ(answer, w.expected) << w.name;
        answer = untouched;
        EXPECT_EQ(w.call(nullptr, &answer), Code(6, 16)) << w.name;
        EXPECT_EQ(answer, untouched) << w.name;
        EXPECT_EQ(g_ExceptionContext, context) << w.name;
    }
    short type = 9;
    EXPECT_EQ(VkGiGetArtType(nullptr, &type), Code(6, 16));
    EXPECT_EQ(type, 9);
    EXPECT_EQ(g_ExceptionContext, context);
}

TEST_F(ArtTree, CreationChecksInOrder) {
    void* art = nullptr;
    void* path = Make(4);
    EXPECT_EQ(VkGiCreateArt(7, 1, path, &art), Code(6, 13));
    EXPECT_EQ(VkGiCreateArt(0, 3, nullptr, &art), Code(6, 13));  // layers are not art of this function
    // Placement checks, each after the node was made: it is destroyed again and the tree is unchanged.
    EXPECT_EQ(VkGiCreateArt(4, 4, nullptr, &art), Code(3, 13));
    EXPECT_EQ(VkGiCreateArt(4, 5, nullptr, &art), Code(3, 13));
    EXPECT_EQ(VkGiCreateArt(4, 1, nullptr, &art), Code(3, 13));
    EXPECT_EQ(VkGiCreateArt(4, 0, path, &art), Code(3, 13));
    EXPECT_EQ(VkGiCreateArt(4, 3, path, &art), Code(3, 13));
    EXPECT_EQ(VkGiCreateArt(4, 2, layer, &art), Code(3, 16));  // a layer has no parent
    EXPECT_EQ(ChildrenOf(layer), std::vector<void*>{path});

    short index = 0;
    ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);  // a document without layers
    EXPECT_EQ(VkGiCreateArt(4, 9, nullptr, &art), Code(3, 6));
    EXPECT_EQ(VkGiCopyArt(4, 9, nullptr, path, &art), Code(3, 6));
    EXPECT_EQ(VkGiCopyPath(path, 9, nullptr, &art), Code(5, 6));
}

TEST_F(ArtTree, PlacementsAroundAReference) {
    void* b = Make(4, 3);
    void* a = Make(4, 0);        // before b: first child of the current layer
    void* c = Make(4, 2, b);     // directly after b
    void* x = Make(1, 1, b);     // directly before b
    void* y = Make(1, 2, c);     // after the last
    EXPECT_EQ(ChildrenOf(layer), (std::vector<void*>{a, x, b, c, y}));
    void* sibling = nullptr;
    EXPECT_EQ(VkGiGetArtPreSibling(b, &sibling), 0u);
    EXPECT_EQ(sibling, x);
    EXPECT_EQ(VkGiGetArtPreSibling(a, &sibling), 0u);
    EXPECT_EQ(sibling, nullptr);
    EXPECT_EQ(VkGiGetArtSibling(y, &sibling), 0u);
    EXPECT_EQ(sibling, nullptr);
    EXPECT_EQ(VkGiGetArtSibling(layer, &sibling), 0u);  // a layer has no parent, so no sibling
    EXPECT_EQ(sibling, nullptr);

    void* first = Make(4, 4, x);
    void* last = Make(4, 5, x);
    void* front = Make(4, 4, x);
    EXPECT_EQ(ChildrenOf(x), (std::vector<void*>{front, first, last}));
    void* parent = nullptr;
    EXPECT_EQ(VkGiGetArtParent(front, &parent), 0u);
    EXPECT_EQ(parent, x);
    EXPECT_EQ(VkGiGetArtParent(layer, &parent), 0u);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(ArtTree, RefusedChildrenAreNotInsertedButGetTheParent) {
    struct Case {
        short container, child;
        bool inserted;
    } cases[] = {
        {3, 4, true},  {3, 1, false}, {3, 2, false}, {4, 2, true},  {4, 5, true},  {4, 6, true},
        {4, 1, false}, {4, 4, false}, {4, 3, false}, {1, 3, true},  {2, 4, false}, {5, 2, false},
    };
    for (const Case& c : cases) {
        void* container = Make(c.container);
        void* child = nullptr;
        ASSERT_EQ(VkGiCreateArt(c.child, 5, container, &child), 0u) << c.container << " " << c.child;
        void* parent = nullptr;
        EXPECT_EQ(VkGiGetArtParent(child, &parent), 0u);
        EXPECT_EQ(parent, container);
        EXPECT_EQ(ChildrenOf(container).size(), c.inserted ? 1u : 0u) << c.container << " " << c.child;
    }
}

TEST_F(ArtTree, UnplacedArtBelongsToNoContainer) {
    void* path = Make(4);
    void* loose = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 9, path, &loose), 0u);
    void* parent = path;
    EXPECT_EQ(VkGiGetArtParent(loose, &parent), 0u);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(ChildrenOf(layer), std::vector<void*>{path});

    // A copy keeps the source's parent until it is placed, although that parent does not hold it.
    void* copy = nullptr;
    ASSERT_EQ(VkGiCopyArt(4, 9, nullptr, path, &copy), 0u);
    EXPECT_EQ(VkGiGetArtParent(copy, &parent), 0u);
    EXPECT_EQ(parent, layer);
    EXPECT_EQ(ChildrenOf(layer), std::vector<void*>{path});
}

TEST_F(ArtTree, DeleteArtUnlinksWithoutDestroying) {
    void* group = Make(1);
    void* inner = Make(4, 5, group);
    void* other = Make(4);
    void* handle = group;
    EXPECT_EQ(VkGiDeleteArt(&handle), 0u);
    EXPECT_EQ(handle, group);
    EXPECT_EQ(ChildrenOf(layer), std::vector<void*>{other});
    EXPECT_EQ(ChildrenOf(group), std::vector<void*>{inner});  // the detached subtree is intact
    // Detached art can still be copied.
    void* copy = nullptr;
    EXPECT_EQ(VkGiCopyArt(1, 3, nullptr, group, &copy), 0u);
    EXPECT_EQ(ChildrenOf(layer), (std::vector<void*>{other, copy}));
    EXPECT_EQ(VkGiDeleteArt(&handle), 0u);  // no longer listed: nothing to unlink

    void* none = nullptr;
    EXPECT_EQ(VkGiDeleteArt(&none), Code(6, 16));
    EXPECT_EQ(VkGiDeleteArt(nullptr), Code(6, 16));
    void* top = layer;
    EXPECT_EQ(VkGiDeleteArt(&top), Code(6, 16));
}

TEST_F(ArtTree, CopiesTakeNodeDataButNoChildrenTagsOrAttributes) {
    void* path = Make(4);
    Make(2, 5, path);
    Make(5, 5, path);
    Make(6, 5, path);
    const VKRECT bounds{5, 1, 3, 0};
    const VKVIFMATRIX matrix{2, 0, 0, 2, 10, 0};
    ASSERT_EQ(VkGiSetBoundingBox(path, &bounds), 0u);
    ASSERT_EQ(VkGiSetArtMatrix(path, &matrix), 0u);
    ASSERT_EQ(VkGiSetPathClosed(path, 1), 0u);
    ASSERT_EQ(VkGiSetPathClockWise(path, 1), 0u);
    VKCOLOR red{};
    red.kind = 1;
    red.value[0] = 0xFF;
    ASSERT_EQ(VkGiSetPathColor(1, path, &red, "red"), 0u);
    VKCOLOR spot{};
    spot.kind = 0;
    spot.value[3] = 7;
    ASSERT_EQ(VkGiSetPathColor(2, path, &spot, "spot"), 0u);
    char key[] = "k", value[] = "v";
    ASSERT_EQ(VkGiSetArtTag(path, key, value), 0u);
    ASSERT_EQ(VkGiSetPathAttrFlag(path, 0x07), 0u);

    void* copy = nullptr;
    ASSERT_EQ(VkGiCopyArt(4, 2, path, path, &copy), 0u);
    EXPECT_EQ(ChildrenOf(layer), (std::vector<void*>{path, copy}));
    EXPECT_TRUE(ChildrenOf(copy).empty());
    VKRECT seen{};
    EXPECT_EQ(VkGiGetArtBounds(copy, &seen), 0u);
    ExpectRect(seen, 10, 12, 16, 0);
    int flag = 0;
    EXPECT_EQ(VkGiGetPathClosed(copy, &flag), 0u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(VkGiGetPathClockWise(copy, &flag), 0u);
    EXPECT_EQ(flag, 1);
    char text[64];
    EXPECT_EQ(VkGiGetArtTag(copy, "k", text), Code(6, 26));
    unsigned char flags = 0xFF;
    EXPECT_EQ(VkGiGetPathAttrFlag(copy, &flags), 0u);
    EXPECT_EQ(flags, 0);

    // Own colour records: renaming the copy's slot 1 leaves the source's alone.
    ASSERT_EQ(VkGiSetPathColorName(1, copy, "renamed"), 0u);
    EXPECT_EQ(VkGiGetPathColorName(1, path, text), 0u);
    EXPECT_STREQ(text, "red");
    EXPECT_EQ(VkGiGetPathColorName(2, copy, text), 0u);
    EXPECT_STREQ(text, "spot");
    VKCOLOR read{};
    int has = 0;
    EXPECT_EQ(VkGiGetPathColor(2, copy, &read, &has), 0u);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(read.kind, 0);
    EXPECT_EQ(read.value[3], 7);
}

TEST_F(ArtTree, CopyChecks) {
    void* group = Make(1);
    void* arc = Make(5);
    void* copy = nullptr;
    EXPECT_EQ(VkGiCopyArt(1, 3, nullptr, nullptr, &copy), Code(6, 16));
    EXPECT_EQ(VkGiCopyArt(5, 3, nullptr, arc, &copy), Code(6, 13));
    EXPECT_EQ(VkGiCopyArt(0, 3, nullptr, layer, &copy), Code(6, 13));
    EXPECT_EQ(VkGiCopyArt(4, 3, nullptr, group, &copy), Code(6, 13));  // not the source's own kind
    EXPECT_EQ(VkGiCopyArt(1, 4, nullptr, group, &copy), Code(3, 13));
    EXPECT_EQ(VkGiCopyPath(group, 3, nullptr, &copy), Code(6, 13));
    EXPECT_EQ(VkGiCopyPath(nullptr, 3, nullptr, &copy), Code(5, 13));
    EXPECT_EQ(VkGiCopyPath(arc, 1, nullptr, &copy), Code(3, 13));
    EXPECT_EQ(ChildrenOf(layer), (std::vector<void*>{group, arc}));
    // Unplaced art outlives the deletion of the active document; with no document left it cannot be copied.
    void* loose = nullptr;
    ASSERT_EQ(VkGiCreateArt(5, 9, nullptr, &loose), 0u);
    ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
    EXPECT_EQ(VkGiCopyPath(loose, 9, nullptr, &copy), Code(9, 29));
    EXPECT_EQ(VkGiCopyArt(2, 9, nullptr, loose, &copy), Code(9, 29));
}

TEST_F(ArtTree, BoundsAreSeenThroughTheMatrixWithoutReordering) {
    struct Case {
        VKVIFMATRIX matrix;
        double top, left, right, bottom;
    } cases[] = {
        // stored top 5, left 1, right 3, bottom 0; (left, top) and (right, bottom) are mapped
        {{1, 0, 0, 1, 0, 0}, 5, 1, 3, 0},
        {{1, 0, 0, 1, 10, 5}, 10, 11, 13, 5},
        {{2, 0, 0, 2, 10, 0}, 10, 12, 16, 0},
        // mirrored in y: (1, 5) -> (1, -5), (3, 0) -> (3, 0); top ends below bottom
        {{1, 0, 0, -1, 0, 0}, -5, 1, 3, 0},
        // a quarter turn: (x, y) -> (-y, x); (1, 5) -> (-5, 1), (3, 0) -> (0, 3)
        {{0, 1, -1, 0, 0, 0}, 1, -5, 0, 3},
    };
    void* group = Make(1);
    const VKRECT stored{5, 1, 3, 0};
    ASSERT_EQ(VkGiSetBoundingBox(group, &stored), 0u);
    for (const Case& c : cases) {
        ASSERT_EQ(VkGiSetArtMatrix(group, &c.matrix), 0u);
        VKRECT seen{};
        EXPECT_EQ(VkGiGetArtBounds(group, &seen), 0u);
        ExpectRect(seen, c.top, c.left, c.right, c.bottom);
        VKVIFMATRIX back{};
        EXPECT_EQ(VkGiGetArtMatrix(group, &back), 0u);
        EXPECT_EQ(back.d, c.matrix.d);
        EXPECT_EQ(back.tx, c.matrix.tx);
    }
    VKRECT seen{};
    EXPECT_EQ(VkGiGetArtBounds(nullptr, &seen), Code(6, 16));
    EXPECT_EQ(VkGiSetBoundingBox(nullptr, &stored), Code(6, 16));
}

TEST_F(ArtTree, TagsReplaceAndCompareBytewise) {
    void* art = Make(4);
    char key[] = "k", red[] = "red", blue[] = "blue";
    EXPECT_EQ(VkGiSetArtTag(art, key, red), 0u);
    EXPECT_EQ(VkGiSetArtTag(art, key, blue), 0u);
    char value[16] = "untouched";
    EXPECT_EQ(VkGiGetArtTag(art, "k", value), 0u);
    EXPECT_STREQ(value, "blue");
    std::strcpy(value, "untouched");
    EXPECT_EQ(VkGiGetArtTag(art, "K", value), Code(6, 26));
    EXPECT_EQ(VkGiGetArtTag(art, "k ", value), Code(6, 26));
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(VkGiSetArtTag(nullptr, key, red), Code(6, 16));
    EXPECT_EQ(VkGiGetArtTag(nullptr, "k", value), Code(6, 16));
}

TEST_F(ArtTree, SelectionIsAGroupValue) {
    void* group = Make(1);
    void* path = Make(4);
    EXPECT_EQ(VkGiSetSelect(group, 5), 0u);
    int selected = -1;
    EXPECT_EQ(VkGiGetSelect(group, &selected), 0u);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(VkGiSetSelect(path, 3), 0u);
    selected = -1;
    EXPECT_EQ(VkGiGetSelect(path, &selected), 0u);
    EXPECT_EQ(selected, -1);  // not written for other art
    EXPECT_EQ(VkGiSetSelect(nullptr, 1), Code(6, 13));
    EXPECT_EQ(VkGiGetSelect(nullptr, &selected), Code(6, 13));
}

TEST_F(ArtTree, CompoundConvertsIntoGroupInReverseOrder) {
    void* compound = Make(3);
    void* a = Make(4, 5, compound);
    void* b = Make(4, 5, compound);
    void* c = Make(4, 5, compound);
    void* group = Make(1);
    void* own = Make(4, 5, group);
    ASSERT_EQ(VkGiSetSelect(group, 9), 0u);
    const VKRECT stored{5, 1, 3, 0};
    const VKVIFMATRIX shift{1, 0, 0, 1, 10, 5};
    ASSERT_EQ(VkGiSetBoundingBox(compound, &stored), 0u);
    ASSERT_EQ(VkGiSetArtMatrix(compound, &shift), 0u);

    EXPECT_EQ(VkGiConvertCompoundToGroup(group, compound), 0u);
    EXPECT_EQ(ChildrenOf(group), (std::vector<void*>{c, b, a, own}));
    EXPECT_EQ(ChildrenOf(layer), std::vector<void*>{group});
    EXPECT_TRUE(ChildrenOf(compound).empty());  // the children now belong to the group alone
    void* parent = nullptr;
    EXPECT_EQ(VkGiGetArtParent(a, &parent), 0u);
    EXPECT_EQ(parent, group);
    VKRECT seen{};
    EXPECT_EQ(VkGiGetArtBounds(group, &seen), 0u);  // the compound's bounds as seen, stored unchanged
    ExpectRect(seen, 10, 11, 13, 5);
    int selected = -1;
    EXPECT_EQ(VkGiGetSelect(group, &selected), 0u);
    EXPECT_EQ(selected, 0);

    EXPECT_EQ(VkGiConvertCompoundToGroup(nullptr, compound), Code(6, 16));
    EXPECT_EQ(VkGiConvertCompoundToGroup(group, nullptr), Code(6, 16));
    void* loose = nullptr;
    ASSERT_EQ(VkGiCreateArt(3, 9, nullptr, &loose), 0u);
    EXPECT_EQ(VkGiConvertCompoundToGroup(group, loose), Code(6, 16));  // no parent
    void* other = Make(3);
    EXPECT_EQ(VkGiConvertCompoundToGroup(other, group), Code(6, 14));
}

TEST_F(ArtTree, DestroyingALayerDestroysItsWholeTree) {
    // The sanitizer build reports any node left behind.
    void* group = Make(1);
    void* compound = Make(3, 5, group);
    void* path = Make(4, 5, compound);
    void* bezier = Make(2, 5, path);
    VKBEZIERPOINT p = LinePoint(1, 2);
    ASSERT_EQ(VkGiSetBezierPoint(bezier, &p), 0u);
    ASSERT_EQ(VkGiSetPathPlotInfo(path, 3, "x"), 0u);
    char key[] = "k", value[] = "v";
    ASSERT_EQ(VkGiSetArtTag(group, key, value), 0u);
    void* loose = nullptr;
    ASSERT_EQ(VkGiCreateArt(1, 5, path, &loose), 0u);  // refused by the path
    ASSERT_EQ(VkGiDeleteLayer(layer), 0u);
    short count = 9;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(ArtTree, DestroyingADeeplyNestedTreeNeedsNoDeepStack) {
    // Half a million nested groups: destruction by recursion would need far more than a thread's stack.
    void* inner = Make(1);
    for (int depth = 0; depth < 500000; ++depth) inner = Make(1, 5, inner);
    Make(4, 5, inner);
    EXPECT_EQ(VkGiDeleteLayer(layer), 0u);
}

// Art kept outside the tree (unlinked, unplaced, or refused by its container) keeps its handle valid, so when
// the art named as its parent is destroyed the parent becomes none rather than a dangling reference that the
// sibling queries and unlinking would follow.
TEST_F(ArtTree, KeptArtLosesAParentThatIsDestroyed) {
    enum Destroy { kLayer, kDocument };
    struct Case {
        const char* what;
        Destroy destroy;
    } cases[] = {{"layer deleted", kLayer}, {"document deleted", kDocument}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* group = Make(1);
        void* path = Make(4, 5, group);
        void* unlinked = Make(4, 5, group);
        void* handle = unlinked;
        ASSERT_EQ(VkGiDeleteArt(&handle), 0u);  // its parent is still the group
        void* refused = Make(1, 5, path);      // a path holds no group; its parent is the path all the same
        void* copy = nullptr;
        ASSERT_EQ(VkGiCopyArt(4, 9, nullptr, path, &copy), 0u);  // the source's parent, the group
        void* parent = nullptr;
        ASSERT_EQ(VkGiGetArtParent(refused, &parent), 0u);
        ASSERT_EQ(parent, path);

        if (c.destroy == kLayer) {
            ASSERT_EQ(VkGiDeleteLayer(layer), 0u);
        } else {
            ASSERT_EQ(VkGiDeleteActiveDocument(), 0u);
        }
        for (void* kept : {unlinked, refused, copy}) {
            parent = group;
            EXPECT_EQ(VkGiGetArtParent(kept, &parent), 0u);
            EXPECT_EQ(parent, nullptr);
            void* sibling = group;
            EXPECT_EQ(VkGiGetArtSibling(kept, &sibling), 0u);
            EXPECT_EQ(sibling, nullptr);
            EXPECT_EQ(VkGiGetArtPreSibling(kept, &sibling), 0u);
            EXPECT_EQ(sibling, nullptr);
            handle = kept;
            EXPECT_EQ(VkGiDeleteArt(&handle), Code(6, 16));  // no parent any more
        }
        SetUp();  // a fresh document with one layer for the next case
    }
}

}  // namespace
