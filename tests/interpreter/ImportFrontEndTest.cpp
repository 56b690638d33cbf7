// End-to-end tests of the importer's front end: result codes, the receiving document and layer, step sizes,
// dialect detection from the first bytes, and the file read in chunks with every byte fed once.
#include "interpreter/CVkPLTFormat.h"
#include "interpreter/ImportTestSupport.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace importtest {
namespace {

constexpr unsigned long kNothingDrawn = 1;

struct ResultCase {
    const char* name;
    std::string bytes;
    unsigned long expected;
};

class ImportResult : public ImportTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ImportResult, ReturnsCodeAndKeepsTheLayer) {
    const ResultCase& c = GetParam();
    EXPECT_EQ(c.expected, Import(c.bytes)) << c.name;
    Document doc = ReadActiveDocument();
    ASSERT_EQ(1, doc.layerCount);
    EXPECT_EQ("SVPlotFileLayer", doc.layerName);
    EXPECT_EQ(c.expected == 0, !doc.paths.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportResult,
    ::testing::Values(
        ResultCase{"EmptyFile", "", kNothingDrawn},
        ResultCase{"OnlyPenUpMoves", "IN;PU100,100;PA200,0;PU;", kNothingDrawn},
        ResultCase{"OnlyGpglMoves", Etx("H|M100,100|O10,10|"), kNothingDrawn},
        // The last command of a file without a final terminator is never executed.
        ResultCase{"UnterminatedLastCommand", "PD;PA100,100", kNothingDrawn},
        ResultCase{"TerminatedLastCommand", "PD;PA100,100;", 0},
        ResultCase{"GpglDraw", Etx("M0,0|D100,0|"), 0}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, MissingFileFailsAfterCreatingTheDocument) {
    short index = -1;
    double step = 0.0;
    const std::string missing = (dir_ / "no such file.plt").string();
    EXPECT_EQ(gMakeErrCode(1, 2), VkImPLTToVIF(missing.c_str(), 0, &index, &step));
    EXPECT_EQ(0, index);
    short active = -1;
    EXPECT_EQ(0u, VkGiGetActiveDocumentIndex(&active));
    EXPECT_EQ(index, active);
    short layers = -1;
    EXPECT_EQ(0u, VkGiGetLayerCount(&layers));
    EXPECT_EQ(0, layers) << "the layer is made only once the file is open";
}

TEST_F(ImportTest, FolderIsNotReadAsAnEmptyPlot) {
    short index = -1;
    double step = 0.0;
    // Opening a folder read-only succeeds on this platform, reading it does not: that must not pass for an
    // empty plot file (code 1) or a success.
    EXPECT_EQ(gMakeErrCode(1, 3), VkImPLTToVIF(dir_.string().c_str(), 0, &index, &step));
}

TEST_F(ImportTest, NullArgumentsAreRefusedOrDefaulted) {
    short index = -1;
    double step = 0.0;
    EXPECT_EQ(gMakeErrCode(1, 2), VkImPLTToVIF(nullptr, 0, &index, &step));
    EXPECT_EQ(gMakeErrCode(9, 29), VkImPLTToVIF(WriteFile("PD;PA1,1;").c_str(), 1, nullptr, &step));
    // Without a step size the default applies; without an index to write the new document is still made.
    EXPECT_EQ(0u, VkImPLTToVIF(WriteFile("PU0,0;PD100,200;").c_str(), 0, nullptr, nullptr));
    Document doc = ReadActiveDocument();
    ASSERT_EQ(1u, doc.paths.size());
    EXPECT_DOUBLE_EQ(100 * 0.025, doc.paths[0].components[0].points[1].anchor.x);
}

TEST_F(ImportTest, PlotFormatOpensReadsOnlyAndClosesOnce) {
    CVkPLTFormat defaulted(0.0), given(-0.5);
    EXPECT_EQ(0.025, defaulted.StepSize());
    EXPECT_EQ(-0.5, given.StepSize());
    EXPECT_EQ(gMakeErrCode(1, 17), given.ExportFromVIF());
    EXPECT_EQ(gMakeErrCode(1, 2), given.Open((dir_ / "missing.plt").string().c_str(), "rb"));
    EXPECT_EQ(0u, given.Open(WriteFile("PU;").c_str(), "rb"));
    EXPECT_EQ(0u, given.Close());
    EXPECT_EQ(0u, given.Close()) << "a second Close has nothing to close";
}

TEST_F(ImportTest, NonFiniteStepSizeIsCarriedWithoutFailing) {
    // Taken over unchanged like any other non-zero step: the coordinates are not finite then, and the path is
    // open because its ends are not within 0.1 mm of each other.
    for (double step : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(0u, Import("PU0,0;PD100,0,0,0;", step)) << step;
        Document doc = ReadActiveDocument();
        ASSERT_EQ("O:B3", Outline(doc)) << step;
    }
}

TEST_F(ImportTest, ExistingDocumentGetsTheLayerInFront) {
    short first = -1, second = -1;
    ASSERT_EQ(0u, VkGiCreateDocument(0, &first));
    void* own = nullptr;
    ASSERT_EQ(0u, VkGiCreateLayer(0, nullptr, &own));
    ASSERT_EQ(0u, VkGiSetLayerName(own, "Own"));
    ASSERT_EQ(0u, VkGiCreateDocument(0, &second));

    short index = first;
    double step = 0.0;
    EXPECT_EQ(0u, VkImPLTToVIF(WriteFile("PU0,0;PD10,0;").c_str(), 1, &index, &step));
    EXPECT_EQ(first, index);
    short active = -1;
    EXPECT_EQ(0u, VkGiGetActiveDocumentIndex(&active));
    EXPECT_EQ(first, active);
    Document doc = ReadActiveDocument();
    EXPECT_EQ(2, doc.layerCount);
    EXPECT_EQ("SVPlotFileLayer", doc.layerName);
    EXPECT_EQ("O:B2", Outline(doc));
    void* layer1 = nullptr;
    char name[64] = {};
    ASSERT_EQ(0u, VkGiGetLayer(&layer1, 1));
    ASSERT_EQ(0u, VkGiGetLayerName(layer1, name));
    EXPECT_STREQ("Own", name);
}

TEST_F(ImportTest, ExistingDocumentMustExist) {
    short made = -1;
    ASSERT_EQ(0u, VkGiCreateDocument(0, &made));
    double step = 0.0;
    for (short bad : {short(-1), short(1), short(300)}) {
        short index = bad;
        EXPECT_EQ(gMakeErrCode(9, 29), VkImPLTToVIF(WriteFile("PD;PA1,1;").c_str(), 1, &index, &step)) << bad;
    }
}

struct StepCase {
    double step;
    double mmPerUnit;  // what one plotter unit becomes
};

class ImportStep : public ImportTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ImportStep, ScalesEveryCoordinate) {
    const StepCase& c = GetParam();
    Document doc = ImportOk("PU0,0;PD100,200;", c.step);
    ASSERT_EQ("O:B2", Outline(doc));
    const VKPOINT end = doc.paths[0].components[0].points[1].anchor;
    EXPECT_DOUBLE_EQ(100 * c.mmPerUnit, end.x);
    EXPECT_DOUBLE_EQ(200 * c.mmPerUnit, end.y);
}

INSTANTIATE_TEST_SUITE_P(Steps, ImportStep,
                         ::testing::Values(StepCase{0.0, 0.025},  // 0.0 means the default
                                           StepCase{0.025, 0.025}, StepCase{0.1, 0.1}, StepCase{0.01, 0.01},
                                           StepCase{-0.025, -0.025}));  // taken over unchanged

struct DialectCase {
    const char* name;
    std::string bytes;
    bool hpgl;
};

class ImportDialect : public ImportTest, public ::testing::WithParamInterface<DialectCase> {};

// The lower-case HP-GL drawing pu0,0;pd100,0; draws nothing when read as GP-GL (lower-case letters are stray
// bytes there), and the GP-GL drawing M0,0 D100,0 draws nothing when read as HP-GL, so whether a path appears
// tells the detected dialect.
TEST_P(ImportDialect, DetectedFromTheFirstBytes) {
    const DialectCase& c = GetParam();
    const bool hpglDrawing = c.bytes.find("pd100,0;") != std::string::npos;
    EXPECT_EQ(hpglDrawing == c.hpgl ? 0u : kNothingDrawn, Import(c.bytes)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ImportDialect,
    ::testing::Values(DialectCase{"Mnemonic", "IN;pu0,0;pd100,0;", true},
                      DialectCase{"LowerCase", "pu0,0;pd100,0;", true},
                      DialectCase{"EscapeFirst", "\x1b.(pu0,0;pd100,0;", true},
                      DialectCase{"EscapeFirstWithGpglDrawing", Etx("\x1bM0,0|D100,0|"), true},
                      DialectCase{"BangG", "!gpu0,0;pd100,0;", true},
                      // A leading space is the first byte of the pair, and (space, p) is no mnemonic.
                      DialectCase{"LeadingSpace", " pu0,0;pd100,0;", false},
                      DialectCase{"GpglMove", Etx("M0,0|D100,0|"), false},
                      // The line feed clears the pending H; the digit after the pending M decides.
                      DialectCase{"HomeLineFeedMove", Etx("H\nM0,0|D100,0|"), false},
                      DialectCase{"HpglDrawingAfterGpglStart", "M1pu0,0;pd100,0;", false},
                      // Thirteen control bytes leave the mnemonic pd as bytes 14 and 15 of the look-ahead...
                      DialectCase{"MnemonicEndsTheLookAhead", std::string(13, '\n') + "pd0,0;pu0,0;pd100,0;", true},
                      // ...fourteen leave only its first letter, and a file still undecided is GP-GL.
                      DialectCase{"MnemonicBeyondTheLookAhead", std::string(14, '\n') + "pd0,0;pu0,0;pd100,0;",
                                  false}),
    [](const ::testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, ShortFilesAreDetectedFromTheBytesTheyHave) {
    // PU alone is HP-GL and draws nothing; P alone is GP-GL and draws nothing: both end as "nothing drawn"
    // without reading beyond the end.
    EXPECT_EQ(kNothingDrawn, Import("PU"));
    EXPECT_EQ(kNothingDrawn, Import("P"));
}

// Files larger than one read chunk, with a command split across the chunk boundary and a file that ends
// exactly on a boundary: each byte must reach the interpreter once, in order.
TEST_F(ImportTest, CommandsAcrossReadChunksAreSeenWhole) {
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t total : {kChunk + 8, 2 * kChunk, 3 * kChunk + 1}) {
        const std::string head = "IN;PU0,0;";
        const std::string drawing = "PD100,200;PU;";
        // The drawing starts five bytes before the first boundary, so PD100,200; is split after "PD100".
        std::string bytes = head + std::string(kChunk - 5 - head.size(), ' ') + drawing;
        bytes += std::string(total - bytes.size(), ' ');
        ASSERT_EQ(total, bytes.size());
        Document doc = ImportOk(bytes);
        ASSERT_EQ("O:B2", Outline(doc)) << total;
        EXPECT_DOUBLE_EQ(2.5, doc.paths[0].components[0].points[1].anchor.x);
        EXPECT_DOUBLE_EQ(5.0, doc.paths[0].components[0].points[1].anchor.y);
    }
}

TEST_F(ImportTest, PathIsOpenedAsGiven) {
    // No expansion of any kind: the bytes name the file.
    const std::string name = "a %s *?[x] ~ $HOME plot.plt";
    std::string path = WriteFile("PU0,0;PD10,0;", name);
    short index = -1;
    double step = 0.0;
    EXPECT_EQ(0u, VkImPLTToVIF(path.c_str(), 0, &index, &step));
    EXPECT_EQ("O:B2", Outline(ReadActiveDocument()));
}

TEST_F(ImportTest, EachImportMakesItsOwnDocumentAndStartsFresh) {
    // The plotter state of one import must not leak into the next: the pen is down at the end of the first.
    EXPECT_EQ(0u, Import("PU0,0;PD10,0;"));
    short index = -1;
    double step = 0.0;
    EXPECT_EQ(kNothingDrawn, VkImPLTToVIF(WriteFile("PA20,0;").c_str(), 0, &index, &step))
        << "PA with the pen up of a fresh import draws nothing";
    EXPECT_EQ(1, index);
    EXPECT_EQ("", Outline(ReadActiveDocument()));
}

}  // namespace
}  // namespace importtest
