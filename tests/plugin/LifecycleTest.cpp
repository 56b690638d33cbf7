// The module's life in the host: start-up with its menus and notifier, message dispatch, shut-down, unload,
// reload and the codes it answers.
#include <gtest/gtest.h>

#include "ModuleHarness.h"

namespace {

using vkhost::FourChar;
using vktest::ModuleTest;

constexpr int kNotHandled = FourChar("!MSG");
constexpr int kBadParameter = FourChar("PARM");

const char* const kFamilyGroups[] = {"Sorvane About Group",  "Sorvane Plot Group",     "Sorvane Setup Group",
                                     "Sorvane Filter Group", "Sorvane Tombo Group",    "Sorvane Weed Group",
                                     "Sorvane Shadow Group", "Sorvane FilePlot Group", "Sorvane Pixbrook Group"};

TEST_F(ModuleTest, StartupNamesItselfAddsTheNotifierAndInstallsTheMenus) {
    const std::size_t hostGroups = host_->MenuGroups().size();
    Start();
    EXPECT_EQ(plugin_->name, "Velkor Import Plot File Plugin");
    ASSERT_EQ(host_->Notifiers().size(), 1u);
    EXPECT_EQ(host_->Notifiers()[0]->name, "Velkor Import Plot File Plugin App Started Notifier");
    EXPECT_EQ(host_->Notifiers()[0]->type, "AI Application Started Notifier");

    // The family item in "Export Document" with its sub-menu group, then nine groups near it.
    vkhost::MenuItem* family = host_->FindMenuItem("Sorvane Group");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->group, "Export Document");
    EXPECT_EQ(family->text, "Sorvane");
    EXPECT_EQ(family->options, 0);
    ASSERT_NE(family->subMenu, nullptr);
    EXPECT_EQ(family->subMenu->name, "Sorvane Group");
    const auto& groups = host_->MenuGroups();
    ASSERT_EQ(groups.size(), hostGroups + 10);
    EXPECT_EQ(groups[hostGroups]->name, "Sorvane Group");
    for (std::size_t i = 0; i < 9; ++i) {
        const vkhost::MenuGroup& g = *groups[hostGroups + 1 + i];
        EXPECT_EQ(g.name, kFamilyGroups[i]);
        EXPECT_EQ(g.nearGroup, "Sorvane Group");
        EXPECT_EQ(g.options, 0);
        ASSERT_GE(g.items.size(), 1u);
        EXPECT_EQ(g.items[0]->key, "Sorvane Dummy Menu");
        EXPECT_EQ(g.items[0]->text, "-");
    }
    vkhost::MenuItem* import = host_->FindMenuItem("Sorvane Import Plot File");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->group, "Sorvane FilePlot Group");
    EXPECT_EQ(import->text, "Import Plot File...");
    EXPECT_EQ(import->options, 2);
    // 4 base suites and 23 plug-in suites.
    EXPECT_EQ(host_->OutstandingSuites(), 27);
}

TEST_F(ModuleTest, ExistingFamilyGroupGetsOnlyTheImportItem) {
    vkhost::MenuGroup* group = nullptr;
    ASSERT_EQ(host_->AddMenuGroup("Sorvane FilePlot Group", 0, "Export Document", nullptr, &group), 0);
    ASSERT_EQ(host_->AddMenuGroup("Sorvane Group", 0, "Export Document", nullptr, &group), 0);
    const std::size_t groups = host_->MenuGroups().size();
    Start();
    EXPECT_EQ(host_->MenuGroups().size(), groups);
    ASSERT_EQ(host_->MenuItems().size(), 1u);
    EXPECT_EQ(host_->MenuItems()[0]->key, "Sorvane Import Plot File");
    EXPECT_EQ(host_->MenuItems()[0]->group, "Sorvane FilePlot Group");
}

TEST_F(ModuleTest, MenusAreInstalledOncePerProcess) {
    Start();
    const std::size_t items = host_->MenuItems().size();
    ASSERT_EQ(host_->Unload(*plugin_), 0);
    EXPECT_EQ(plugin_->globals, nullptr);
    EXPECT_EQ(host_->OutstandingSuites(), 0);
    Start();  // a new plug-in object in the same load of the module
    EXPECT_EQ(host_->MenuItems().size(), items);
    EXPECT_EQ(host_->Notifiers().size(), 2u);  // the notifier comes with every start-up
}

TEST_F(ModuleTest, FailingMenuSetUpIsTriedAgainAtTheNextStartup) {
    // Without the host's "Export Document" group the family item cannot be added.
    vkhost::MenuGroup* exportGroup = host_->FindMenuGroup("Export Document");
    ASSERT_NE(exportGroup, nullptr);
    exportGroup->name = "Export Elsewhere";
    EXPECT_EQ(host_->Startup(*plugin_), vkhost::kErrNotFound);
    EXPECT_EQ(host_->FindMenuItem("Sorvane Import Plot File"), nullptr);
    EXPECT_EQ(host_->OutstandingSuites(), 27);  // suites and notifier of the base start-up stay
    EXPECT_EQ(host_->Notifiers().size(), 1u);
    exportGroup->name = "Export Document";
    ASSERT_EQ(host_->Shutdown(*plugin_), 0);
    Start();
    EXPECT_NE(host_->FindMenuItem("Sorvane Import Plot File"), nullptr);
}

