// A dialog backend that stands for the user with scripts: each modal dialog shown takes the next queued
// script, which acts on the dialog (choose an entry, type, press a button). Before acting, the backend records
// what the dialog showed after its initialisation. A dialog shown with no script queued is closed with Escape.
#ifndef VK_HOST_SCRIPTEDDIALOGS_H
#define VK_HOST_SCRIPTEDDIALOGS_H

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/platform/Dialog.h"

namespace vkhost {

class ScriptedDialogs : public vkplatform::DialogBackend {
public:
    using Script = std::function<void(vkplatform::Dialog&)>;

    // Installs itself as the platform's dialog backend for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void Queue(Script script) { scripts_.push_back(std::move(script)); }

    // Scripts for the usual moves.
    static Script ChooseEntryAndPress(int comboId, int entry, int button);
    static Script TypeAndPress(int comboId, const std::u16string& text, int button);
    static Script Press(int button);

    // What a dialog showed right after its initialisation (8-bit texts).
    struct Shown {
        std::string title;
        std::map<int, std::string> controlTexts;
        std::map<int, std::vector<std::string>> comboEntries;
        std::map<int, int> comboSelections;
    };
    const std::vector<Shown>& ShownDialogs() const { return shown_; }

    void Run(vkplatform::Dialog& dialog) override;

private:
    std::deque<Script> scripts_;
    std::vector<Shown> shown_;
    vkplatform::DialogBackend* previous_;
};

}  // namespace vkhost

#endif
