// One import as the host runs it: a host document with one editable, visible layer, the import command's
// preferences set for an import without dialogs, the import module started, its menu command run, and the
// module shut down again. What the import made is kept: the host document's art as a drawing, and on request
// the module's VIF document.
#ifndef PLOTIMPORT_IMPORTSESSION_H
#define PLOTIMPORT_IMPORTSESSION_H

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HostDrawing.h"
#include <vk/VkIm.h>

#include "Options.h"
#include "VifSnapshot.h"

namespace vkhost {
class Host;
class PluginEntry;
}  // namespace vkhost

namespace plotimport {

struct ImportRequest {
    std::string input;
    double stepSize = 0.025;
    std::string locale = "en_US";
    PlotterSettings settings;   // each one given becomes the import command's preference
    bool wantDocument = false;  // read the module's VIF document
};

struct ImportOutcome {
    bool ok = false;
    // When not ok: the import command's message converted to UTF-8, or the host's own explanation.
    std::string message;
    // The import command's message as the host received it (8-bit platform text); empty when it showed none.
    std::string alert;
    VifSnapshot document;
    // What the import recognised and did not draw; also after a failed import, when the module ran it.
    std::optional<VKIMPORTREPORT> report;
};

// How a session reaches the import module: it makes the module known to the host and finds the module's
// document API.
class ImportModule {
public:
    virtual ~ImportModule() = default;
    // Throws vkhost::HostError when the module cannot be taken in.
    virtual vkhost::PluginEntry& Attach(vkhost::Host& host) const = 0;
    // On failure `missing` names the first function not found.
    virtual bool ResolveApi(const vkhost::PluginEntry& module, DocumentApi& api, std::string& missing) const = 0;
    // The report the module kept of the import its command just ran; none from a module without one.
    virtual std::optional<VKIMPORTREPORT> LastReport(const vkhost::PluginEntry& module) const = 0;
};

// The module file, loaded at run time; its document API is found by the functions' exported names.
class ModuleFile : public ImportModule {
public:
    explicit ModuleFile(std::string path) : path_(std::move(path)) {}
    vkhost::PluginEntry& Attach(vkhost::Host& host) const override;
    bool ResolveApi(const vkhost::PluginEntry& module, DocumentApi& api, std::string& missing) const override;
    std::optional<VKIMPORTREPORT> LastReport(const vkhost::PluginEntry& module) const override;

private:
    std::string path_;
};

// The module file: beside the program, or where the build put it.
std::string ModulePath();

class ImportSession {
public:
    explicit ImportSession(const ImportModule& module);
    ~ImportSession();
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // `beforeCommand`, when given, runs once the module has started, just before its import command: work
    // beside the import starts there rather than before, where it would delay loading the module.
    // `afterCommand`, when given, runs once the command has succeeded, with its art, before the module is
    // shut down and unloaded: the module may still be destroying the command's document on a thread of its
    // own until its unload, and work on the art alone can run beside that.
    ImportOutcome Run(const ImportRequest& request, const std::function<void()>& beforeCommand = {},
                      const std::function<void(const Drawing&)>& afterCommand = {});
    // The host document's art after a successful run; it lives as long as the session.
    const Drawing& HostArt() const { return art_ ? static_cast<const Drawing&>(*art_) : nothing_; }

private:
    const ImportModule& module_;
    std::unique_ptr<vkhost::Host> host_;
    std::unique_ptr<HostDrawing> art_;
    PathList nothing_;
};

}  // namespace plotimport

#endif
