// The import with panel settings and its report, through the exported functions: the dialect setting, the
// records that carry their own size, and the report of the most recent import.
#include <gtest/gtest.h>
#include <vk/Vk.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "ImportTestSupport.h"

namespace {

using importtest::Outline;
using importtest::ReadActiveDocument;

VKIMPORTSETTINGS Settings(int dialect = VK_IM_DIALECT_AUTO) {
    VKIMPORTSETTINGS s{};
    s.size = sizeof s;
    s.dialect = dialect;
    return s;
}

VKIMPORTREPORT EmptyRecord() {
    VKIMPORTREPORT r;
    std::memset(&r, 0xAB, sizeof r);  // every byte the import leaves alone stays visible
    r.size = sizeof r;
    return r;
}

class SettingsTest : public importtest::ImportTest {
protected:
    unsigned long ImportWith(const std::string& bytes, const VKIMPORTSETTINGS* settings, VKIMPORTREPORT* report,
                             double step = 0.0) {
        short index = -1;
        return VkImPLTToVIFWithSettings(WriteFile(bytes).c_str(), 0, &index, &step, settings, report);
    }
};

std::string Bytes(const unsigned char* b, unsigned int n) { return std::string(reinterpret_cast<const char*>(b), n); }

// A file that starts the way HP-GL/2 files of CAD programs do: the first pair is no mnemonic of the firmware,
// so the detection takes it for GP-GL. (Read as GP-GL, its bytes make no drawing command: D comes without
// parameters.)
const char kBeginsWithBP[] = "BPIN;PA0,0;PD;PA400,0,400,400;PU;";
const char kHpglLine[] = "IN;PA0,0;PD;PA400,0;PU;";

struct DialectCase {
    const char* name;
    const char* file;
    int setting;
    unsigned long result;
    const char* outline;  // of layer 0
    int dialect;
    int detected;
    int rule;
    const char* deciding;
    long long decidingOffset;
};

const DialectCase kDialectCases[] = {
    {"bp_detected_as_gpgl", kBeginsWithBP, VK_IM_DIALECT_AUTO, VK_IM_NOTHING_DRAWN, "", VK_IM_DIALECT_GPGL,
     VK_IM_DIALECT_GPGL, VK_IM_DETECTED_NOT_MNEMONIC, "BP", 0},
    {"bp_set_to_hpgl", kBeginsWithBP, VK_IM_DIALECT_HPGL, 0, "O:B3", VK_IM_DIALECT_HPGL, VK_IM_DIALECT_GPGL,
     VK_IM_DETECTED_NOT_MNEMONIC, "BP", 0},
    {"in_detected_as_hpgl", kHpglLine, VK_IM_DIALECT_AUTO, 0, "O:B2", VK_IM_DIALECT_HPGL,
     VK_IM_DIALECT_HPGL, VK_IM_DETECTED_MNEMONIC, "IN", 0},
    // Read as GP-GL, the HP-GL commands are unknown characters and draw nothing.
    {"in_set_to_gpgl", kHpglLine, VK_IM_DIALECT_GPGL, VK_IM_NOTHING_DRAWN, "", VK_IM_DIALECT_GPGL,
     VK_IM_DIALECT_HPGL, VK_IM_DETECTED_MNEMONIC, "IN", 0},
    // A comment line, then an escape-less IN: the line feed clears the pending byte, ';' and 'I' then pair.
    {"comment_then_in_set_to_hpgl", "CO\"sheet\";\nIN;PA0,0;PD;PA400,0;PU;", VK_IM_DIALECT_HPGL, 0, "O:B2",
     VK_IM_DIALECT_HPGL, VK_IM_DIALECT_GPGL, VK_IM_DETECTED_NOT_MNEMONIC, "CO", 0},
    {"gpgl_detected_from_digit", "H\nM100,100\nD500,100\n", VK_IM_DIALECT_AUTO, 0, "O:B2", VK_IM_DIALECT_GPGL,
     VK_IM_DIALECT_GPGL, VK_IM_DETECTED_DIGIT, "M1", 2},
    {"escape_decides_hpgl", "\x1B.(IN;PA0,0;PD;PA400,0;PU;", VK_IM_DIALECT_AUTO, 0, "O:B2", VK_IM_DIALECT_HPGL,
     VK_IM_DIALECT_HPGL, VK_IM_DETECTED_ESCAPE, "\x1B", 0},
    {"empty_file_decides_nothing", "", VK_IM_DIALECT_AUTO, VK_IM_NOTHING_DRAWN, "", VK_IM_DIALECT_GPGL,
     VK_IM_DIALECT_GPGL, VK_IM_DETECTED_NO_DECISION, "", -1},
};

class DialectSetting : public SettingsTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectSetting, ReadsInTheDialectAndReportsWhatDecidedIt) {
    const DialectCase& c = GetParam();
    const VKIMPORTSETTINGS settings = Settings(c.setting);
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(c.file, &settings, &report), c.result);
    EXPECT_EQ(Outline(ReadActiveDocument()), c.outline);

    EXPECT_EQ(report.size, sizeof report);
    EXPECT_EQ(report.result, c.result);
    EXPECT_EQ(report.dialect, c.dialect);
    EXPECT_EQ(report.dialectSet, c.setting != VK_IM_DIALECT_AUTO ? 1 : 0);
    EXPECT_EQ(report.detectedDialect, c.detected);
    EXPECT_EQ(report.detectionRule, c.rule);
    EXPECT_EQ(Bytes(report.decidingBytes, report.decidingCount), c.deciding);
    EXPECT_EQ(report.decidingOffset, c.decidingOffset);
    const std::string file = c.file;
    EXPECT_EQ(Bytes(report.firstBytes, report.firstByteCount), file.substr(0, 15));
    EXPECT_EQ(report.bytesRead, file.size());
}

