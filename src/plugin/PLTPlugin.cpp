// PLTPlugin: the product family's menus at start-up and the import command's menu item.
#include <cstring>

#include "plugin/ImportCommand.h"
#include "plugin/Localisation.h"
#include "plugin/Plugin.h"

namespace vkplugin {

namespace {

// Adds the import command to the host's menus at start-up and runs it when the host reports that
// it was chosen. OnStartup lets the base class acquire the suites first, because InstallMenus
// works through the menu suite. The family submenu is looked up by name and built only when
// absent, while the import item is added in either case. The menu calls stop at the first error
// and hand it back to the host.
constexpr const char kFamilyGroup[] = "Sorvane Group";
constexpr const char kHostExportGroup[] = "Export Document";
constexpr const char kSeparatorKey[] = "Sorvane Dummy Menu";
constexpr const char* kFamilyGroups[] = {
    "Sorvane About Group",  "Sorvane Plot Group",   "Sorvane Setup Group",
    "Sorvane Filter Group", "Sorvane Tombo Group",  "Sorvane Weed Group",
    "Sorvane Shadow Group", "Sorvane FilePlot Group", "Sorvane Pixbrook Group",
};
// Must match an entry of kFamilyGroups, because the import item is attached to its group by name.
constexpr const char kImportGroup[] = "Sorvane FilePlot Group";
constexpr const char kImportKey[] = "Sorvane Import Plot File";
constexpr std::int32_t kImportItemOptions = vkhost::kMenuDisabledWithoutDocument;  // option flags 2

}  // namespace

PLTPlugin::PLTPlugin(vkhost::PluginRef ref) : Plugin(ref) {
    // Replaces the base class's name before start-up, when it is registered with the host. strncpy
    // adds no terminator to a text that fills the buffer, hence the next line.
    std::strncpy(name_, "Velkor Import Plot File Plugin", kNameLength);
    name_[kNameLength - 1] = '\0';
}

HostErr PLTPlugin::OnStartup(vkhost::MessageData* message) {
    const HostErr err = Plugin::OnStartup(message);
    if (err != vkhost::kNoErr) return err;
    // The flag is global, so a plug-in object created later in the same load does not add the
    // items again. The suites have been acquired by then all the same.
    if (gMenusInstalled) return vkhost::kNoErr;
    return InstallMenus();
}

HostErr PLTPlugin::InstallMenus() {
    const vkhost::MenuSuite* menu = MenuSuite();
    HostErr err = vkhost::kNoErr;

    std::int32_t count = 0;
    if ((err = menu->CountMenuGroups(&count)) != vkhost::kNoErr) return err;
    bool familyExists = false;
    // Searches from the last group down and stops at the first match; with a count of 0 the family
    // counts as absent.
    for (std::int32_t i = count - 1; i >= 0 && !familyExists; --i) {
        vkhost::MenuGroupHandle group = nullptr;
        const char* name = nullptr;
        if ((err = menu->GetNthMenuGroup(i, &group)) != vkhost::kNoErr) return err;
        if ((err = menu->GetMenuGroupName(group, &name)) != vkhost::kNoErr) return err;
        familyExists = name != nullptr && std::strcmp(name, kFamilyGroup) == 0;
    }

    if (!familyExists) {
        // The order matters: the item's handle is needed to hang the submenu on it, and the
        // submenu's group must exist before the nine groups can be placed in it.
        vkhost::MenuItemHandle familyItem = nullptr;
        vkhost::MenuGroupHandle familyGroup = nullptr;
        if ((err = menu->AddMenuItem(ref_, kFamilyGroup, kHostExportGroup, "Sorvane", vkhost::kMenuNoOptions,
                                     &familyItem)) != vkhost::kNoErr)
            return err;
        if ((err = menu->AddMenuGroupAsSubMenu(kFamilyGroup, vkhost::kMenuNoOptions, familyItem, &familyGroup)) !=
            vkhost::kNoErr)
            return err;
        for (const char* groupName : kFamilyGroups) {
            vkhost::MenuGroupHandle group = nullptr;
            vkhost::MenuItemHandle separator = nullptr;
            if ((err = menu->AddMenuGroup(groupName, vkhost::kMenuNoOptions, kFamilyGroup, &group)) !=
                vkhost::kNoErr)
                return err;
            if ((err = menu->AddMenuItem(ref_, kSeparatorKey, groupName, "-", vkhost::kMenuNoOptions,
                                         &separator)) != vkhost::kNoErr)
                return err;
        }
    }

    // Set before Text reads it, and kept for the step-size dialog.
    gLanguageIndex = GetLanguageIndex();
    if ((err = menu->AddMenuItem(ref_, kImportKey, kImportGroup, Text(TextId::kMenuItem, gLanguageIndex),
                                 kImportItemOptions, &importMenuItem_)) != vkhost::kNoErr)
        return err;
    // Reached only when every call succeeded, so a later start-up tries again after an error.
    gMenusInstalled = true;
    return vkhost::kNoErr;
}

HostErr PLTPlugin::OnAbout(vkhost::MessageData*) { return vkhost::kNoErr; }

HostErr PLTPlugin::OnMenuGo(vkhost::MenuMessage* message) {
    // Before start-up or after shut-down the suites are not held and the command cannot run: answer as a
    // plug-in without the command would.
    if (!HasSuites()) return kNotHandled;
    RunImportCommand(message->d.self);
    return vkhost::kNoErr;
}

}  // namespace vkplugin
