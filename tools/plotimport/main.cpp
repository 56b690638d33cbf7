// plotimport: imports a plot file through the import module in a stand-in host and saves the result as SVG
// (the host document) or JSON (the module's VIF document).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Batch.h"
#include "ImportSession.h"
#include "JsonWriter.h"
#include "Options.h"
#include "OutputFile.h"
#include "StandardInput.h"
#include "Stats.h"
#include "SvgWriter.h"

namespace {

constexpr int kExitImported = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A large import touches a gigabyte or more of fresh memory, and with 4 KiB pages the kernel's page faults
// take as long as the import itself. The C library backs its heap with transparent huge pages when its
// tunable glibc.malloc.hugetlb is 1, and tunables are read only at start-up, so for a large input the
// program starts itself once more with the tunable added to the environment. A failed exec just goes on.
void PreferHugePagesFor(const std::string& input, char** argv) {
    constexpr off_t kLargeInput = 16 << 20;
    struct stat info {};
    if (stat(input.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < kLargeInput) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr) return;
    std::string value = tunables != nullptr && *tunables != '\0' ? std::string(tunables) + ":" : std::string();
    value += "glibc.malloc.hugetlb=1";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    unsetenv("GLIBC_TUNABLES");
    if (tunables != nullptr) setenv("GLIBC_TUNABLES", tunables, 1);
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "plotimport: %s\n", text.c_str());
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace plotimport;
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (parsed.action == ParsedCommandLine::Action::kHelp ||
        parsed.action == ParsedCommandLine::Action::kVersion) {
        std::fputs(parsed.text.c_str(), stdout);
        if (!parsed.text.empty() && parsed.text.back() != '\n') std::fputc('\n', stdout);
        return kExitImported;
    }
    if (parsed.action == ParsedCommandLine::Action::kUsageError) {
        std::fprintf(stderr, "plotimport: %s\n%s\n", parsed.text.c_str(), UsageHint());
        return kExitUsage;
    }
    const Options& o = parsed.options;
    if (o.batch) return RunBatch(o);
    PreferHugePagesFor(o.input, argv);

    // The output is created first, so that an unwritable target is reported before a long import.
    OutputFile output;
    std::string error;
    if (!o.outputDir.empty() && !MakeDirectoryIfMissing(o.outputDir, error))
        return Fail("cannot write into " + o.outputDir + ": " + error);
    if (!output.Open(o.output, error)) return Fail("cannot write " + o.output + ": " + error);

    const bool fromStandardInput = o.input == "-";
    const std::string name = fromStandardInput ? "standard input" : o.input;
    StandardInputFile standardInput;
    if (fromStandardInput && !standardInput.Open(error)) return Fail("cannot read standard input: " + error);

    ImportRequest request;
    request.input = fromStandardInput ? standardInput.Path() : o.input;
    request.settings = o.settings;
    request.stepSize = o.stepSize;
    request.locale = o.locale;
    request.wantDocument = o.format == OutputFormat::kJson || o.stats;
    const ModuleFile module(ModulePath());
    ImportSession session(module);
    const ImportOutcome outcome = session.Run(request);
    if (!outcome.ok) return Fail(name + ": " + outcome.message);

    const bool written = o.format == OutputFormat::kJson ? WriteJson(outcome.document, output.Stream())
                                                         : WriteSvg(session.HostArt(), output.Stream());
    if (!written || !output.Commit(error)) {
        if (error.empty()) error = "write error";
        return Fail("cannot write " + o.output + ": " + error);
    }
    if (o.stats) {
        // Standard output may carry the drawing itself; the figures then go to standard error.
        std::FILE* to = o.output == "-" ? stderr : stdout;
        std::fputs(FormatStats(ComputeStats(outcome.document)).c_str(), to);
    }
    return kExitImported;
}