INSTANTIATE_TEST_SUITE_P(Files, DialectSetting, ::testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, NoSettingsAndZeroedSettingsReadLikeThePlainImport) {
    const std::string file = "IN;PU0,0;PD400,0,400,400;PU;CI100;";
    ASSERT_EQ(Import(file), 0u);
    const std::string plain = Outline(ReadActiveDocument());
    EXPECT_EQ(ImportWith(file, nullptr, nullptr), 0u);
    EXPECT_EQ(Outline(ReadActiveDocument()), plain);
    const VKIMPORTSETTINGS zeroed = Settings();
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(file, &zeroed, &report), 0u);
    EXPECT_EQ(Outline(ReadActiveDocument()), plain);
    EXPECT_EQ(report.layers, 1u);
}

TEST_F(SettingsTest, RecordSizesAreChecked) {
    const std::string file = WriteFile(kBeginsWithBP);
    double step = 0.0;
    short index = -1;
    VKIMPORTSETTINGS settings = Settings(VK_IM_DIALECT_HPGL);
    VKIMPORTREPORT report = EmptyRecord();

    // Too small to hold the size field: refused before anything is made.
    for (unsigned int size : {0u, 1u, 3u}) {
        settings.size = size;
        EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 0, &index, &step, &settings, &report),
                  VK_IM_ERROR_RECORD_SIZE);
        settings.size = sizeof settings;
        report.size = size;
        EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 0, &index, &step, &settings, &report),
                  VK_IM_ERROR_RECORD_SIZE);
        report.size = sizeof report;
    }
    short active = 0;
    EXPECT_EQ(VkGiGetActiveDocumentIndex(&active), 0u);
    EXPECT_EQ(active, -1) << "no document was made";

    // A record that ends before the dialect gives the default dialect; one that holds it sets it.
    settings.size = static_cast<unsigned int>(offsetof(VKIMPORTSETTINGS, dialect));
    EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 0, &index, &step, &settings, &report), VK_IM_NOTHING_DRAWN);
    settings.size = static_cast<unsigned int>(offsetof(VKIMPORTSETTINGS, dialect) + sizeof(int));
    settings.mediaWidth = std::numeric_limits<double>::quiet_NaN();  // beyond the record: not read
    EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 0, &index, &step, &settings, &report), 0u);

    // A report record shorter than the library's gets what fits, and its size stays the caller's.
    VKIMPORTREPORT small = EmptyRecord();
    small.size = static_cast<unsigned int>(offsetof(VKIMPORTREPORT, dialectSet));
    settings = Settings(VK_IM_DIALECT_HPGL);
    EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 0, &index, &step, &settings, &small), 0u);
    EXPECT_EQ(small.size, offsetof(VKIMPORTREPORT, dialectSet));
    EXPECT_EQ(small.result, 0u);
    EXPECT_EQ(small.dialect, VK_IM_DIALECT_HPGL);
    unsigned char untouched[sizeof small];
    std::memset(untouched, 0xAB, sizeof untouched);
    const std::size_t rest = offsetof(VKIMPORTREPORT, dialectSet);
    EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(&small) + rest, untouched + rest, sizeof small - rest), 0);
}

