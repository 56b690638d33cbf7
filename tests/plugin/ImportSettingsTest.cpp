// The import command with the importer's panel settings taken from the optional host preferences, and with
// drawings that reach one of the importer's resource limits.
#include <gtest/gtest.h>

#include <vk/VkIm.h>

#include <limits>
#include <string>

#include "ModuleHarness.h"

namespace {

using vkhost::Art;

constexpr char kPrefix[] = "VelkorImportPlotFile";

// Begins like an HP-GL/2 file of a CAD program: the firmware's detection reads it as GP-GL, which draws nothing.
const char kBeginsWithBP[] = "BPIN;PA0,0;PD;PA400,0,400,400;PU;";
const char kHpglLine[] = "IN;PA0,0;PD;PA400,0;PU;";

class SettingsImportTest : public vktest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        Start();
        lastReport_ = vktest::ModuleFunction<unsigned long (*)(VKIMPORTREPORT*)>(*plugin_, "VkImGetLastImportReport");
    }

    int ImportQuietly(const std::string& bytes) {
        host_->SetBooleanPreference(kPrefix, "HideDialog", true);
        host_->SetStringPreference(kPrefix, "DeliveryFilePath", dir_.Write("plot.plt", bytes));
        host_->SetRealPreference(kPrefix, "DeliveryStepSize", 0.025);
        return host_->SendMenu("Sorvane Import Plot File");
    }

    // The import group the command made in the current layer, and how many paths it holds.
    std::size_t PathsImported() {
        const auto& art = host_->CurrentDocument()->currentLayer->Group().Children();
        EXPECT_EQ(art.size(), 1u);
        if (art.empty()) return 0;
        return art[0]->Children().size();
    }

    VKIMPORTREPORT LastReport() {
        VKIMPORTREPORT r{};
        r.size = sizeof r;
        EXPECT_EQ(lastReport_(&r), 0u);
        return r;
    }

    vktest::TempDir dir_;
    unsigned long (*lastReport_)(VKIMPORTREPORT*) = nullptr;
};

struct DialectPreferenceCase {
    const char* name;
    const char* file;
    const char* preference;  // null: absent
    std::size_t paths;       // 0: message 3 (unreadable), the group stays empty
    int dialect;
};

class DialectPreference : public SettingsImportTest, public ::testing::WithParamInterface<DialectPreferenceCase> {};

TEST_P(DialectPreference, ChoosesTheDialectTheFileIsReadIn) {
    const DialectPreferenceCase& c = GetParam();
    if (c.preference != nullptr) host_->SetStringPreference(kPrefix, "DeliveryDialect", c.preference);
    EXPECT_EQ(ImportQuietly(c.file), 0);
    EXPECT_EQ(PathsImported(), c.paths);
    EXPECT_EQ(host_->Alerts().size(), c.paths == 0 ? 1u : 0u);
    EXPECT_EQ(LastReport().dialect, c.dialect);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, DialectPreference,
    ::testing::Values(DialectPreferenceCase{"absent_detects_gpgl", kBeginsWithBP, nullptr, 0, VK_IM_DIALECT_GPGL},
                      DialectPreferenceCase{"auto_detects_gpgl", kBeginsWithBP, "auto", 0, VK_IM_DIALECT_GPGL},
                      DialectPreferenceCase{"hpgl", kBeginsWithBP, "hpgl", 1, VK_IM_DIALECT_HPGL},
                      DialectPreferenceCase{"upper_case_hpgl", kBeginsWithBP, "HPGL", 1, VK_IM_DIALECT_HPGL},
                      DialectPreferenceCase{"gpgl", kHpglLine, "gpgl", 0, VK_IM_DIALECT_GPGL},
                      // A word the command does not know leaves the detection in charge.
                      DialectPreferenceCase{"unknown_word_detects", kHpglLine, "hp-gl/2", 1, VK_IM_DIALECT_HPGL}),
    [](const auto& info) { return std::string(info.param.name); });

