// Scripted user of the platform's modal dialogs.
#include "host/ScriptedDialogs.h"

namespace vkhost {

// Keeps the backend that was installed before, for the destructor to put back. Nested instances
// must therefore be destroyed in reverse order of their creation.
ScriptedDialogs::ScriptedDialogs() : previous_(vkplatform::SetDialogBackend(this)) {}

ScriptedDialogs::~ScriptedDialogs() { vkplatform::SetDialogBackend(previous_); }

ScriptedDialogs::Script ScriptedDialogs::ChooseEntryAndPress(int comboId, int entry, int button) {
    return [=](vkplatform::Dialog& d) {
        d.UserSelectEntry(comboId, entry);
        d.Press(button);
    };
}

ScriptedDialogs::Script ScriptedDialogs::TypeAndPress(int comboId, const std::u16string& text, int button) {
    // Captures by copy because the script runs later, when the caller's text may be gone.
    return [=](vkplatform::Dialog& d) {
        d.UserTypeText(comboId, text);
        d.Press(button);
    };
}

ScriptedDialogs::Script ScriptedDialogs::Press(int button) {
    return [=](vkplatform::Dialog& d) { d.Press(button); };
}

void ScriptedDialogs::Run(vkplatform::Dialog& dialog) {
    Shown shown;
    shown.title = dialog.Title8();
    for (const vkplatform::ControlTemplate& c : dialog.Template().controls) {
        shown.controlTexts[c.id] = dialog.ControlText8(c.id).value_or("");
        if (c.kind == vkplatform::kControlComboBox) {
            shown.comboEntries[c.id] = dialog.ComboEntries8(c.id);
            shown.comboSelections[c.id] = dialog.ComboSelection(c.id);
        }
    }
    // Recorded before a script acts, since selecting or typing would change what is read.
    shown_.push_back(std::move(shown));
    if (scripts_.empty()) {
        dialog.Press(vkplatform::kIdCancel);
        return;
    }
    // Taken off the queue before it runs, so a script that causes another dialog to open finds the
    // next script in front and not itself.
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    script(dialog);
}

}  // namespace vkhost
