// The platform's dialog layer: dialog templates stored as module resources, modal dialogs run by a dialog
// procedure, the control operations a procedure calls, and a replaceable backend that stands for the user
// (tests script it; without a backend no dialog can be shown).
//
// Texts set from 8-bit strings are widened unit by unit (every byte becomes one UTF-16 unit), so reading a
// control back and keeping each unit's low byte returns the bytes exactly as they were set.
#ifndef VK_HOST_PLATFORM_DIALOG_H
#define VK_HOST_PLATFORM_DIALOG_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/ResourceFile.h"

namespace vkplatform {

enum ControlKind : std::uint16_t {
    kControlPushButton = 1,
    kControlDefaultPushButton = 2,
    kControlComboBox = 3,
    kControlStaticText = 4,
};

enum ControlStyle : std::uint32_t {
    kComboEditable = 1,         // the user may type into the field
    kComboSorted = 2,           // entries are kept in case-insensitive order
    kVerticalScroll = 4,
};

enum DialogStyle : std::uint32_t {
    kDialogModal = 1,
    kDialogCaption = 2,
    kDialogSystemMenu = 4,
};

struct ControlTemplate {
    std::int16_t id;
    std::uint16_t kind;
    std::uint32_t style;
    std::int16_t x, y, cx, cy;  // dialog units
    std::string text;

    bool operator==(const ControlTemplate& o) const {
        return id == o.id && kind == o.kind && style == o.style && x == o.x && y == o.y && cx == o.cx &&
               cy == o.cy && text == o.text;
    }
};

struct DialogTemplate {
    std::uint32_t style;
    std::int16_t x, y, cx, cy;  // dialog units
    std::string title;
    std::string font;
    std::uint16_t pointSize;
    std::vector<ControlTemplate> controls;

    bool operator==(const DialogTemplate& o) const {
        return style == o.style && x == o.x && y == o.y && cx == o.cx && cy == o.cy && title == o.title &&
               font == o.font && pointSize == o.pointSize && controls == o.controls;
    }
};

Bytes EncodeDialogTemplate(const DialogTemplate& t);
std::optional<DialogTemplate> DecodeDialogTemplate(const Bytes& bytes);

// Messages a dialog procedure receives.
enum DialogMessage : std::uint32_t {
    kMessageInitDialog = 1,  // once, before the dialog is shown
    kMessageCommand = 2,     // wparam: the control id (1 the default button, 2 Escape or the close box)
    kMessageActivate = 3,    // the dialog gains or loses the focus
};
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class Dialog;
// Returns non-zero when it handled the message.
using DialogProc = std::intptr_t (*)(Dialog* dialog, std::uint32_t message, std::intptr_t wparam,
                                     std::intptr_t lparam);

class Dialog {
public:
    Dialog(const DialogTemplate& t, void* owner, DialogProc proc, std::intptr_t param);

    // -- what a dialog procedure calls --
    std::intptr_t Param() const { return param_; }
    void SetTitle(const char* text);
    bool SetControlText(int id, const char* text);
    int ComboAddString(int id, const char* text);  // the entry's index, -1 on failure
    bool ComboSetSelection(int id, int index);     // also shows the entry in the edit field
    // Copies at most capacity - 1 units and a terminator; the number of units copied.
    int GetControlTextWide(int id, char16_t* buffer, int capacity) const;
    void End(std::intptr_t result);

    // -- what the user (a backend) does --
    std::intptr_t Send(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);
    std::intptr_t Press(int id) { return Send(kMessageCommand, id, 0); }
    bool UserSelectEntry(int id, int index);
    bool UserTypeText(int id, const std::u16string& text);

    // -- what anyone can see --
    const DialogTemplate& Template() const { return template_; }
    void* Owner() const { return owner_; }
    std::string Title8() const;
    std::optional<std::string> ControlText8(int id) const;
    std::vector<std::string> ComboEntries8(int id) const;
    int ComboSelection(int id) const;
    bool Ended() const { return ended_; }
    std::intptr_t Result() const { return result_; }

private:
    struct Control {
        ControlTemplate t;
        std::u16string text;
        std::vector<std::u16string> entries;
        int selection = -1;
    };
    Control* Find(int id);
    const Control* Find(int id) const;

    DialogTemplate template_;
    void* owner_;
    DialogProc proc_;
    std::intptr_t param_;
    std::u16string title_;
    std::vector<Control> controls_;
    bool ended_ = false;
    std::intptr_t result_ = 0;
};

// Stands for the user while a modal dialog is up: it receives the initialised dialog and acts on it until
// it ends.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual void Run(Dialog& dialog) = 0;
};

// Installs the backend (null: none) and returns the one it replaces.
DialogBackend* SetDialogBackend(DialogBackend* backend);

// Shows the dialog modally: sends kMessageInitDialog, hands it to the backend and returns the value passed to
// End, or -1 when there is no backend or the dialog did not end.
std::intptr_t RunModalDialog(const DialogTemplate& t, void* owner, DialogProc proc, std::intptr_t param);

}  // namespace vkplatform

#endif
