// Batch conversion. One import keeps process-wide state (the module's document store, the host), so the files
// run in processes of their own: this program started again per file, with an argument vector and no shell.
// Each child's output is caught in unnamed files and passed on in the order of the inputs, so the messages
// read the same whatever the number of processes.
#include "Batch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "StandardInput.h"

extern char** environ;

namespace plotimport {

namespace {

constexpr const char kWarningPrefix[] = "plotimport: warning: ";

std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The command line that converts one input exactly as the options ask. Values travel in --name=value form
// and the input after "--", so no file name can be taken for an option.
std::vector<std::string> ChildArguments(const Options& o, const std::string& input, const std::string& output) {
    std::vector<std::string> args{"plotimport", "--step=" + Number(o.stepSize), "--lang=" + o.locale};
    if (o.stats) args.push_back("--stats");
    if (o.quiet) args.push_back("--quiet");
    if (o.oneLineErrors) args.push_back("--one-line-errors");
    if (o.svgFlavour == SvgFlavour::kInkscape) args.push_back("--svg-flavour=inkscape");
    const PlotterSettings& s = o.settings;
    if (s.dialect) args.push_back("--dialect=" + *s.dialect);
    if (s.media) args.push_back("--media=" + Number(s.media->width) + "x" + Number(s.media->height));
    if (s.initialise) args.push_back("--initialise");
    if (s.penLayers) args.push_back("--pen-layers");
    args.push_back("--output=" + output);
    args.push_back("--");
    args.push_back(input);
    return args;
}

std::string ReadBack(int fd) {
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0) return text;
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// A child's warnings do not name its file, since alone it is the only one; among many they must.
std::string NameTheFileInWarnings(const std::string& text, const std::string& input) {
    std::string out;
    const std::size_t prefixLength = sizeof kWarningPrefix - 1;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(at, prefixLength, kWarningPrefix) == 0)
            out += "plotimport: " + input + ": warning: " + text.substr(at + prefixLength, end - at - prefixLength);
        else
            out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

struct Conversion {
    std::string input;
    pid_t pid = -1;
    int out = -1, err = -1;
    bool finished = false;
    bool failed = false;
    std::string stdoutText, stderrText;
};

void Finish(Conversion& c, int status) {
    c.finished = true;
    c.pid = -1;
    c.stdoutText = ReadBack(c.out);
    c.stderrText = NameTheFileInWarnings(ReadBack(c.err), c.input);
    close(c.out);
    close(c.err);
    c.out = c.err = -1;
    if (WIFEXITED(status)) {
        c.failed = WEXITSTATUS(status) != 0;
        if (c.failed && c.stderrText.empty()) c.stderrText = "plotimport: " + c.input + ": the conversion failed\n";
    } else {
        c.failed = true;
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        c.stderrText += "plotimport: " + c.input + ": the conversion stopped (" + strsignal(signal) + ")\n";
    }
}

void FailWithoutChild(Conversion& c, const std::string& why) {
    c.finished = true;
    c.failed = true;
    c.stderrText = "plotimport: " + c.input + ": " + why + "\n";
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Starts the conversion of c, or fails it. False when the system has no process to spare just now and
// `othersRunning`: it is then tried again once another conversion has ended.
bool Start(Conversion& c, const Options& o, bool othersRunning) {
    if (IsDirectory(c.input)) {
        FailWithoutChild(c, "is a directory, not a plot file");
        return true;
    }
    c.out = UnnamedTemporaryFile();
    c.err = UnnamedTemporaryFile();
    if (c.out < 0 || c.err < 0) {
        const std::string why = std::string("cannot start its conversion: ") + std::strerror(errno);
        if (c.out >= 0) close(c.out);
        if (c.err >= 0) close(c.err);
        c.out = c.err = -1;
        FailWithoutChild(c, why);
        return true;
    }
    std::vector<std::string> args = ChildArguments(o, c.input, BatchOutputPath(c.input, o.outputDir));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, c.out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, c.err, STDERR_FILENO);
    const int spawned = posix_spawn(&c.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(c.out);
        close(c.err);
        c.out = c.err = -1;
        c.pid = -1;
        if (spawned == EAGAIN && othersRunning) return false;
        FailWithoutChild(c, std::string("cannot start its conversion: ") + std::strerror(spawned));
    }
    return true;
}

void Print(const Conversion& c, bool stats) {
    if (!c.stdoutText.empty()) {
        // The figures of many files need to say whose they are.
        if (stats) std::printf("%s:\n", c.input.c_str());
        std::fwrite(c.stdoutText.data(), 1, c.stdoutText.size(), stdout);
        std::fflush(stdout);
    }
    std::fwrite(c.stderrText.data(), 1, c.stderrText.size(), stderr);
}

}  // namespace

int RunBatch(const Options& options) {
    std::string error;
    if (!options.outputDir.empty() && !MakeDirectoryIfMissing(options.outputDir, error)) {
        std::fprintf(stderr, "plotimport: cannot write into %s: %s\n", options.outputDir.c_str(), error.c_str());
        return 1;
    }
    std::vector<Conversion> conversions(options.inputs.size());
    for (std::size_t i = 0; i < conversions.size(); ++i) conversions[i].input = options.inputs[i];
    const std::size_t limit = options.jobs == 0 ? 1 : options.jobs;

    std::size_t next = 0, printed = 0, running = 0, failed = 0;
    while (printed < conversions.size()) {
        while (running < limit && next < conversions.size()) {
            Conversion& c = conversions[next];
            if (!Start(c, options, running > 0)) break;
            ++next;
            if (!c.finished) ++running;
        }
        for (; printed < next && conversions[printed].finished; ++printed) {
            Print(conversions[printed], options.stats);
            if (conversions[printed].failed) ++failed;
            conversions[printed].stdoutText.clear();
            conversions[printed].stderrText.clear();
        }
        if (running == 0) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for although some are counted as running: nothing more will finish.
            const std::string why = std::string("lost its conversion: ") + std::strerror(errno);
            for (Conversion& c : conversions) {
                if (c.pid <= 0) continue;
                close(c.out);
                close(c.err);
                c.out = c.err = -1;
                c.pid = -1;
                FailWithoutChild(c, why);
            }
            running = 0;
            continue;
        }
        for (Conversion& c : conversions) {
            if (c.pid != pid) continue;
            Finish(c, status);
            --running;
            break;
        }
    }
    if (failed == 0) return 0;
    std::fprintf(stderr, "plotimport: %zu of %zu files failed\n", failed, conversions.size());
    return 1;
}

}  // namespace plotimport
