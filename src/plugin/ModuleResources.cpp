// Contents of the module's resource file.
#include "plugin/ModuleResources.h"

#include <cstring>

#include "plugin/StepSizeDialog.h"

namespace vkplugin {

namespace {

// Builds three resource records in memory from constants and keeps no state between calls.
// ModuleResources is the top of the chain: it stores one property list under two ids and
// languages, and turns the dialog description into bytes through EncodeDialogTemplate.
// RunStepSizeDialog later loads and decodes that dialog under the same id and language, so the two
// must stay in step.
constexpr std::uint32_t kPropertyListId = 16000;
constexpr std::uint32_t kPropertyListIdJapanese = 115;

// The key must be a four-letter literal, since the array size of 5 counts its terminator. The data
// is written without padding.
void PutProperty(vkplatform::Bytes& out, const char (&key)[5], const vkplatform::Bytes& data) {
    vkplatform::PutU32(out, vkplatform::ResourceType("ADBE"));
    vkplatform::PutU32(out, vkplatform::ResourceType(key));
    vkplatform::PutU32(out, 0);
    vkplatform::PutU32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

vkplatform::Bytes PlugInPropertyList() {
    vkplatform::Bytes out;
    vkplatform::PutI16(out, 1);
    vkplatform::PutU32(out, 0);
    // Must equal the number of PutProperty calls below.
    vkplatform::PutU32(out, 3);
    vkplatform::Bytes kind;
    vkplatform::PutU32(kind, vkplatform::ResourceType("SPEA"));
    PutProperty(out, "kind", kind);
    vkplatform::Bytes version;
    vkplatform::PutU32(version, 2);
    PutProperty(out, "ivrs", version);
    const char entry[] = "PluginMain";
    vkplatform::Bytes entryName(entry, entry + std::strlen(entry));
    // Ten letters plus two zeros give 12 bytes, a multiple of four, and 12 is the length recorded.
    entryName.push_back(0);
    entryName.push_back(0);
    PutProperty(out, "wx86", entryName);
    return out;
}

vkplatform::DialogTemplate StepSizeDialogTemplate() {
    using namespace vkplatform;
    DialogTemplate t{};
    t.style = kDialogModal | kDialogCaption | kDialogSystemMenu;
    t.x = 0;
    t.y = 0;
    t.cx = 157;
    t.cy = 83;
    t.title = "Dialog";
    t.font = "MS Shell Dlg";
    t.pointSize = 8;
    // The texts are placeholders that StepSizeDialogProc replaces when the dialog opens; the ids
    // are what it relies on.
    t.controls = {
        {static_cast<std::int16_t>(kIdOk), kControlDefaultPushButton, 0, 52, 56, 50, 14, "OK"},
        {static_cast<std::int16_t>(kStepSizeControl), kControlComboBox,
         kComboEditable | kComboSorted | kVerticalScroll, 42, 28, 71, 52, ""},
        {static_cast<std::int16_t>(kPromptControl), kControlStaticText, 0, 7, 7, 143, 16, "static"},
    };
    return t;
}

std::vector<vkplatform::Resource> ModuleResources() {
    const vkplatform::Bytes properties = PlugInPropertyList();
    return {
        {vkplatform::kResourcePlugInProperties, kPropertyListId, vkplatform::kLanguageEnglishUS, properties},
        {vkplatform::kResourcePlugInProperties, kPropertyListIdJapanese, vkplatform::kLanguageJapanese,
         properties},
        {vkplatform::kResourceDialog, kStepSizeDialogResource, vkplatform::kLanguageEnglishUS,
         vkplatform::EncodeDialogTemplate(StepSizeDialogTemplate())},
    };
}

}  // namespace vkplugin
