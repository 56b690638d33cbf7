// Modal dialogs of the platform layer and the encoding of their templates.
#include "host/platform/Dialog.h"

#include <algorithm>

namespace vkplatform {

namespace {

// Encodes dialog templates to bytes and back, and runs modal dialogs built from them.
// RunModalDialog builds a Dialog from a template, sends the procedure its initial message, then
// hands the dialog to the installed backend, whose actions reach the procedure through Send. Both
// sides work on the same Control records, and End leaves the result that RunModalDialog returns.
// The backend pointer is shared by the whole process and must be installed before a dialog is run.
DialogBackend* gBackend = nullptr;

std::u16string Widen(const char* text) {
    std::u16string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) out.push_back(*p);
    return out;
}

// Undoes Widen by dropping each unit's high byte, so a unit above 0xFF, which UserTypeText can
// store, does not survive.
std::string LowBytes(const std::u16string& text) {
    std::string out;
    for (char16_t u : text) out.push_back(static_cast<char>(u & 0xFF));
    return out;
}

// Folds only A to Z; other units, accented letters included, keep their value and sort by it.
char16_t FoldCase(char16_t u) { return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u - u'A' + u'a') : u; }

bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

// A 16-bit length followed by the raw bytes, with no terminator; GetString expects the same form.
void PutString(Bytes& out, const std::string& s) {
    PutU16(out, static_cast<std::uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Leaves s untouched on failure, though the reader may already have moved past the length.
bool GetString(ByteReader& in, std::string& s) {
    std::uint16_t n = 0;
    Bytes raw;
    if (!in.U16(n) || !in.Take(n, raw)) return false;
    s.assign(raw.begin(), raw.end());
    return true;
}

}  // namespace

// The field order here is the format: DecodeDialogTemplate reads in the same order, so a change to
// one needs the same change in the other.
Bytes EncodeDialogTemplate(const DialogTemplate& t) {
    Bytes out;
    PutU32(out, t.style);
    PutI16(out, t.x);
    PutI16(out, t.y);
    PutI16(out, t.cx);
    PutI16(out, t.cy);
    PutU16(out, t.pointSize);
    PutString(out, t.title);
    PutString(out, t.font);
    PutU16(out, static_cast<std::uint16_t>(t.controls.size()));
    for (const ControlTemplate& c : t.controls) {
        PutI16(out, c.id);
        PutU16(out, c.kind);
        PutU32(out, c.style);
        PutI16(out, c.x);
        PutI16(out, c.y);
        PutI16(out, c.cx);
        PutI16(out, c.cy);
        PutString(out, c.text);
    }
    return out;
}

std::optional<DialogTemplate> DecodeDialogTemplate(const Bytes& bytes) {
    ByteReader in(bytes);
    DialogTemplate t{};
    std::uint16_t count = 0;
    // The short-circuit chain reads the fields strictly left to right and stops at the first that
    // runs past the end.
    if (!in.U32(t.style) || !in.I16(t.x) || !in.I16(t.y) || !in.I16(t.cx) || !in.I16(t.cy) ||
        !in.U16(t.pointSize) || !GetString(in, t.title) || !GetString(in, t.font) || !in.U16(count))
        return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
        ControlTemplate c{};
        if (!in.I16(c.id) || !in.U16(c.kind) || !in.U32(c.style) || !in.I16(c.x) || !in.I16(c.y) ||
            !in.I16(c.cx) || !in.I16(c.cy) || !GetString(in, c.text))
            return std::nullopt;
        t.controls.push_back(std::move(c));
    }
    // Bytes left over after the last control make the whole template invalid.
    if (!in.AtEnd()) return std::nullopt;
    return t;
}

// Keeps its own copy of the template, and gives each control a separate live text, so later edits
// do not show in Template().
Dialog::Dialog(const DialogTemplate& t, void* owner, DialogProc proc, std::intptr_t param)
    : template_(t), owner_(owner), proc_(proc), param_(param), title_(Widen(t.title.c_str())) {
    for (const ControlTemplate& c : t.controls) {
        Control control;
        control.t = c;
        control.text = Widen(c.text.c_str());
        controls_.push_back(std::move(control));
    }
}

// With duplicate ids the first control wins. The pointer stays valid because controls_ does not
// grow after construction.
Dialog::Control* Dialog::Find(int id) {
    for (Control& c : controls_)
        if (c.t.id == id) return &c;
    return nullptr;
}

const Dialog::Control* Dialog::Find(int id) const {
    for (const Control& c : controls_)
        if (c.t.id == id) return &c;
    return nullptr;
}

void Dialog::SetTitle(const char* text) { title_ = Widen(text); }

