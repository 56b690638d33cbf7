// Test fixture for the document API: a fresh store holding one document with one layer, and small helpers
// that build art and points through the exported functions.
#ifndef VK_TESTS_API_TESTDOCUMENT_H
#define VK_TESTS_API_TESTDOCUMENT_H

#include <gtest/gtest.h>
#include <vk/Vk.h>

#include <cstring>
#include <vector>

inline unsigned long Code(unsigned char module, unsigned short code) { return gMakeErrCode(module, code); }

inline VKBEZIERPOINT LinePoint(double x, double y, unsigned char tag = 0) {
    VKBEZIERPOINT p{};
    p.anchor = p.inHandle = p.outHandle = VKPOINT{x, y};
    std::memset(p.extra, tag, sizeof p.extra);
    return p;
}

inline VKBEZIERPOINT CurvePoint(VKPOINT anchor, VKPOINT in, VKPOINT out, unsigned char tag = 0) {
    VKBEZIERPOINT p{};
    p.anchor = anchor;
    p.inHandle = in;
    p.outHandle = out;
    std::memset(p.extra, tag, sizeof p.extra);
    return p;
}

inline VKARCPOINT Arc(VKPOINT start, VKPOINT end, VKPOINT center, double sweep, short direction) {
    VKARCPOINT a{};
    a.start = start;
    a.end = end;
    a.center = center;
    a.sweep = sweep;
    a.direction = direction;
    return a;
}

inline bool SamePoint(const VKPOINT& p, const VKPOINT& q) { return p.x == q.x && p.y == q.y; }

inline bool SameBezier(const VKBEZIERPOINT& p, const VKBEZIERPOINT& q) {
    return SamePoint(p.anchor, q.anchor) && SamePoint(p.inHandle, q.inHandle) &&
           SamePoint(p.outHandle, q.outHandle) && std::memcmp(p.extra, q.extra, sizeof p.extra) == 0;
}

inline void ExpectRect(const VKRECT& r, double top, double left, double right, double bottom) {
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

class TestDocument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(VkGiDeleteAllDocuments(), 0u);
        short index = -1;
        ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);
        ASSERT_EQ(VkGiCreateLayer(1, nullptr, &layer), 0u);
    }
    void TearDown() override { VkGiDeleteAllDocuments(); }

    // New art of `type` placed by `placement` next to or into `reference`; fails the test on a code.
    void* Make(short type, short placement = 3, void* reference = nullptr) {
        void* art = nullptr;
        EXPECT_EQ(VkGiCreateArt(type, placement, reference, &art), 0u);
        return art;
    }

    // A path as the layer's last child with one Bezier component holding `points`.
    void* BezierPath(const std::vector<VKBEZIERPOINT>& points, void** component = nullptr) {
        void* path = Make(4);
        void* bezier = Make(2, 5, path);
        for (VKBEZIERPOINT p : points) EXPECT_EQ(VkGiSetBezierPoint(bezier, &p), 0u);
        if (component != nullptr) *component = bezier;
        return path;
    }

    std::vector<VKBEZIERPOINT> PointsOf(void* bezier) {
        long count = 0;
        EXPECT_EQ(VkGiGetPathSegmentCount(bezier, &count), 0u);
        std::vector<VKBEZIERPOINT> points(static_cast<size_t>(count));
        for (long i = 0; i < count; ++i) EXPECT_EQ(VkGiGetBezierPoint(bezier, i, &points[i]), 0u);
        return points;
    }

    // The children of `art` in order, by first child and next sibling.
    std::vector<void*> ChildrenOf(void* art) {
        std::vector<void*> children;
        void* child = nullptr;
        EXPECT_EQ(VkGiGetArtFirstChild(art, &child), 0u);
        while (child != nullptr) {
            children.push_back(child);
            EXPECT_EQ(VkGiGetArtSibling(child, &child), 0u);
        }
        return children;
    }

    void* layer = nullptr;
};

#endif