// An arc of 55 turns at the finest chord angle needs more chords than one figure may have: the importer draws
// it with fewer and says so, and the command imports what it drew.
TEST_F(SettingsImportTest, AFigureDrawnWithFewerChordsIsImported) {
    EXPECT_EQ(ImportQuietly("IN;PU0,0;PD;AA0,100,20000,0.05;PU;"), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_EQ(PathsImported(), 1u);
    const VKIMPORTREPORT report = LastReport();
    EXPECT_EQ(report.result, VK_IM_FIGURE_CAPPED);
    EXPECT_EQ(report.limit, VK_IM_LIMIT_FIGURE_CHORDS);
    EXPECT_EQ(report.limitOffset, 12) << "where the AA begins";
}

TEST_F(SettingsImportTest, ADrawingStoppedAtTheAllowanceIsImported) {
    // Fourteen figures at the per-command cap of 360,000 chords exceed the allowance of this short file. They
    // are drawn with the pen up, which counts the same: the drawing itself stays one line.
    std::string plot = "IN;PA0,0;PD;PA400,0;PU;";
    for (int i = 0; i < 14; ++i) plot += "AA100,100,18000000,1;";
    plot += "PU;";
    EXPECT_EQ(ImportQuietly(plot), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_EQ(PathsImported(), 1u);
    const VKIMPORTREPORT report = LastReport();
    EXPECT_EQ(report.result, VK_IM_READING_STOPPED);
    EXPECT_EQ(report.limit, VK_IM_LIMIT_ALLOWANCE);
    EXPECT_GT(report.limitOffset, 23);
    EXPECT_LT(report.limitOffset, static_cast<long long>(plot.size()));
    EXPECT_EQ(report.points, 2u);
    EXPECT_EQ(report.bytesRead, static_cast<unsigned long long>(report.limitOffset) + 1);
}

TEST_F(SettingsImportTest, OtherFailuresStayFailures) {
    EXPECT_EQ(ImportQuietly("IN;PU0,0;PU400,0;"), 0);
    ASSERT_EQ(host_->Alerts().size(), 1u);
    EXPECT_EQ(PathsImported(), 0u);
    EXPECT_EQ(LastReport().result, VK_IM_NOTHING_DRAWN);
}

// Single precision, through a volatile so that the optimiser cannot drop the rounding.
double H(double mm) {
    volatile float f = static_cast<float>(mm / 0.35277829);
    return f;
}

struct MediaPreferenceCase {
    const char* name;
    bool width, height;  // which preferences are there
    double w, h;
    double endX, endY;   // millimetres: the end of the line
};

class MediaPreference : public SettingsImportTest, public ::testing::WithParamInterface<MediaPreferenceCase> {};

TEST_P(MediaPreference, GiveTheHardClipAreaOnlyWhenBothSidesAreGiven) {
    const MediaPreferenceCase& c = GetParam();
    if (c.width) host_->SetRealPreference(kPrefix, "DeliveryMediaWidth", c.w);
    if (c.height) host_->SetRealPreference(kPrefix, "DeliveryMediaHeight", c.h);
    EXPECT_EQ(ImportQuietly("IN;SC0,100,0,100;PA0,0;PD;PA100,100;PU;"), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    ASSERT_EQ(PathsImported(), 1u);
    const Art& path = *host_->CurrentDocument()->currentLayer->Group().Children()[0]->Children()[0];
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_EQ(path.segments[1].p.h, H(c.endX));
    EXPECT_EQ(path.segments[1].p.v, H(c.endY));
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, MediaPreference,
    ::testing::Values(MediaPreferenceCase{"both", true, true, 100, 50, 100, 50},
                      // Without media the user range collapses into one plotter unit: a dot.
                      MediaPreferenceCase{"absent", false, false, 0, 0, 0, 0},
                      MediaPreferenceCase{"width_only", true, false, 100, 0, 0, 0},
                      MediaPreferenceCase{"negative", true, true, -100, 50, 0, 0},
                      MediaPreferenceCase{"not_finite", true, true, 100, std::numeric_limits<double>::infinity(), 0,
                                          0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsImportTest, InitialisePreferenceEndsTheLabelOfAFileWithoutIn) {
    const std::string file = "SP1;LBhi\x03PA0,0;PD;PA400,0;PU;";
    EXPECT_EQ(ImportQuietly(file), 0);
    EXPECT_EQ(host_->Alerts().size(), 1u) << "the label took in the whole file";
    EXPECT_EQ(LastReport().labelOpen, 1);

    host_->ClearAlerts();
    host_->SetBooleanPreference(kPrefix, "DeliveryInitialise", true);
    EXPECT_EQ(ImportQuietly(file), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    const auto& art = host_->CurrentDocument()->currentLayer->Group().Children();
    ASSERT_EQ(art.size(), 2u);
    EXPECT_EQ(art[0]->Children().size(), 0u) << "the first import's group stayed empty";
    EXPECT_EQ(art[1]->Children().size(), 1u) << "the command puts its group below the layer's art";
}

const char kTwoPens[] = "IN;SP2;PA0,0;PD;PA400,0;PU;SP1;PA0,400;PD;PA400,400;PU;SP2;PA0,800;PD;PA400,800;PU;";

TEST_F(SettingsImportTest, PenLayersBecomeNamedGroupsInTheImportGroup) {
    host_->SetBooleanPreference(kPrefix, "DeliveryPenLayers", true);
    EXPECT_EQ(ImportQuietly(kTwoPens), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    const auto& art = host_->CurrentDocument()->currentLayer->Group().Children();
    ASSERT_EQ(art.size(), 1u);
    const Art& group = *art[0];
    EXPECT_EQ(group.Name(), "");
    // Each pen's group goes on top of the groups before it, as paths do: from the top, the last pen to start.
    ASSERT_EQ(group.Children().size(), 2u);
    const Art& top = *group.Children()[0];
    const Art& bottom = *group.Children()[1];
    EXPECT_EQ(top.Type(), vkhost::kArtGroup);
    EXPECT_EQ(top.Name(), "Pen 1");
    EXPECT_EQ(top.Children().size(), 1u);
    EXPECT_EQ(bottom.Name(), "Pen 2");
    ASSERT_EQ(bottom.Children().size(), 2u);
    EXPECT_EQ(bottom.Children()[1]->segments[0].p.v, 0.0) << "the first path of pen 2 at the bottom";
    EXPECT_EQ(bottom.Children()[0]->segments[0].p.v, H(20.0));
    EXPECT_EQ(LastReport().layers, 2u);
}

TEST_F(SettingsImportTest, WithoutPenLayersOneGroupWithoutNames) {
    host_->SetBooleanPreference(kPrefix, "DeliveryPenLayers", false);
    EXPECT_EQ(ImportQuietly(kTwoPens), 0);
    const auto& art = host_->CurrentDocument()->currentLayer->Group().Children();
    ASSERT_EQ(art.size(), 1u);
    EXPECT_EQ(art[0]->Name(), "");
    ASSERT_EQ(art[0]->Children().size(), 3u);
    for (const auto& path : art[0]->Children()) {
        EXPECT_EQ(path->Type(), vkhost::kArtPath);
        EXPECT_EQ(path->Name(), "");
    }
}

// The settings are the plotter's panel: an import with the dialogs reads them too.
TEST_F(SettingsImportTest, AnInteractiveImportTakesTheSettingsToo) {
    host_->SetStringPreference(kPrefix, "DeliveryDialect", "hpgl");
    host_->SetBooleanPreference(kPrefix, "HideDialog", false);
    host_->QueueOpenFileAnswer(dir_.Write("bp.plt", kBeginsWithBP));
    dialogs_->Queue(vkhost::ScriptedDialogs::ChooseEntryAndPress(1006, 1, 1));
    EXPECT_EQ(host_->SendMenu("Sorvane Import Plot File"), 0);
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_EQ(PathsImported(), 1u);
}

// What the module's report says after the command imported a file: the same figures the library gives, with
// no second import.
struct ReportEntryCase {
    const char* name;
    const char* file;
    const char* firstSkipped;  // mnemonic of the first command not drawn, "" for none
    unsigned long long skippedCount, unknownBytes, error2, paths, points, chords;
};

class ReportThroughTheModule : public SettingsImportTest,
                               public ::testing::WithParamInterface<ReportEntryCase> {};

TEST_P(ReportThroughTheModule, GivesWhatTheImportRead) {
    const ReportEntryCase& c = GetParam();
    EXPECT_EQ(ImportQuietly(c.file), 0);
    const VKIMPORTREPORT r = LastReport();
    EXPECT_EQ(r.result, 0u);
    EXPECT_EQ(r.skippedCount, c.skippedCount);
    EXPECT_STREQ(r.skippedCount != 0 ? r.skipped[0].mnemonic : "", c.firstSkipped);
    EXPECT_EQ(r.unknownBytes, c.unknownBytes);
    EXPECT_EQ(r.errorCount[1], c.error2);
    EXPECT_EQ(r.paths, c.paths);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(r.chords, c.chords);
    EXPECT_EQ(PathsImported(), c.paths);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReportThroughTheModule,
    ::testing::Values(
        ReportEntryCase{"label_and_fill", "IN;LBtext\x03" "FT1;PA0,0;PD;PA400,0;PU;", "LB", 2, 0, 0, 1, 2, 0},
        ReportEntryCase{"unknown_mnemonic", "IN;NP8;PA0,0;PD;PA400,0;PU;", "", 0, 4, 0, 1, 2, 0},
        ReportEntryCase{"extra_number", "IN;PA0,0;PD;CI100,90,5;PU;", "", 0, 0, 1, 1, 6, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