bool Dialog::SetControlText(int id, const char* text) {
    Control* c = Find(id);
    if (c == nullptr) return false;
    c->text = Widen(text);
    return true;
}

int Dialog::ComboAddString(int id, const char* text) {
    Control* c = Find(id);
    if (c == nullptr || c->t.kind != kControlComboBox) return -1;
    std::u16string entry = Widen(text);
    auto at = c->entries.end();
    // The upper bound puts an entry after those equal to it when case is ignored, so equal entries
    // keep the order they were added in.
    if (c->t.style & kComboSorted)
        at = std::upper_bound(c->entries.begin(), c->entries.end(), entry, LessIgnoringCase);
    // Taken before the insertion, which may invalidate the iterator.
    const int index = static_cast<int>(at - c->entries.begin());
    c->entries.insert(at, std::move(entry));
    // Keeps the same entry selected when the new one lands at or before it. With Apple and Cherry
    // sorted and Cherry selected (1), adding banana returns 1 and moves the selection to 2. A
    // selection of -1 is below any index and stays.
    if (c->selection >= index) ++c->selection;
    return index;
}

// An index of -1 clears both the selection and the text; a rejected index changes neither.
bool Dialog::ComboSetSelection(int id, int index) {
    Control* c = Find(id);
    if (c == nullptr || c->t.kind != kControlComboBox || index < -1 ||
        index >= static_cast<int>(c->entries.size()))
        return false;
    c->selection = index;
    c->text = index < 0 ? std::u16string() : c->entries[static_cast<std::size_t>(index)];
    return true;
}

int Dialog::GetControlTextWide(int id, char16_t* buffer, int capacity) const {
    const Control* c = Find(id);
    // The buffer is not written in this case, and the 0 returned looks the same as that for an
    // empty text.
    if (c == nullptr || buffer == nullptr || capacity <= 0) return 0;
    // Reserves one unit for the terminator: ten units of text with a capacity of 4 give n = 3 and
    // the terminator at buffer[3].
    const int n = std::min(static_cast<int>(c->text.size()), capacity - 1);
    std::copy(c->text.begin(), c->text.begin() + n, buffer);
    buffer[n] = u'\0';
    return n;
}

// Only records the result; the procedure and the backend carry on until they return, and a second
// call replaces the first result.
void Dialog::End(std::intptr_t result) {
    ended_ = true;
    result_ = result;
}

std::intptr_t Dialog::Send(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
    return proc_(this, message, wparam, lparam);
}

bool Dialog::UserSelectEntry(int id, int index) {
    Control* c = Find(id);
    // Turns away -1, which ComboSetSelection would accept as a request to clear the selection.
    if (c == nullptr || index < 0) return false;
    return ComboSetSelection(id, index);
}

bool Dialog::UserTypeText(int id, const std::u16string& text) {
    Control* c = Find(id);
    if (c == nullptr || c->t.kind != kControlComboBox || !(c->t.style & kComboEditable)) return false;
    c->text = text;
    return true;
}

std::string Dialog::Title8() const { return LowBytes(title_); }

// Nothing means there is no such control; an empty string means the control has no text.
std::optional<std::string> Dialog::ControlText8(int id) const {
    const Control* c = Find(id);
    if (c == nullptr) return std::nullopt;
    return LowBytes(c->text);
}

std::vector<std::string> Dialog::ComboEntries8(int id) const {
    std::vector<std::string> out;
    if (const Control* c = Find(id))
        for (const std::u16string& e : c->entries) out.push_back(LowBytes(e));
    return out;
}

// Gives -1 both for an unknown id and for a control without a selection.
int Dialog::ComboSelection(int id) const {
    const Control* c = Find(id);
    return c == nullptr ? -1 : c->selection;
}

// Stores the bare pointer without taking ownership, so the backend must outlive its installation.
// The returned pointer lets a caller restore the previous one.
DialogBackend* SetDialogBackend(DialogBackend* backend) {
    DialogBackend* previous = gBackend;
    gBackend = backend;
    return previous;
}

std::intptr_t RunModalDialog(const DialogTemplate& t, void* owner, DialogProc proc, std::intptr_t param) {
    if (gBackend == nullptr || proc == nullptr) return -1;
    // Lives only for this call, so neither the procedure nor the backend may keep a pointer to it.
    Dialog dialog(t, owner, proc, param);
    dialog.Send(kMessageInitDialog, 0, param);
    // A procedure that calls End during initialisation finishes the dialog without the backend
    // seeing it.
    if (!dialog.Ended()) gBackend->Run(dialog);
    return dialog.Ended() ? dialog.Result() : -1;
}

}  // namespace vkplatform
