// Layer functions: default names and colours, lookup by name, deletion, and the handle checks of the layer
// and layer-colour functions.
#include "api/TestDocument.h"

#include <string>

namespace {

// Runs the exported layer functions against a store that holds one document and no layer, so layer
// numbering begins at 1 in a test. Tests place layers through `NewLayer`, read names back through
// `NameOf`, and compare returned codes with values built by `Code`. The store is shared by the
// whole process, which is why it is emptied both before and after a test. Helpers report a failed
// call without ending the test, so a null handle can travel on into later calls.
class LayerApi : public ::testing::Test {
protected:
    // The assertions are fatal: if the store cannot be emptied or the document created, the test
    // body does not run. No layer is made here, unlike in TestDocument, because the tests count
    // layers from zero.
    void SetUp() override {
        ASSERT_EQ(VkGiDeleteAllDocuments(), 0u);
        short index = 0;
        ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);
    }
    void TearDown() override { VkGiDeleteAllDocuments(); }

    void* NewLayer(short position, void* reference = nullptr) {
        void* l = nullptr;
        EXPECT_EQ(VkGiCreateLayer(position, reference, &l), 0u);
        return l;
    }
    std::string NameOf(void* l) {
        char name[64] = "";
        EXPECT_EQ(VkGiGetLayerName(l, name), 0u);
        return name;
    }
};

// The number in a default name is the layer count once the new layer is in: three insertions give
// 1, 2 and 3. Position 0 puts the fourth layer in front, yet it becomes "Layer4", so the number
// says nothing about order.
TEST_F(LayerApi, DefaultNamesCountTheLayersAfterInsertion) {
    EXPECT_EQ(NameOf(NewLayer(1)), "Layer1");
    EXPECT_EQ(NameOf(NewLayer(1)), "Layer2");
    EXPECT_EQ(NameOf(NewLayer(1)), "Layer3");
    void* front = NewLayer(0);
    EXPECT_EQ(NameOf(front), "Layer4");
    void* first = nullptr;
    EXPECT_EQ(VkGiGetLayer(&first, 0), 0u);
    EXPECT_EQ(first, front);
    // A layer placed nowhere is still named by the (unchanged) count and coloured.
    void* loose = NewLayer(9);
    // The count is still 4, so this repeats the name of `front`: default names are not unique.
    EXPECT_EQ(NameOf(loose), "Layer4");
    char colorName[32];
    EXPECT_EQ(VkGiGetLayerColorName(loose, colorName), 0u);
    EXPECT_STREQ(colorName, "R=0,G=0,B=0");
    EXPECT_EQ(VkGiDeleteLayer(loose), 0u);  // the store's unplaced layer is destroyed
}

TEST_F(LayerApi, NamesAreCopiedAndFoundCaseSensitively) {
    void* a = NewLayer(1);
    void* b = NewLayer(1);
    std::string name = "Cut";
    ASSERT_EQ(VkGiSetLayerName(b, name.c_str()), 0u);
    name[0] = 'X';  // the layer holds its own copy
    EXPECT_EQ(NameOf(b), "Cut");
    ASSERT_EQ(VkGiSetLayerName(a, "Cut"), 0u);  // duplicates: the first in layer order wins
    void* found = nullptr;
    EXPECT_EQ(VkGiGetLayerFromName(&found, "Cut"), 0u);
    EXPECT_EQ(found, a);
    // Starting from a non-null handle shows that a miss writes null and still returns 0; callers
    // have to test the handle, not the code.
    found = a;
    EXPECT_EQ(VkGiGetLayerFromName(&found, "cut"), 0u);
    EXPECT_EQ(found, nullptr);
    // A prefix of an existing name is a miss too.
    EXPECT_EQ(VkGiGetLayerFromName(&found, "Cu"), 0u);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(VkGiSetLayerName(a, ""), 0u);
    EXPECT_EQ(NameOf(a), "");
    ASSERT_EQ(VkGiDeleteAllDocuments(), 0u);
    // With no document left the lookup returns a code, unlike a plain miss.
    EXPECT_EQ(VkGiGetLayerFromName(&found, "Cut"), Code(9, 29));
}

