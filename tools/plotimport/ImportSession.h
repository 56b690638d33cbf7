// One import as the host runs it: a host document with one editable, visible layer, the import command's
// preferences set for an import without dialogs, the import module started, its menu command run, and the
// module shut down again. What the import made is kept: the host document's art as a drawing, and on request
// the module's VIF document.
#ifndef PLOTIMPORT_IMPORTSESSION_H
#define PLOTIMPORT_IMPORTSESSION_H

#include <memory>
#include <string>

#include "HostDrawing.h"
#include "Options.h"
#include "VifSnapshot.h"

namespace vkhost {
class Host;
}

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
    VifSnapshot document;
};

// The module file: beside the program, or where the build put it.
std::string ModulePath();

class ImportSession {
public:
    ImportSession();
    ~ImportSession();
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    ImportOutcome Run(const ImportRequest& request);
    // The host document's art after a successful run; it lives as long as the session.
    const Drawing& HostArt() const { return art_ ? static_cast<const Drawing&>(*art_) : nothing_; }

private:
    std::unique_ptr<vkhost::Host> host_;
    std::unique_ptr<HostDrawing> art_;
    PathList nothing_;
};

}  // namespace plotimport

#endif