TEST_F(SettingsTest, SettingsOutsideTheirValuesAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        int dialect;
        double width, height;
    };
    const Case cases[] = {{3, 0, 0}, {-1, 0, 0}, {0, 210, 0}, {0, 0, 297}, {0, -210, 297}, {0, nan, 297},
                          {0, 210, inf}};
    for (const Case& c : cases) {
        VKIMPORTSETTINGS s = Settings(c.dialect);
        s.mediaWidth = c.width;
        s.mediaHeight = c.height;
        VKIMPORTREPORT report = EmptyRecord();
        EXPECT_EQ(ImportWith("IN;PD400,0;PU;", &s, &report), VK_IM_ERROR_SETTING)
            << c.dialect << " " << c.width << " x " << c.height;
        EXPECT_EQ(report.result, VK_IM_ERROR_SETTING);
        EXPECT_EQ(report.bytesRead, 0u);
    }
}

TEST_F(SettingsTest, TheLastReportIsThatOfTheMostRecentImportOfEitherFunction) {
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(VkImGetLastImportReport(nullptr), VK_IM_ERROR_NULL);
    report.size = 2;
    EXPECT_EQ(VkImGetLastImportReport(&report), VK_IM_ERROR_RECORD_SIZE);

    const VKIMPORTSETTINGS hpgl = Settings(VK_IM_DIALECT_HPGL);
    ASSERT_EQ(ImportWith(kBeginsWithBP, &hpgl, nullptr), 0u);
    report = EmptyRecord();
    EXPECT_EQ(VkImGetLastImportReport(&report), 0u);
    EXPECT_EQ(report.dialect, VK_IM_DIALECT_HPGL);
    EXPECT_EQ(report.dialectSet, 1);

    // The plain import makes a report too.
    EXPECT_EQ(Import(kBeginsWithBP), VK_IM_NOTHING_DRAWN);
    report = EmptyRecord();
    EXPECT_EQ(VkImGetLastImportReport(&report), 0u);
    EXPECT_EQ(report.result, VK_IM_NOTHING_DRAWN);
    EXPECT_EQ(report.dialect, VK_IM_DIALECT_GPGL);
    EXPECT_EQ(report.dialectSet, 0);

    // A file that cannot be opened: its result, and nothing read.
    double step = 0.0;
    short index = -1;
    EXPECT_EQ(VkImPLTToVIFWithSettings((dir_ / "missing.plt").c_str(), 0, &index, &step, nullptr, nullptr),
              VK_IM_ERROR_OPEN);
    report = EmptyRecord();
    EXPECT_EQ(VkImGetLastImportReport(&report), 0u);
    EXPECT_EQ(report.result, VK_IM_ERROR_OPEN);
    EXPECT_EQ(report.dialect, 0);
    EXPECT_EQ(report.bytesRead, 0u);
    EXPECT_EQ(report.layers, 0u);
    EXPECT_EQ(report.paths, 0u);
    EXPECT_EQ(report.decidingOffset, -1);
    EXPECT_EQ(report.limitOffset, -1);
}

}  // namespace

