// The step-size dialog procedure and its modal run.
#include "plugin/StepSizeDialog.h"

#include "host/platform/ResourceFile.h"
#include "plugin/Localisation.h"

namespace vkplugin {

// Asks the user for a step size and returns it as a double. RunStepSizeDialog decodes the template
// and passes the address of its local result as the dialog parameter. The procedure fills in the
// translated texts at the start, then parses the field into that address just before it ends the
// dialog.
std::intptr_t StepSizeDialogProc(vkplatform::Dialog* dialog, std::uint32_t message, std::intptr_t wparam,
                                 std::intptr_t) {
    switch (message) {
    case vkplatform::kMessageInitDialog:
        dialog->SetTitle(Text(TextId::kStepSizeTitle, gLanguageIndex));
        dialog->SetControlText(kPromptControl, Text(TextId::kStepSizePrompt, gLanguageIndex));
        dialog->SetControlText(vkplatform::kIdOk, Text(TextId::kOkButton, gLanguageIndex));
        for (int i = 0; i < kStepSizeCount; ++i)
            dialog->ComboAddString(kStepSizeControl, StepSizeText(i, gLanguageIndex));
        // The combo box sorts its entries, but the sizes already sort in table order, so index 1
        // is still the second one.
        dialog->ComboSetSelection(kStepSizeControl, 1);  // 0.025
        return 1;
    case vkplatform::kMessageCommand: {
        const int id = static_cast<int>(wparam & 0xFFFF);
        // Escape and the close box read the field like OK: the import goes on with what it shows.
        if (id == vkplatform::kIdOk || id == vkplatform::kIdCancel) {
            // Room for 19 characters and the terminator.
            char16_t wide[kStepSizeFieldLength + 1] = {};
            const int n = dialog->GetControlTextWide(kStepSizeControl, wide, kStepSizeFieldLength + 1);
            std::string narrow;
            // Keeps the low byte of each character, which leaves digits, point and comma
            // unchanged.
            for (int i = 0; i < n; ++i) narrow.push_back(static_cast<char>(wide[i] & 0xFF));
            *reinterpret_cast<double*>(dialog->Param()) = ParseDecimal(narrow.c_str());
            dialog->End(id);
        }
        return 1;
    }
    default:
        return 0;
    }
}

double RunStepSizeDialog(const std::string& modulePath, void* owner) {
    double stepSize = 0.0;
    auto bytes = vkplatform::LoadModuleResource(modulePath, vkplatform::kResourceDialog, kStepSizeDialogResource,
                                                vkplatform::kLanguageEnglishUS);
    if (!bytes) return stepSize;
    auto dialogTemplate = vkplatform::DecodeDialogTemplate(*bytes);
    if (!dialogTemplate) return stepSize;
    // The local's address stays valid because the call returns only after the modal dialog has
    // ended.
    vkplatform::RunModalDialog(*dialogTemplate, owner, StepSizeDialogProc,
                               reinterpret_cast<std::intptr_t>(&stepSize));
    return stepSize;
}

}  // namespace vkplugin
