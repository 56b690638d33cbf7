// Driving the import module through the stand-in host.
#include "ImportSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "host/Host.h"
#include "host/PlatformText.h"

#include "Report.h"

namespace plotimport {

namespace {

constexpr const char kPreferencePrefix[] = "VelkorImportPlotFile";
constexpr const char kImportMenuKey[] = "Sorvane Import Plot File";
// The import command reads the path preference into a buffer of this many bytes, terminator included.
constexpr std::size_t kPathCapacity = 300;

std::string FourCharText(int code) {
    char text[32];
    const unsigned u = static_cast<unsigned>(code);
    const char c[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                       static_cast<char>(u)};
    bool printable = true;
    for (char ch : c) printable = printable && ch >= 0x20 && ch < 0x7F;
    if (printable)
        std::snprintf(text, sizeof text, "'%c%c%c%c'", c[0], c[1], c[2], c[3]);
    else
        std::snprintf(text, sizeof text, "%d", code);
    return text;
}

// The path the import command is given. One too long for its buffer is handed over as the descriptor of
// the already opened file, which names the same file in a few bytes.
class DeliveryPath {
public:
    explicit DeliveryPath(const std::string& input) : path_(input) {
        if (input.size() < kPathCapacity) return;
        fd_ = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~DeliveryPath() {
        if (fd_ >= 0) close(fd_);
    }
    DeliveryPath(const DeliveryPath&) = delete;
    DeliveryPath& operator=(const DeliveryPath&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Only the settings given become preferences: without them the command imports as it always has.
void SetSettingPreferences(vkhost::Host& host, const PlotterSettings& settings) {
    if (settings.dialect) host.SetStringPreference(kPreferencePrefix, "DeliveryDialect", *settings.dialect);
    if (settings.media) {
        host.SetRealPreference(kPreferencePrefix, "DeliveryMediaWidth", settings.media->width);
        host.SetRealPreference(kPreferencePrefix, "DeliveryMediaHeight", settings.media->height);
    }
    if (settings.initialise) host.SetBooleanPreference(kPreferencePrefix, "DeliveryInitialise", true);
    if (settings.penLayers) host.SetBooleanPreference(kPreferencePrefix, "DeliveryPenLayers", true);
}

}  // namespace

ImportSession::ImportSession(const ImportModule& module) : module_(module) {}
ImportSession::~ImportSession() = default;

ImportOutcome ImportSession::Run(const ImportRequest& request, const std::function<void()>& beforeCommand,
                                 const std::function<void(const Drawing&)>& afterCommand) {
    ImportOutcome outcome;
    DeliveryPath delivery(request.input);
    try {
        host_ = std::make_unique<vkhost::Host>();
        vkhost::Host& host = *host_;
        host.SetLocaleName(vkhost::kLocaleFormats, request.locale);
        host.SetLocaleName(vkhost::kLocaleInterface, request.locale);
        host.NewDocument();
        host.SetBooleanPreference(kPreferencePrefix, "HideDialog", true);
        host.SetStringPreference(kPreferencePrefix, "DeliveryFilePath", delivery.Path());
        host.SetRealPreference(kPreferencePrefix, "DeliveryStepSize", request.stepSize);
        SetSettingPreferences(host, request.settings);
        // The command's VIF document is read back only for JSON and the figures; otherwise it may go as soon
        // as it is drawn.
        if (!request.wantDocument) host.SetBooleanPreference(kPreferencePrefix, "DeliveryFreeDocument", true);

        vkhost::PluginEntry& module = module_.Attach(host);
        if (const int code = host.Startup(module); code != 0) {
            outcome.message = "the import module failed to start (host code " + FourCharText(code) + ")";
            return outcome;
        }
        if (beforeCommand) beforeCommand();
        const int answer = host.SendMenu(kImportMenuKey);
        outcome.report = module_.LastReport(module);
        // The art is taken while the module is still loaded: what it made stays as it is from here on.
        if (answer == 0 && host.Alerts().empty() && host.CurrentDocument() != nullptr) {
            art_ = std::make_unique<HostDrawing>(*host.CurrentDocument());
            if (afterCommand) afterCommand(*art_);
        }
        host.Shutdown(module);

        if (!host.Alerts().empty()) {
            // The command shows its messages only when it fails.
            const std::string& text = host.Alerts().front();
            outcome.alert = text;
            const auto utf8 = vkhost::PlatformTextToUtf8(text, host.PlatformCodePage());
            outcome.message = utf8 ? *utf8 : text;
            if (outcome.message.empty()) outcome.message = "the import failed";
        } else if (answer != 0) {
            outcome.message = "the import command failed (host code " + FourCharText(answer) + ")";
        } else {
            outcome.ok = true;
        }

        if (outcome.ok && request.wantDocument) {
            DocumentApi api;
            std::string missing;
            if (!module_.ResolveApi(module, api, missing)) {
                outcome.ok = false;
                outcome.message = "the import module does not export " + missing;
            } else if (const unsigned long code = ReadActiveDocument(api, outcome.document, missing); code != 0) {
                outcome.ok = false;
                char text[64];
                std::snprintf(text, sizeof text, " failed with code 0x%08lx", code);
                outcome.message = "reading the imported document: " + missing + text;
            }
        }
        host.Unload(module);
        if (!outcome.ok) art_.reset();
    } catch (const vkhost::HostError& e) {
        outcome.ok = false;
        outcome.message = e.what();
    }
    return outcome;
}

}  // namespace plotimport