namespace {

// The end of the last point of layer 0's only path, in millimetres.
VKPOINT LastPoint(const importtest::Document& doc) {
    if (doc.paths.empty() || doc.paths.back().components.empty()) return {-1e9, -1e9};
    const importtest::Component& c = doc.paths.back().components.back();
    if (c.points.empty()) return {-1e9, -1e9};
    return c.points.back().anchor;
}

struct MediaCase {
    const char* name;
    const char* file;
    double width, height;  // mm; 0 0 for no media
    double step;
    int initialised;
    VKPOINT end;  // mm
};

// At the default step of 0.025 mm, media of 100 x 50 mm is a hard-clip area of 4000 x 2000 plotter units.
const MediaCase kMediaCases[] = {
    // Without media P2 lies one unit from P1: the user range collapses into one plotter unit, and the line
    // into a dot (a path that ends within 0.1 mm of its start is closed onto it).
    {"no_media_collapses", "IN;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 0, 0, 0.025, 0, {0, 0}},
    {"media_scales_to_the_area", "IN;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.025, 0, {100, 50}},
    // The hard-clip area is in plotter units at the import's step size: the same millimetres.
    {"media_at_another_step", "IN;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.1, 0, {100, 50}},
    // Two-parameter IP keeps the distance from P1 to P2 that IN gave.
    {"two_parameter_ip", "IN;IP400,200;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.025, 0, {110, 55}},
    {"two_parameter_ip_no_media", "IN;IP400,200;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 0, 0, 0.025, 0,
     {10, 5}},
    // IP without parameters goes back to the area.
    {"ip_resets_to_the_area", "IN;IP0,0,400,400;IP;SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.025, 0,
     {100, 50}},
    // Media alone does not run IN: before it P1 and P2 are where a fresh state has them, both at 0.
    {"media_without_in", "SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.025, 0, {-1e9, -1e9}},
    {"media_initialised", "SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 100, 50, 0.025, 1, {100, 50}},
    {"initialised_without_media", "SC0,100,0,100;PA0,0;PD;PA100,100;PU;", 0, 0, 0.025, 1, {0, 0}},
};

class MediaSetting : public SettingsTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaSetting, GivesIpAndInTheHardClipArea) {
    const MediaCase& c = GetParam();
    VKIMPORTSETTINGS s = Settings();
    s.mediaWidth = c.width;
    s.mediaHeight = c.height;
    s.initialised = c.initialised;
    const unsigned long result = ImportWith(c.file, &s, nullptr, c.step);
    if (c.end.x == -1e9) {
        // Scaling with P1 equal to P2 divides by zero: the coordinates are not finite, and nothing lands
        // where the media would put it.
        const VKPOINT end = LastPoint(ReadActiveDocument());
        EXPECT_FALSE(end.x == 100 && end.y == 50);
        return;
    }
    ASSERT_EQ(result, 0u);
    const VKPOINT end = LastPoint(ReadActiveDocument());
    EXPECT_NEAR(end.x, c.end.x, 1e-9);
    EXPECT_NEAR(end.y, c.end.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Files, MediaSetting, ::testing::ValuesIn(kMediaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without IN the label terminator is 0: the first label takes in the rest of the file. Initialised, the
// terminator is ETX and the drawing after the label is read.
TEST_F(SettingsTest, InitialisedEndsLabelsAtEtxAndTheReportTellsOfAnOpenLabel) {
    const std::string file = "SP1;LBhello\x03PA0,0;PD;PA400,0;PU;";
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(file, nullptr, &report), VK_IM_NOTHING_DRAWN);
    EXPECT_EQ(report.labelOpen, 1);
    EXPECT_EQ(report.labelOffset, 4);
    EXPECT_EQ(report.labelTerminator, 0);

    VKIMPORTSETTINGS s = Settings();
    s.initialised = 1;
    report = EmptyRecord();
    EXPECT_EQ(ImportWith(file, &s, &report), 0u);
    EXPECT_EQ(Outline(ReadActiveDocument()), "O:B2");
    EXPECT_EQ(report.labelOpen, 0);
    EXPECT_EQ(report.labelOffset, -1);

    // A label after IN that the file never ends is open all the same, with the terminator it waits for.
    report = EmptyRecord();
    EXPECT_EQ(ImportWith("IN;PA0,0;PD;PA400,0;PU;LBno end", nullptr, &report), 0u);
    EXPECT_EQ(report.labelOpen, 1);
    EXPECT_EQ(report.labelOffset, 23);
    EXPECT_EQ(report.labelTerminator, 3);
}

std::string Skipped(const VKIMPORTREPORT& r) {
    std::string text;
    for (unsigned int i = 0; i < r.skippedCount; ++i) {
        const VKIMPORTSKIPPED& e = r.skipped[i];
        if (!text.empty()) text += " ";
        text += std::string(e.mnemonic) + "/" + std::to_string(e.kind) + "x" + std::to_string(e.count) + "@" +
                std::to_string(e.firstOffset);
    }
    return text;
}

struct CountCase {
    const char* name;
    const char* file;
    const char* skipped;  // mnemonic/kind x count @ first offset, in order of first occurrence
    unsigned long long unknown;
    long long firstUnknown;
    unsigned long long errors[3];
    long long firstErrors[3];
};

const CountCase kCountCases[] = {
    {"nothing_left_out", "IN;PA0,0;PD;PA400,0;PU;", "", 0, -1, {0, 0, 0}, {-1, -1, -1}},
    {"labels_fills_and_others",
     "IN;SP1;LBab\x03PA0,0;PD;PA400,0;PU;FT1;RA100,100;LBc\x03!PG;lt;", "SP/3x1@3 LB/1x2@7 FT/2x1@32 RA/2x1@36 !PG/3x1@50 LT/3x1@54",
     0, -1, {0, 0, 0}, {-1, -1, -1}},
    // HP-GL/2 mnemonics the firmware does not know, with their terminators; "P;" is a letter left alone.
    {"unknown_mnemonics", "IN;BP;PA0,0;PD;PA400,0;PU;NP 8;PW0.1;P;", "", 3 + 5 + 6 + 2, 3, {0, 0, 0},
     {-1, -1, -1}},
    // Stray bytes up to the next command.
    {"stray_bytes", "IN;@@;PA0,0;PD;PA400,0;PU;", "", 3, 3, {0, 0, 0}, {-1, -1, -1}},
    // Error 1 at the terminator of a Q move, error 2 at the extra digit, error 3 at the terminator of an SC
    // with an empty range.
    {"plotter_errors", "IN;QA1,1;PA0,0;PD;PA400,0;PU;CI10,2,3;QU;SC0,0,0,10;", "", 0, -1, {2, 1, 1},
     {8, 36, 51}},
    // GP-GL: J chooses a pen (no effect without pen layers); an unknown character and a stray one are skipped
    // with what follows them up to the next command character.
    {"GP-GL_unknown_and_others", "H\nM0,0\nD400,0\nJ2\nP3\nx\n", "J/3x1@14", 5, 17, {0, 0, 0}, {-1, -1, -1}},
};

class ReportCounts : public SettingsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ReportCounts, CountWhatWasLeftOutWithItsFirstOffset) {
    const CountCase& c = GetParam();
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(c.file, nullptr, &report), 0u);
    EXPECT_EQ(Skipped(report), c.skipped);
    EXPECT_EQ(report.unknownBytes, c.unknown);
    EXPECT_EQ(report.firstUnknownOffset, c.firstUnknown);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.errorCount[i], c.errors[i]) << "error " << i + 1;
        EXPECT_EQ(report.firstErrorOffset[i], c.firstErrors[i]) << "error " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReportCounts, ::testing::ValuesIn(kCountCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) ch = ch == '-' ? '_' : ch;
    return name;
});

TEST_F(SettingsTest, TheReportCountsPathsPointsAndChords) {
    VKIMPORTREPORT report = EmptyRecord();
    // Two line paths of three and two points; a circle of twelve 30-degree chords (thirteen points with the
    // end point twice); a true arc, one arc record.
    EXPECT_EQ(ImportWith("IN;PA0,0;PD;PA400,0,400,400;PU;PA800,800;PD;PA900,900;PU;"
                         "PA2000,2000;PD;CI100,30;PU;PA0,0;AA100,0,90;PU;",
                         nullptr, &report),
              0u);
    EXPECT_EQ(report.paths, 4u);
    EXPECT_EQ(report.chords, 12u);
    long long points = 0;
    for (const importtest::Path& p : ReadActiveDocument().paths)
        for (const importtest::Component& c : p.components) points += static_cast<long long>(c.points.size() + c.arcs.size());
    EXPECT_EQ(report.points, static_cast<unsigned long long>(points));
    EXPECT_EQ(report.layers, 1u);
    EXPECT_EQ(report.limit, VK_IM_LIMIT_NONE);
    EXPECT_EQ(report.cappedFigures, 0u);
}

TEST_F(SettingsTest, AFigureDrawnWithFewerChordsIsReportedWithItsCommand) {
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith("IN;PU0,0;PD;AA0,100,20000,0.05;PU;AA0,100,20000,0.05;", nullptr, &report),
              VK_IM_FIGURE_CAPPED);
    EXPECT_EQ(report.limit, VK_IM_LIMIT_FIGURE_CHORDS);
    EXPECT_EQ(report.limitOffset, 12);
    EXPECT_EQ(report.cappedFigures, 2u);
    EXPECT_EQ(report.firstCappedOffset, 12);
    EXPECT_EQ(report.chords, 720000u);
    EXPECT_EQ(report.paths, 1u) << "the second arc is drawn with the pen up";
}

}  // namespace

namespace {

// Each layer of the active document as "name:paths", in order.
std::string Layers() {
    short count = 0;
    EXPECT_EQ(VkGiGetLayerCount(&count), 0u);
    std::string text;
    for (short i = 0; i < count; ++i) {
        void* layer = nullptr;
        EXPECT_EQ(VkGiGetLayer(&layer, i), 0u);
        char name[256] = {};
        EXPECT_EQ(VkGiGetLayerName(layer, name), 0u);
        int paths = 0;
        void* art = nullptr;
        for (VkGiGetArtFirstChild(layer, &art); art != nullptr; VkGiGetArtSibling(art, &art)) ++paths;
        if (!text.empty()) text += " ";
        text += std::string(name) + ":" + std::to_string(paths);
    }
    return text;
}

struct PenCase {
    const char* name;
    const char* file;
    const char* layers;        // with pen layers
    const char* plainLayers;   // without
};

const PenCase kPenCases[] = {
    // The layers come in the order the pens first draw; a pen chosen again draws into its layer.
    {"order_of_first_drawing",
     "IN;SP2;PA0,0;PD;PA400,0;PU;SP1;PA0,400;PD;PA400,400;PU;SP2;PA0,800;PD;PA400,800;PU;",
     "Pen 2:2 Pen 1:1", "SVPlotFileLayer:3"},
    // Before any choice the pen is 1; a pen chosen but never drawing makes no layer.
    {"pen_one_before_any_choice", "IN;PA0,0;PD;PA400,0;PU;SP5;SP3;PA0,400;PD;PA400,400;PU;", "Pen 1:1 Pen 3:1",
     "SVPlotFileLayer:2"},
    // Choosing another pen ends the path being drawn; the pen stays down for the new one.
    {"choice_inside_a_path", "IN;PA0,0;PD;PA400,0;SP3;PA400,400;PU;", "Pen 1:1 Pen 3:1", "SVPlotFileLayer:1"},
    // The pen choice inside a polyline-encoded command (":" and a pen number) counts the same.
    // (PE: the point 10,20, pen 2, the point 10,20 again, all relative, in 8-bit encoding.)
    {"polyline_pen_choice", "IN;PA0,0;PD;PE\xD3\xE7:\xC3\xD3\xE7;", "Pen 1:1 Pen 2:1", "SVPlotFileLayer:1"},
    {"gpgl_j", "H\nM0,0\nD400,0\nJ2\nD400,400\nM0,0\n", "Pen 1:1 Pen 2:1", "SVPlotFileLayer:1"},
};

class PenLayers : public SettingsTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenLayers, PutEachPensPathsIntoALayerOfItsOwn) {
    const PenCase& c = GetParam();
    VKIMPORTSETTINGS s = Settings();
    s.penLayers = 1;
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(c.file, &s, &report), 0u);
    EXPECT_EQ(Layers(), c.layers);
    short count = 0;
    VkGiGetLayerCount(&count);
    EXPECT_EQ(report.layers, static_cast<unsigned int>(count));
    for (unsigned int i = 0; i < report.skippedCount; ++i)
        EXPECT_STRNE(report.skipped[i].mnemonic, "SP") << "the pen choice has an effect";

    EXPECT_EQ(ImportWith(c.file, nullptr, nullptr), 0u);
    EXPECT_EQ(Layers(), c.plainLayers);
}

INSTANTIATE_TEST_SUITE_P(Files, PenLayers, ::testing::ValuesIn(kPenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, PenLayersOfAnImportIntoADocumentComeBeforeItsOwnLayers) {
    short index = -1;
    ASSERT_EQ(VkGiCreateDocument(0, &index), 0u);
    void* mine = nullptr;
    ASSERT_EQ(VkGiCreateLayer(1, nullptr, &mine), 0u);
    ASSERT_EQ(VkGiSetLayerName(mine, "Mine"), 0u);
    VKIMPORTSETTINGS s = Settings();
    s.penLayers = 1;
    double step = 0.0;
    VKIMPORTREPORT report = EmptyRecord();
    const std::string file = WriteFile("IN;SP1;PA0,0;PD;PA400,0;PU;SP2;PA0,400;PD;PA400,400;PU;");
    EXPECT_EQ(VkImPLTToVIFWithSettings(file.c_str(), 1, &index, &step, &s, &report), 0u);
    EXPECT_EQ(Layers(), "Pen 1:1 Pen 2:1 Mine:0");
    EXPECT_EQ(report.layers, 2u);
    EXPECT_EQ(report.paths, 2u);
    EXPECT_EQ(report.points, 4u);
}

// More pens than the builder keeps at hand: a pen beyond them finds its layer again by its name.
TEST_F(SettingsTest, PensBeyondTheTableFindTheirLayers) {
    std::string file = "IN;";
    for (int pen = 1; pen <= 300; ++pen) file += "SP" + std::to_string(pen) + ";PA0,0;PD;PA400,0;PU;";
    file += "SP299;PA0,0;PD;PA0,400;PU;SP3;PA0,0;PD;PA0,400;PU;";
    VKIMPORTSETTINGS s = Settings();
    s.penLayers = 1;
    VKIMPORTREPORT report = EmptyRecord();
    EXPECT_EQ(ImportWith(file, &s, &report), 0u);
    EXPECT_EQ(report.layers, 300u);
    EXPECT_EQ(report.paths, 302u);
    const std::string layers = Layers();
    EXPECT_EQ(layers.substr(0, 24), "Pen 1:1 Pen 2:1 Pen 3:2 ");
    EXPECT_NE(layers.find(" Pen 298:1 Pen 299:2 Pen 300:1"), std::string::npos);
}

}  // namespace
