// Colour slots of paths: which kinds fill which slot, the refusal codes, names, and colour functions on art
// that has no colour.
#include "api/TestDocument.h"

namespace {

// Checks the two colour slots of a path, numbered 1 and 2, by writing a colour and reading both
// slots back. Whether a write is accepted depends on the slot, the colour's kind and whether the
// slot is already filled. `Color` builds recognisable values and `SlotValue` condenses a slot to
// one number, so a test can see that the other slot was left alone. Return codes need care,
// because some writes return 0 and store nothing.
class PathColors : public TestDocument {
protected:
    // The second byte is one more than the first, so 30 is stored as 30 and 31 and a read can be
    // checked on both.
    static VKCOLOR Color(short kind, unsigned char v) {
        VKCOLOR c{};
        c.kind = kind;
        c.value[0] = v;
        c.value[1] = static_cast<unsigned char>(v + 1);
        return c;
    }
    // 0: empty, otherwise the first value byte of the slot's colour.
    int SlotValue(void* path, short slot) {
        VKCOLOR c{};
        int has = -1;
        EXPECT_EQ(VkGiGetPathColor(slot, path, &c, &has), 0u);
        // A stored first byte of 0 would look like an empty slot, so colours checked through this
        // helper need a non-zero `v`.
        return has == 0 ? 0 : c.value[0];
    }
};

// Kinds 2 and 3 are accepted in slot 1 and refused in slot 2. Kind 7 into empty slot 1 returns 0
// although the slot stays empty, so a caller cannot take 0 as proof that the colour was stored.
TEST_F(PathColors, KindsAndSlots) {
    struct Case {
        short slot, kind;
        unsigned long expected;
        int slot1, slot2;  // first value byte afterwards, 0 when empty
    } cases[] = {
        {1, 0, 0, 50, 0},
        {2, 1, 0, 0, 50},
        {1, 2, 0, 50, 0},
        {1, 3, 0, 50, 0},
        {2, 2, Code(5, 10), 0, 0},
        {2, 3, Code(5, 10), 0, 0},
        {3, 1, Code(5, 10), 0, 0},
        {0, 2, Code(5, 10), 0, 0},
        {3, 7, Code(6, 10), 0, 0},  // a kind no slot is prepared for, then the slot check
        {1, 7, 0, 0, 0},            // empty slot, unknown kind: no record to receive it
    };
    for (const Case& c : cases) {
        // A new path per row keeps both slots empty at the start; a filled slot would take kind 7.
        void* path = Make(4);
        VKCOLOR color = Color(c.kind, 50);
        EXPECT_EQ(VkGiSetPathColor(c.slot, path, &color, "n"), c.expected) << c.slot << "/" << c.kind;
        EXPECT_EQ(SlotValue(path, 1), c.slot1) << c.slot << "/" << c.kind;
        EXPECT_EQ(SlotValue(path, 2), c.slot2) << c.slot << "/" << c.kind;
    }
}

TEST_F(PathColors, FilledSlotTakesAnyKindAndRefusalsChangeNothing) {
    void* path = Make(4);
    VKCOLOR color = Color(1, 10);
    ASSERT_EQ(VkGiSetPathColor(2, path, &color, "Black"), 0u);
    color = Color(2, 20);
    // Being filled does not lift the slot rule for kind 2: the write is refused, and the old name
    // and value survive.
    EXPECT_EQ(VkGiSetPathColor(2, path, &color, "Spot"), Code(5, 10));
    char name[32];
    EXPECT_EQ(VkGiGetPathColorName(2, path, name), 0u);
    EXPECT_STREQ(name, "Black");
    EXPECT_EQ(SlotValue(path, 2), 10);
    // The refused colour is not diverted to slot 1 either, though that slot accepts kind 2.
    EXPECT_EQ(SlotValue(path, 1), 0);
    color = Color(7, 30);  // a filled slot receives even a kind outside 0..3
    EXPECT_EQ(VkGiSetPathColor(2, path, &color, "Odd"), 0u);
    VKCOLOR read{};
    int has = 0;
    EXPECT_EQ(VkGiGetPathColor(2, path, &read, &has), 0u);
    EXPECT_EQ(read.kind, 7);
    EXPECT_EQ(read.value[1], 31);
}

// An empty slot reads as "None" and ignores a rename while still returning 0. Once a colour is
// stored, the same rename call takes effect.
TEST_F(PathColors, NamesOfSlots) {
    void* path = Make(4);
    char name[32] = "";
    EXPECT_EQ(VkGiGetPathColorName(1, path, name), 0u);
    EXPECT_STREQ(name, "None");
    EXPECT_EQ(VkGiSetPathColorName(1, path, "Ghost"), 0u);  // an empty slot stays empty
    EXPECT_EQ(VkGiGetPathColorName(1, path, name), 0u);
    EXPECT_STREQ(name, "None");
    EXPECT_EQ(SlotValue(path, 1), 0);
    VKCOLOR color = Color(3, 40);
    ASSERT_EQ(VkGiSetPathColor(1, path, &color, "Registration"), 0u);
    EXPECT_EQ(VkGiSetPathColorName(1, path, "Reg"), 0u);
    EXPECT_EQ(VkGiGetPathColorName(1, path, name), 0u);
    EXPECT_STREQ(name, "Reg");
}

// The code tells the reason for a refusal: on a path, reading slot 0 or 3 gives Code(5, 9), on a
// group reading gives Code(6, 9), and null art gives Code(6, 16). Renaming slot 0 and renaming on
// a group share Code(6, 10).
TEST_F(PathColors, ChecksOnSlotsAndArtKinds) {
    void* path = Make(4);
    void* group = Make(1);
    VKCOLOR color = Color(1, 1);
    // The rows below share this record, so finding it unchanged at the end covers the refused
    // reads as well as the empty slot.
    color.name = "kept";
    int has = 7;
    char name[32];
    struct Case {
        const char* what;
        unsigned long code, expected;
    } cases[] = {
        {"read slot 3", VkGiGetPathColor(3, path, &color, &has), Code(5, 9)},
        {"read slot 0", VkGiGetPathColor(0, path, &color, &has), Code(5, 9)},
        {"name slot 3", VkGiGetPathColorName(3, path, name), Code(5, 9)},
        {"rename slot 0", VkGiSetPathColorName(0, path, "x"), Code(6, 10)},
        {"read group", VkGiGetPathColor(1, group, &color, &has), Code(6, 9)},
        {"name group", VkGiGetPathColorName(1, group, name), Code(6, 9)},
        {"write group", VkGiSetPathColor(1, group, &color, "x"), Code(6, 10)},
        {"rename group", VkGiSetPathColorName(1, group, "x"), Code(6, 10)},
        {"read null", VkGiGetPathColor(1, nullptr, &color, &has), Code(6, 16)},
        {"write null", VkGiSetPathColor(1, nullptr, &color, "x"), Code(6, 16)},
        {"name null", VkGiGetPathColorName(1, nullptr, name), Code(6, 16)},
        {"rename null", VkGiSetPathColorName(1, nullptr, "x"), Code(6, 16)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
    // Set again so that the 0 expected next can only come from the successful read.
    has = 7;
    EXPECT_EQ(VkGiGetPathColor(1, path, &color, &has), 0u);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(color.value[0], 1);  // an empty slot leaves the caller's record unwritten
    EXPECT_EQ(color.name, "kept");
}

}  // namespace
