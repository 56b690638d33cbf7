// The path walk: tree order, the flag mask, early stop by the callback, failures, and callbacks that call the
// API again.
#include "api/TestDocument.h"

#include <vector>

namespace {

struct Visits {
    std::vector<void*> arts;
    void* stopAt = nullptr;
    unsigned long stopCode = 0;
    std::vector<unsigned long> nested;  // results of API calls made from inside the callback
};

unsigned long Record(void* userData, void* art) {
    auto* visits = static_cast<Visits*>(userData);
    visits->arts.push_back(art);
    return art == visits->stopAt ? visits->stopCode : 0;
}

class TracePath : public TestDocument {
protected:
    // Layer: group G { p1 (flags 0x01), p2 (0x02) }, compound C { p3 (0x02) }, p4 (0x04).
    void SetUp() override {
        TestDocument::SetUp();
        group = Make(1);
        p1 = Make(4, 5, group);
        p2 = Make(4, 5, group);
        compound = Make(3);
        p3 = Make(4, 5, compound);
        p4 = Make(4);
        Make(2, 5, p1);  // components are never visited
        VkGiSetPathAttrFlag(p1, 0x01);
        VkGiSetPathAttrFlag(p2, 0x02);
        VkGiSetPathAttrFlag(p3, 0x02);
        VkGiSetPathAttrFlag(p4, 0x04);
    }
    void* group = nullptr;
    void* compound = nullptr;
    void* p1 = nullptr;
    void* p2 = nullptr;
    void* p3 = nullptr;
    void* p4 = nullptr;
};

TEST_F(TracePath, MaskSelectsInTreeOrder) {
    const std::vector<std::pair<unsigned char, std::vector<void*>>> cases = {
        {0x02, {p2, p3}}, {0x07, {p1, p2, p3, p4}}, {0x05, {p1, p4}}, {0x00, {}}, {0x08, {}},
    };
    for (const auto& [mask, expected] : cases) {
        Visits visits;
        EXPECT_EQ(VkGiTracePath(layer, mask, &visits, Record), 0u);
        EXPECT_EQ(visits.arts, expected) << int(mask);
    }
    Visits visits;
    EXPECT_EQ(VkGiTracePath(group, 0xFF, &visits, Record), 0u);  // root itself is not reported
    EXPECT_EQ(visits.arts, (std::vector<void*>{p1, p2}));
    visits.arts.clear();
    EXPECT_EQ(VkGiTracePath(p1, 0xFF, &visits, Record), 0u);
    EXPECT_TRUE(visits.arts.empty());
}

TEST_F(TracePath, PathsWithoutRecordHaveNoFlags) {
    void* bare = Make(4);
    Visits visits;
    EXPECT_EQ(VkGiTracePath(layer, 0xFF, &visits, Record), 0u);
    EXPECT_EQ(visits.arts, (std::vector<void*>{p1, p2, p3, p4}));
    (void)bare;
}

TEST_F(TracePath, CallbackResultEndsTheWalk) {
    Visits visits;
    visits.stopAt = p2;
    visits.stopCode = 5;
    EXPECT_EQ(VkGiTracePath(layer, 0x07, &visits, Record), 5u);
    EXPECT_EQ(visits.arts, (std::vector<void*>{p1, p2}));
    visits = Visits{};
    visits.stopAt = p4;
    visits.stopCode = 0xFFFFFFFFu;  // every bit set travels unchanged
    EXPECT_EQ(VkGiTracePath(layer, 0x07, &visits, Record), 0xFFFFFFFFu);
    const ExceptionInfo* before = g_ExceptionContext;
    EXPECT_EQ(VkGiTracePath(nullptr, 0x07, &visits, Record), Code(6, 16));
    EXPECT_EQ(g_ExceptionContext, before);
}

unsigned long Reenter(void* userData, void* art) {
    auto* visits = static_cast<Visits*>(userData);
    visits->arts.push_back(art);
    short type = -1;
    visits->nested.push_back(VkGiGetArtType(art, &type));
    visits->nested.push_back(type);
    // A failing nested call is this callback's business; it does not end the outer walk.
    char text[8];
    visits->nested.push_back(VkGiGetArtTag(art, "missing", text));
    // A nested walk of its own.
    Visits inner;
    void* parent = nullptr;
    VkGiGetArtParent(art, &parent);
    visits->nested.push_back(VkGiTracePath(parent, 0xFF, &inner, Record));
    visits->nested.push_back(inner.arts.size());
    return 0;
}

TEST_F(TracePath, CallbackMayCallTheApiAgain) {
    Visits visits;
    EXPECT_EQ(VkGiTracePath(layer, 0x02, &visits, Reenter), 0u);
    EXPECT_EQ(visits.arts, (std::vector<void*>{p2, p3}));
    const std::vector<unsigned long> nested = {0, 4, Code(6, 26), 0, 2,   // p2: group holds p1, p2
                                               0, 4, Code(6, 26), 0, 1};  // p3: compound holds p3
    EXPECT_EQ(visits.nested, nested);
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

}  // namespace
