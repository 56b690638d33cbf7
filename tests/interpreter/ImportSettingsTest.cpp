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
