// plotimport: imports a plot file through the import module in a stand-in host and saves the result as SVG
// (the host document) or JSON (the module's VIF document).
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Batch.h"
#include "BlockPipeline.h"
#include "HeapPrefault.h"
#include "ImportSession.h"
#include "JsonWriter.h"
#include "Options.h"
#include "OutputFile.h"
#include "QuickExit.h"
#include "Report.h"
#include "StandardInput.h"
#include "Stats.h"
#include "SvgWriter.h"
#include "foundation/Sanitizers.h"
#include "host/StorageBlocks.h"
#include "model/DocumentTeardown.h"

namespace {

constexpr int kExitImported = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Storage blocks of the host kept mapped ahead of the drawing: a megabyte each. The arcs file's drawing fills
// one every two milliseconds or so, while the same thread also maps the heap; with a single block in reserve
// the drawing often found it empty and mapped the block itself (4 % of its time; 162.6 to 145.6 ms with three).
constexpr std::size_t kStorageBlocksAhead = 3;
// From this size of input on, the output is written out to disk behind the writing.
constexpr std::uint64_t kEarlyWriteBackInput = std::uint64_t{1} << 20;
// Threads that hand the memory back at the end: eight took half the time of one.
unsigned ReleaseThreads() { return std::min(8u, plotimport::BlockPipeline::HardwareThreads()); }

// Whether the program may end without tearing down what it built. Sanitizer builds tear down as usual, so
// that the leak check sees everything released; optimised builds leave the memory to the system.
#ifdef NDEBUG
constexpr bool kLeaveMemoryToTheSystem = !vk::kSanitizedBuild;
#else
constexpr bool kLeaveMemoryToTheSystem = false;
#endif

// Ends a run whose output is committed and whose module has had its shutdown and unload messages. A large
// import leaves two documents of millions of points (the host's, and the module's when it was read back);
// destroying them node by node costs a tenth of a second or more and changes nothing the user sees, so the
// process ends at once after flushing its streams, handing the heap and the host's blocks back on several
// threads while the file the output replaced is let go. Returns only where that is not done.
int EndAfterCommit(int status, plotimport::OutputFile& output) {
    if (std::fflush(nullptr) != 0) return status;
    if (kLeaveMemoryToTheSystem) plotimport::ReleaseAndExit(status, output.TakeReplacedFile(), ReleaseThreads());
    return status;
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "plotimport: %s\n", text.c_str());
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace plotimport;
#ifdef __GLIBC__
    // One heap for every thread. The command frees its VIF document, a large import's biggest block of
    // memory, once it is drawn; the writer's threads then allocate in the room it left, which is already
    // mapped, rather than in heaps of their own, so the peak stays where the drawing left it without handing
    // the memory back to the system first. The threads allocate a few blocks each: sharing costs nothing.
    mallopt(M_ARENA_MAX, 1);
    // Blocks of up to 32 MiB from the heap too, not mapped on their own: freeing the VIF document's large
    // blocks then costs no unmapping, and the writer's buffers take their pages, already mapped, instead
    // of mapping fresh ones.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // And the heap is never cut back at its top: whether freeing the VIF document left free memory at the top
    // depended on where a few small blocks happened to lie, and when it did, the library handed tens of
    // megabytes back only for the writer to map them again.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (parsed.action == ParsedCommandLine::Action::kHelp ||
        parsed.action == ParsedCommandLine::Action::kVersion) {
        std::fputs(parsed.text.c_str(), stdout);
        if (!parsed.text.empty() && parsed.text.back() != '\n') std::fputc('\n', stdout);
        return kExitImported;
    }
    if (parsed.action == ParsedCommandLine::Action::kUsageError) {
        if (parsed.options.oneLineErrors) {
            std::fprintf(stderr, "plotimport: %s\n", parsed.text.c_str());
        } else {
            std::fprintf(stderr, "plotimport: %s\n%s\n", parsed.text.c_str(), UsageHint());
        }
        return kExitUsage;
    }
    const Options& o = parsed.options;
    if (o.batch) return RunBatch(o);

    // The output is created first, so that an unwritable target is reported before a long import.
    OutputFile output;
    std::string error;
    if (!o.outputDir.empty() && !MakeDirectoryIfMissing(o.outputDir, error))
        return Fail("cannot write into " + o.outputDir + ": " + error);
    if (!output.Open(o.output, error)) return Fail("cannot write " + o.output + ": " + error);
    // An old output of a large import is dropped from the page cache during the import, beside it, rather
    // than at the end (arcs file, commit to exit: 16.5 to 8.8 ms).
    output.ForgetReplacedPagesEarly(o.input);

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
    struct stat input {};
    const std::uint64_t inputBytes =
        stat(request.input.c_str(), &input) == 0 ? static_cast<std::uint64_t>(input.st_size) : 0;
    // Besides the heap, the thread keeps a few of the host's storage blocks mapped ahead of the drawing. It
    // starts once the module has started, just before the import command: its mapping calls hold the process's
    // memory map, for which each mapping of the module's loading waited (10 MB of polylines: the loading from
    // about 2 ms to 0.3-0.5 ms).
    std::optional<HeapPrefault> prefault;
    // The import and the drawing are done; the writer's threads need the processors, and the blocks still in
    // reserve would only add to the writer's peak.
    auto drawingDone = [&] {
        if (prefault) prefault->Stop();
        vkhost::ReleaseStorageReserve();
    };
    SvgOptions svg;
    svg.flavour = o.svgFlavour;
    std::optional<SvgWriter> svgWriter;
    auto startPrefault = [&] {
        prefault.emplace(inputBytes, [] { return vkhost::MapStorageBlockAhead(kStorageBlocksAhead); });
    };
    const ImportOutcome outcome = session.Run(
        request, startPrefault, [&](const Drawing& art) {
            drawingDone();
            // The art of a large drawing is measured while the module destroys the command's document, which
            // it does on a thread of its own from this size on (arcs file: the 10 ms of that destruction and
            // the 6 to 7 ms of measuring side by side). A smaller drawing is measured as it is written, in one
            // pipeline run with its first blocks of text.
            // The drawing has a path for each top-level art of the document.
            if (o.format == OutputFormat::kJson || art.PathCount() < vk::kTeardownThreadFrom) return;
            svgWriter.emplace(art, svg);
            svgWriter->Measure();
        });
    drawingDone();  // again for a command that failed, which had no callback
    const VKIMPORTREPORT* report = outcome.report ? &*outcome.report : nullptr;
    if (!outcome.ok) {
        // The failure comes first; a file that was read and drew nothing gets its reason (a missing or empty
        // one needs none), then what the import left out.
        const bool explained = report != nullptr && DrewNothingFromAReadFile(*report);
        if (explained && o.oneLineErrors) {
            Fail(name + ": " + outcome.message + " (" + ExplainNothingDrawn(*report) + ")");
        } else {
            Fail(name + ": " + outcome.message);
            if (explained) std::fprintf(stderr, "plotimport: %s: %s\n", name.c_str(), ExplainNothingDrawn(*report).c_str());
        }
        if (report != nullptr && !o.quiet) PrintWarnings(*report);
        return kExitFailed;
    }
    if (report != nullptr && !o.quiet) PrintWarnings(*report);

    // A large drawing makes an output of many megabytes: it is written out to disk while it is written.
    if (inputBytes >= kEarlyWriteBackInput) output.WriteBackEarly();
    const bool written = o.format == OutputFormat::kJson ? WriteJson(outcome.document, report, output.Stream())
                         : svgWriter ? svgWriter->Write(output.Stream())
                                     : WriteSvg(session.HostArt(), output.Stream(), svg);
    svgWriter.reset();  // its threads end here: the quick end below hands memory back only with none running
    if (!written || !output.Commit(error)) {
        if (error.empty()) error = "write error";
        return Fail("cannot write " + o.output + ": " + error);
    }
    if (o.stats) {
        // Standard output may carry the drawing itself; the figures then go to standard error.
        std::FILE* to = o.output == "-" ? stderr : stdout;
        std::fputs(FormatStats(ComputeStats(outcome.document)).c_str(), to);
        if (report != nullptr) std::fputs(FormatReportStats(*report).c_str(), to);
    }
    return EndAfterCommit(kExitImported, output);
}