TEST_F(ModuleTest, AnswersOfTheDispatchTable) {
    Start();
    struct Case {
        const char* caller;
        const char* selector;
        int answer;
    };
    const Case cases[] = {
        {"SP Interface", "About", 0},
        {"AI Menu", "AI Update", kNotHandled},
        // A notifier message without a type runs only OnNotify; another selector runs neither handler.
        {"AI Notifier", "AI Notify", 0},
        {"AI Notifier", "AI Something Else", kNotHandled},
        {"SP Cache", "Plug-in Purge", 0},
        {"SP Properties", "Acquire", kNotHandled},
        {"SP Properties", "Release", kNotHandled},
        {"AI Filter", "AI Go", kNotHandled},
        {"AI Plugin Group", "AI Update", kNotHandled},
        {"AI File Format", "AI Check", kNotHandled},
        {"AI Tool", "AI Mouse Down", kNotHandled},
        {"AI Tool", "AI Reselect", 0},
        {"AI Tool", "AI Unknown Tool Selector", kNotHandled},
        {"AI Live Effect", "AI Live Effect Go Live", kNotHandled},
        {"AI Live Effect", "AI Live Effect Unknown", kNotHandled},
        {"AI Timer", "AI Go", kNotHandled},
        {"SP Interface", "Unknown", kNotHandled},
        {"Some Other Caller", "AI Go", kNotHandled},
    };
    for (const Case& c : cases) {
        const std::size_t items = host_->MenuItems().size();
        // Caller and selector are compared by content: pass copies, not the module's own literals.
        const std::string caller = c.caller, selector = c.selector;
        EXPECT_EQ(host_->Send(*plugin_, caller.c_str(), selector.c_str()), c.answer) << c.caller << "/" << c.selector;
        EXPECT_NE(plugin_->globals, nullptr);
        EXPECT_EQ(host_->MenuItems().size(), items);
        EXPECT_TRUE(host_->Alerts().empty());
    }
}

TEST_F(ModuleTest, ApplicationStartedNotificationRunsInTheModulesContext) {
    Start();
    const std::size_t pushed = host_->ContextsPushed();
    EXPECT_EQ(host_->Notify("AI Application Started Notifier"), 0);
    EXPECT_EQ(host_->ContextsPushed(), pushed + 1);
    EXPECT_EQ(host_->ContextDepth(), 0u);  // and popped again
}

TEST_F(ModuleTest, MenuCommandWithoutSuitesIsNotHandled) {
    // After shut-down the menu item is still the host's, but the module holds no suites to run it with.
    Start();
    ASSERT_EQ(host_->Shutdown(*plugin_), 0);
    EXPECT_EQ(host_->SendMenu("Sorvane Import Plot File"), kNotHandled);
    EXPECT_TRUE(host_->Alerts().empty());
    EXPECT_TRUE(host_->OpenFileRequests().empty());
    EXPECT_TRUE(host_->CurrentDocument()->currentLayer->Group().Children().empty());
}

TEST_F(ModuleTest, ShutdownReleasesTheSuites) {
    Start();
    ASSERT_EQ(host_->Shutdown(*plugin_), 0);
    EXPECT_EQ(host_->OutstandingSuites(), 0);
    EXPECT_NE(plugin_->globals, nullptr);  // the object stays until unload
}

TEST_F(ModuleTest, MissingSuiteFailsStartupAndReleasesWhatWasAcquired) {
    host_->WithholdSuite("AI Path Style Suite");
    EXPECT_EQ(host_->Startup(*plugin_), vkhost::kErrSuiteUnavailable);
    EXPECT_EQ(host_->OutstandingSuites(), 0);
    EXPECT_TRUE(host_->MenuItems().empty());
    EXPECT_TRUE(host_->Notifiers().empty());
}

TEST_F(ModuleTest, FailingReloadDestroysTheObject) {
    Start();
    ASSERT_EQ(host_->Unload(*plugin_), 0);
    host_->WithholdSuite("AI Undo Suite");
    EXPECT_EQ(host_->Reload(*plugin_), vkhost::kErrSuiteUnavailable);
    EXPECT_EQ(plugin_->globals, nullptr);
    EXPECT_EQ(host_->OutstandingSuites(), 0);
    // The next message creates a new object, which acquires the suites again.
    host_->ProvideAllSuites();
    EXPECT_EQ(host_->Reload(*plugin_), 0);
    EXPECT_NE(plugin_->globals, nullptr);
    EXPECT_EQ(host_->OutstandingSuites(), 27);
}

TEST_F(ModuleTest, ObjectOfAnEarlierLoadIsRefused) {
    Start();
    void* stale = plugin_->globals;
    ASSERT_EQ(host_->Unload(*plugin_), 0);
    // A host that kept a slot from before the unload hands it in again.
    plugin_->globals = stale;
    EXPECT_EQ(host_->Send(*plugin_, "SP Interface", "About"), kBadParameter);
    EXPECT_EQ(plugin_->globals, stale);
    EXPECT_EQ(host_->Send(*plugin_, "SP Access", "Unload"), kBadParameter);
    EXPECT_EQ(plugin_->globals, nullptr);
}

TEST(ModuleLoading, ClosingTheHostUnloadsTheModule) {
    {
        vkhost::Host host;
        vkhost::PluginEntry& plugin = host.LoadPlugin(vktest::ModulePath());
        ASSERT_EQ(host.Startup(plugin), 0);
        ASSERT_EQ(host.Shutdown(plugin), 0);
        ASSERT_EQ(host.Unload(plugin), 0);
    }
    // Process-wide state (the menus-installed flag among it) goes with the module.
    EXPECT_EQ(dlopen(vktest::ModulePath(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