TEST_F(LayerApi, NewLayerHasBlackColour) {
    void* l = NewLayer(1);
    VKCOLOR color{};
    // Kind 9 and byte 0x55 differ from the expected 1 and 0, so the checks below pass only if the
    // call wrote both fields.
    color.name = "caller's";
    color.kind = 9;
    color.value[1] = 0x55;
    int has = 0;
    EXPECT_EQ(VkGiGetLayerColor(l, &color, &has), 0u);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(color.kind, 1);
    EXPECT_EQ(color.value[1], 0);
    EXPECT_EQ(color.name, "caller's");  // reading a colour never writes the caller's name
    char name[32];
    EXPECT_EQ(VkGiGetLayerColorName(l, name), 0u);
    EXPECT_STREQ(name, "R=0,G=0,B=0");

    VKCOLOR cyan{};
    cyan.kind = 0;
    cyan.value[0] = 0xFF;
    cyan.value[3] = 0x10;
    // The stored name comes from the third argument; `cyan.name` is left empty.
    EXPECT_EQ(VkGiSetLayerColor(l, &cyan, "Cyan"), 0u);
    EXPECT_EQ(VkGiGetLayerColor(l, &color, &has), 0u);
    EXPECT_EQ(color.kind, 0);
    EXPECT_EQ(color.value[0], 0xFF);
    EXPECT_EQ(color.value[3], 0x10);
    EXPECT_EQ(VkGiGetLayerColorName(l, name), 0u);
    EXPECT_STREQ(name, "Cyan");
    // The path colour functions reach the layer's one colour whatever the index.
    EXPECT_EQ(VkGiSetPathColorName(2, l, "Renamed"), 0u);
    EXPECT_EQ(VkGiGetPathColorName(7, l, name), 0u);
    EXPECT_STREQ(name, "Renamed");
    EXPECT_EQ(VkGiGetPathColor(-3, l, &color, &has), 0u);
    EXPECT_EQ(has, 1);
}

// Null and a handle of the wrong type get different codes, and these vary by function: a group
// gives Code(3, 14) from the name and delete functions but Code(3, 7) from the colour ones.
TEST_F(LayerApi, HandleChecksOfLayerFunctions) {
    void* l = NewLayer(1);
    void* group = nullptr;
    ASSERT_EQ(VkGiCreateArt(1, 3, nullptr, &group), 0u);
    char text[32];
    VKCOLOR color{};
    int has = 0;
    struct Case {
        const char* what;
        unsigned long code, expected;
    } cases[] = {
        {"name of null", VkGiGetLayerName(nullptr, text), Code(3, 16)},
        {"name of group", VkGiGetLayerName(group, text), Code(3, 14)},
        {"set name of null", VkGiSetLayerName(nullptr, "x"), Code(6, 16)},
        {"set name of group", VkGiSetLayerName(group, "x"), Code(3, 14)},
        {"delete null", VkGiDeleteLayer(nullptr), Code(3, 16)},
        {"delete group", VkGiDeleteLayer(group), Code(3, 14)},
        {"colour of null", VkGiGetLayerColor(nullptr, &color, &has), Code(6, 16)},
        {"colour of group", VkGiGetLayerColor(group, &color, &has), Code(3, 7)},
        {"set colour of group", VkGiSetLayerColor(group, &color, "x"), Code(3, 7)},
        {"colour name of null", VkGiGetLayerColorName(nullptr, text), Code(6, 16)},
        {"colour name of group", VkGiGetLayerColorName(group, text), Code(3, 7)},
    };
    // The calls already ran, in row order, while the array was being filled. The refused deletions
    // therefore had to leave `group` usable for the colour rows after them.
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
    EXPECT_EQ(VkGiDeleteLayer(l), 0u);  // takes the group with it
    short count = 5;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 0);
    // The same call succeeded at the top of the test; without a layer there is nowhere to put the
    // art.
    EXPECT_EQ(VkGiCreateArt(1, 3, nullptr, &group), Code(3, 6));
}

TEST_F(LayerApi, LayerOfAnotherDocumentIsNotDeleted) {
    void* foreign = NewLayer(1);
    short index = 0;
    ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);
    NewLayer(1);
    // The second document is active now, so the call returns 0 but removes nothing. Success here
    // does not prove that the layer is gone.
    EXPECT_EQ(VkGiDeleteLayer(foreign), 0u);
    ASSERT_EQ(VkGiSetActiveDocument(0), 0u);
    short count = 0;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(NameOf(foreign), "Layer1");
}

}  // namespace
