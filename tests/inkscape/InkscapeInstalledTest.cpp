// The extensions as `cmake --install` lays them out: the per-user script run from the prefix writes in the
// prefix's plotimport, and the system-wide files, in Inkscape's own extensions folder beside its stock
// importers, run plotimport from PATH and leave .hpgl to the stock importer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <dirent.h>

#include "InkscapeFixture.h"

namespace inkscapetest {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old, hadOld_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

class InkscapeInstalled : public InkscapeImport {
protected:
    void SetUp() override {
        Prepare();
        if (IsSkipped()) return;
        if (!VK_INSTALL_RULES) GTEST_SKIP() << "configured without install rules (VK_INSTALL=OFF): not tested";
        prefix_ = box_->File("prefix");
        const RunResult r = RunProgram({VK_CMAKE_COMMAND, "--install", VK_BINARY_DIR, "--prefix", prefix_}, box_->Path());
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Inkscape's data folder as installed, with the prefix's system-wide extensions added to its extensions
    // folder: what Inkscape finds when the prefix is its own (/usr), for INKSCAPE_DATADIR.
    std::string SystemDataWithTheExtensions() {
        const RunResult where = RunProgram({inkscape_, "--system-data-directory"}, box_->Path());
        std::string system = where.out.substr(0, where.out.find('\n'));
        EXPECT_FALSE(system.empty()) << where.err;
        const std::string share = box_->File("share"), data = share + "/inkscape", extensions = data + "/extensions";
        mkdir(share.c_str(), 0700);
        mkdir(data.c_str(), 0700);
        mkdir(extensions.c_str(), 0700);
        for (const std::string& name : Entries(system))
            if (name != "extensions") symlink((system + "/" + name).c_str(), (data + "/" + name).c_str());
        for (const std::string& name : Entries(system + "/extensions"))
            symlink((system + "/extensions/" + name).c_str(), (extensions + "/" + name).c_str());
        const std::string installed = prefix_ + "/share/inkscape/extensions";
        for (const std::string& name : Entries(installed))
            symlink((installed + "/" + name).c_str(), (extensions + "/" + name).c_str());
        return share;
    }

    std::string prefix_;
};

TEST_F(InkscapeInstalled, PerUserScriptFromThePrefixRunsThePrefixPlotimport) {
    const RunResult r = RunProgram({prefix_ + "/bin/plotimport-inkscape-install", "--profile", box_->Profile()}, box_->Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string inx = ReadFile(box_->Profile() + "/extensions/vk-plotimport-hpgl.inx");
    EXPECT_NE(inx.find("<command location=\"absolute\">" + prefix_ + "/bin/plotimport</command>"), std::string::npos) << inx;
    const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), "drawing.hpgl");
    const std::string exported = OpenAndExport(file);
    ASSERT_FALSE(exported.empty());
    ExpectSameDrawing(ReadPageSvg(exported), ReadPageSvg(PlotImportSvg(file)));
}

struct SystemCase {
    const char* suffix;
    bool claimed;  // opened through plotimport
};

TEST_F(InkscapeInstalled, SystemFolderRunsPlotimportFromPathAndLeavesHpglToTheStockImporter) {
    const ScopedEnv data("INKSCAPE_DATADIR", SystemDataWithTheExtensions());
    // A plotimport on PATH that records its runs and runs the prefix's.
    mkdir(box_->File("bin").c_str(), 0700);
    WriteSpy(box_->File("bin/plotimport"), prefix_ + "/bin/plotimport");
    const ScopedEnv path("PATH", box_->File("bin") + ":" + std::getenv("PATH"));
    const SystemCase cases[] = {{"plt", true}, {"hpg", true}, {"gpgl", true}, {"hpgl", false}};
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.suffix);
        unlink(box_->File("spy.args").c_str());
        const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), std::string("drawing.") + c.suffix);
        RunResult run;
        const std::string exported = OpenAndExport(file, &run);
        EXPECT_EQ(FileExists(box_->File("spy.args")), c.claimed) << run.err;
        if (c.claimed) ExpectSameDrawing(ReadPageSvg(exported), ReadPageSvg(PlotImportSvg(file)));
    }
}

// Without plotimport on PATH the system-wide extensions are unusable: Inkscape fails to open the file,
// without a dialog and without running anything else.
TEST_F(InkscapeInstalled, SystemFolderWithoutPlotimportOnPathFailsToOpen) {
    const ScopedEnv data("INKSCAPE_DATADIR", SystemDataWithTheExtensions());
    const ScopedEnv path("PATH", "/usr/bin:/bin");
    const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), "drawing.plt");
    RunResult run;
    EXPECT_EQ(OpenAndExport(file, &run), "");
    EXPECT_NE(run.status, 133) << "Inkscape tried to show a dialog";
}

}  // namespace
}  // namespace inkscapetest
