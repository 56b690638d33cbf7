// The host suites the module acquires at start-up: two tables (base, then plug-in) of name, version and the
// process-wide slot that receives each suite, and the SuiteHolder whose life spans the acquisition.
#ifndef VK_PLUGIN_SUITES_H
#define VK_PLUGIN_SUITES_H

#include <cstdint>

#include "host/HostInterface.h"

namespace vkplugin {

using vkhost::HostErr;

// The basic suite of the latest message.
extern const vkhost::BasicSuite* gBasicSuite;
// Process-wide count of held acquisitions: 0 or 1.
extern int gAcquisitionCount;

// Holds the module's suites while it lives; Result() tells how the acquisition went.
class SuiteHolder {
public:
    SuiteHolder();
    ~SuiteHolder();
    SuiteHolder(const SuiteHolder&) = delete;
    SuiteHolder& operator=(const SuiteHolder&) = delete;
    HostErr Result() const { return result_; }

private:
    HostErr result_;
};

// The suites, once acquired (null before). Base-table suites are used by the plug-in object's own start-up and
// notifier handling, plug-in-table suites by the menus and the import command.
namespace base {
const vkhost::AccessSuite* Access();
const vkhost::PluginsSuite* Plugins();
const vkhost::NotifierSuite* Notifier();
const vkhost::ContextSuite* Context();
}  // namespace base

const vkhost::ArtSuite* ArtSuite();
const vkhost::DocumentSuite* DocumentSuite();
const vkhost::MenuSuite* MenuSuite();
const vkhost::LayerSuite* LayerSuite();
const vkhost::PreferenceSuite* PreferenceSuite();
const vkhost::BlocksSuite* BlocksSuite();
const vkhost::UnicodeStringSuite* UnicodeStringSuite();
const vkhost::StringFormatUtilsSuite* StringFormatUtilsSuite();
const vkhost::FilePathSuite* FilePathSuite();
const vkhost::PathSuite* PathSuite();
const vkhost::PathStyleSuite* PathStyleSuite();
const vkhost::DocumentViewSuite* DocumentViewSuite();
const vkhost::RealMathSuite* RealMathSuite();
const vkhost::TransformArtSuite* TransformArtSuite();
const vkhost::UserSuite* UserSuite();
const vkhost::UndoSuite* UndoSuite();
const vkhost::PluginsSuite* PluginsSuite();
const vkhost::ContextSuite* ContextSuite();

// A suite call of the import command failed where the command has no message for it (the host's string and
// file path objects); it leaves the command and the host is answered with 'PARM'.
struct HostCallFailed {
    HostErr code;
};
inline void Check(HostErr code) {
    if (code != vkhost::kNoErr) throw HostCallFailed{code};
}

}  // namespace vkplugin

#endif
