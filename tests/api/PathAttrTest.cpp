// The attribute word (flags, property bits, start segment), pattern ids and plot information of art.
#include "api/TestDocument.h"

namespace {

// Checks the attribute data that can be attached to art: one word shared by flags, property bits
// and start segment, and a separate plot part shared by pattern id and plot information. Tests
// write through one setter and read through the other getters, to show what a write keeps, clears
// or creates. `Flags` and `Start` preset their outputs to values no test expects, so a getter that
// returns 0 without writing is caught.
class PathAttrs : public TestDocument {
protected:
    unsigned char Flags(void* art) {
        unsigned char flags = 0xEE;
        EXPECT_EQ(VkGiGetPathAttrFlag(art, &flags), 0u);
        return flags;
    }
    short Start(void* art) {
        short segment = 0x5A5A;
        EXPECT_EQ(VkGiGetPathStartSegment(art, &segment), 0u);
        return segment;
    }
};

// The three writers treat the shared word differently: a flag write replaces all of it, a start
// write keeps the flags, and a prop write ORs its bits in. For example, flags 0x01 and prop 0x0110
// read back as flags 0x11, while bit 8 shows up in neither getter and the start stays 0. Order
// therefore matters: flags must be written before the start segment.
TEST_F(PathAttrs, WordWrites) {
    enum Op { kFlag, kProp, kStart };
    struct Step {
        Op op;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        unsigned char flags;
        short start;
    } cases[] = {
        {"start then flags clears the start", {{kStart, 5}, {kFlag, 0x07}}, 0x07, 0},
        {"flags then start keeps the flags", {{kFlag, 0x07}, {kStart, 5}}, 0x07, 5},
        {"negative prop sets the high half", {{kProp, -1}}, 0xFF, -1},
        {"prop ORs into the flags", {{kFlag, 0x01}, {kProp, 0x0110}}, 0x11, 0},
        {"prop above the flags keeps them", {{kFlag, 0x02}, {kProp, 0x0400}}, 0x02, 0},
        {"negative start", {{kFlag, 0x80}, {kStart, -2}}, 0x80, -2},
        {"flag 0 keeps the record but clears it", {{kProp, -1}, {kFlag, 0}}, 0x00, 0},
    };
    // Fresh art per case, since prop bits accumulate and would leak into the next row.
    for (const Case& c : cases) {
        void* art = Make(4);
        for (const Step& s : c.steps) {
            const unsigned long code = s.op == kFlag   ? VkGiSetPathAttrFlag(art, static_cast<unsigned char>(s.value))
                                       : s.op == kProp ? VkGiSetPathProp(art, static_cast<short>(s.value))
                                                       : VkGiSetPathStartSegment(art, static_cast<short>(s.value));
            EXPECT_EQ(code, 0u) << c.what;
        }
        EXPECT_EQ(Flags(art), c.flags) << c.what;
        EXPECT_EQ(Start(art), c.start) << c.what;
    }
}

TEST_F(PathAttrs, ReadsWithoutRecordCreateNothing) {
    void* group = Make(1);  // attributes work on any art
    EXPECT_EQ(Flags(group), 0);
    EXPECT_EQ(Start(group), 0);
    long id = 0;
    // `id` is passed by reference and begins at 0, so -1 is written by the call as the value for
    // no pattern.
    EXPECT_EQ(VkGiGetPathPatternID(group, id), 0u);
    EXPECT_EQ(id, -1);
    int value = 77;
    char text[16] = "same";
    // A missing plot part gives the same code as null art, so the code alone cannot tell the two
    // apart.
    EXPECT_EQ(VkGiGetPathPlotInfo(group, value, text), Code(6, 16));
    EXPECT_EQ(value, 77);
    EXPECT_STREQ(text, "same");
    // A record made by a flag write still has no plot-info part.
    ASSERT_EQ(VkGiSetPathAttrFlag(group, 0x02), 0u);
    EXPECT_EQ(VkGiGetPathPlotInfo(group, value, text), Code(6, 16));
    EXPECT_EQ(VkGiGetPathPatternID(group, id), 0u);
    EXPECT_EQ(id, -1);
}

// Whichever setter comes first creates the plot part and gives the other field its default: id -1
// after a plot-info write, value 0 and empty text after a pattern-id write.
TEST_F(PathAttrs, PatternIdAndPlotInfoShareThePlotPart) {
    void* path = Make(4);
    ASSERT_EQ(VkGiSetPathPlotInfo(path, 3, "x"), 0u);
    long id = 0;
    EXPECT_EQ(VkGiGetPathPatternID(path, id), 0u);
    EXPECT_EQ(id, -1);
    int value = 0;
    char text[16] = "";
    EXPECT_EQ(VkGiGetPathPlotInfo(path, value, text), 0u);
    EXPECT_EQ(value, 3);
    EXPECT_STREQ(text, "x");
    ASSERT_EQ(VkGiSetPathPatternID(path, 42), 0u);
    EXPECT_EQ(VkGiGetPathPatternID(path, id), 0u);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(Flags(path), 0);  // the plot part does not touch the word

    // A new path is needed because `path` already has plot information. `value` and `text` still
    // hold 3 and "x" from the earlier read, so the 0 and "" below must come from this one.
    void* other = Make(4);
    ASSERT_EQ(VkGiSetPathPatternID(other, 9), 0u);
    EXPECT_EQ(VkGiGetPathPlotInfo(other, value, text), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_STREQ(text, "");
}

TEST_F(PathAttrs, NullArtIsRefusedEverywhere) {
    unsigned char flags = 0;
    short segment = 0;
    long id = 0;
    int value = 0;
    char text[8];
    // The output arguments are valid, which leaves the null art as the reason for the refusal.
    const unsigned long codes[] = {
        VkGiGetPathAttrFlag(nullptr, &flags),     VkGiSetPathAttrFlag(nullptr, 1),
        VkGiSetPathProp(nullptr, 1),              VkGiGetPathStartSegment(nullptr, &segment),
        VkGiSetPathStartSegment(nullptr, 1),      VkGiGetPathPatternID(nullptr, id),
        VkGiSetPathPatternID(nullptr, 1),         VkGiGetPathPlotInfo(nullptr, value, text),
        VkGiSetPathPlotInfo(nullptr, 1, "x"),
    };
    for (unsigned long code : codes) EXPECT_EQ(code, Code(6, 16));
}

}  // namespace
