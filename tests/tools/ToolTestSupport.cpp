// Scratch directories, program runs, the SVG scan and the in-process reference import.
#include "ToolTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Runs the plotimport program for the tests and reads back what it produced. RunPlotImport and
// RunPlotImportPiped both go through Run, which starts the program in a given directory, feeds its
// input if asked, waits, and collects output and errors from two temporary files. ParseSvg takes
// SVG text apart by string search, while ImportInProcess runs the import inside the test process
// and copies the resulting art into a RefDocument. A program that cannot start, or text that is
// not SVG, is recorded as a test failure and an unfilled result is returned.
extern char** environ;

namespace tooltest {

namespace {

// The value of attribute `name` in the element text `tag` ("" when absent).
std::string Attribute(const std::string& tag, const std::string& name) {
    // The leading space keeps "width" from matching inside "stroke-width".
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
}

// A letter opens a command and the numbers after it are collected there, so "M 0 0 L 10 5" gives M
// with 0, 0 and L with 10, 5. Commas are not skipped; numbers have to be parted by white space.
std::vector<SvgCommand> ParsePathData(const std::string& d) {
    std::vector<SvgCommand> commands;
    std::istringstream in(d);
    // Keeps the decimal point a dot whatever the global locale is.
    in.imbue(std::locale::classic());
    char c = 0;
    while (in >> std::ws && in.peek() != EOF) {
        c = static_cast<char>(in.peek());
        if (std::isalpha(static_cast<unsigned char>(c))) {
            in.get();
            commands.push_back({c, {}});
            continue;
        }
        double v = 0;
        if (!(in >> v) || commands.empty()) {
            ADD_FAILURE() << "path data does not parse near: " << d.substr(static_cast<std::size_t>(in.tellg()), 40);
            return {};
        }
        commands.back().numbers.push_back(v);
    }
    return commands;
}

}  // namespace

ScratchDir::ScratchDir() : path_(vktest::MakeScratchDirectory(std::string(VK_BINARY_DIR) + "/tools-test-XXXXXX")) {}

// The directory goes with the object, so files have to be read before it leaves scope.
ScratchDir::~ScratchDir() { vktest::RemoveTree(path_); }

std::string ScratchDir::Write(const std::string& name, const std::string& contents) const {
    return vktest::WriteFile(File(name), contents);
}

// Sorted because readdir promises no order. A directory that cannot be opened gives an empty list.
std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path_.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ProgramPath() { return PLOTIMPORT_PROGRAM; }

namespace {

// Runs plotimport; with `standardInput` its standard input is a pipe fed with those bytes, otherwise the
// test's own.
RunResult Run(const std::vector<std::string>& args, const std::string& workingDir, const std::string* standardInput) {
    RunResult result;
    // Output goes to files rather than pipes, so a child that prints a lot cannot block while this
    // side is still feeding its input or waiting for it to end.
    const std::string outPath = workingDir + "/.stdout", errPath = workingDir + "/.stderr";
    std::vector<std::string> argv{ProgramPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers lead into the strings of argv, which must stay unchanged until the spawn.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    // The child starts in the working directory (glibc's chdir action) with its output in two files.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child, so a relative outPath or program path would be
    // resolved from the new directory.
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int pipeEnds[2] = {-1, -1};
    if (standardInput != nullptr) {
        // Close-on-exec keeps the child from inheriting the write end; holding it, the child would
        // never see the end of its own input. The copy made on descriptor 0 does not carry the
        // flag and stays open.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "cannot make a pipe";
            return result;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    }
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (standardInput != nullptr) {
        // A program that stops reading early must fail its test, not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        // With this reading end closed, a write fails once the child has gone, instead of filling
        // the pipe and blocking.
        close(pipeEnds[0]);
        // A write may take only part of the data, so the loop goes on from what was accepted.
        // Nothing is written if the spawn failed, as nobody would read it.
        for (std::size_t done = 0; spawned == 0 && done < standardInput->size();) {
            const ssize_t put = write(pipeEnds[1], standardInput->data() + done, standardInput->size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        // Closing gives the child its end of input. It has to come before waitpid, or a child that
        // reads to the end and this process would wait for each other.
        close(pipeEnds[1]);
    }
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ProgramPath();
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no ordinary exit code can equal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    // Removed so that Entries on the same directory does not list them.
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

}  // namespace

RunResult RunPlotImport(const std::vector<std::string>& args, const std::string& workingDir) {
    return Run(args, workingDir, nullptr);
}

RunResult RunPlotImportPiped(const std::vector<std::string>& args, const std::string& workingDir,
                             const std::string& standardInput) {
    return Run(args, workingDir, &standardInput);
}

int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SvgDocument ParseSvg(const std::string& text) {
    SvgDocument doc;
    const std::size_t svgAt = text.find("<svg ");
    if (text.rfind("<?xml ", 0) != 0 || svgAt == std::string::npos || text.find("</svg>") == std::string::npos) {
        ADD_FAILURE() << "not an SVG document: " << text.substr(0, 200);
        return doc;
    }
    // Cut at the first '>' so that Attribute sees this element alone; a '>' inside an attribute
    // value would cut it short.
    const std::string svg = text.substr(svgAt, text.find('>', svgAt) - svgAt);
    doc.width = Attribute(svg, "width");
    doc.height = Attribute(svg, "height");
    std::istringstream box(Attribute(svg, "viewBox"));
    box.imbue(std::locale::classic());
    for (double& v : doc.viewBox) box >> v;
    // Only the first group's transform is kept; without a group it stays as it was.
    const std::size_t g = text.find("<g ");
    if (g != std::string::npos) doc.groupTransform = Attribute(text.substr(g, text.find('>', g) - g), "transform");
    for (std::size_t at = text.find("<path "); at != std::string::npos; at = text.find("<path ", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        SvgPath p;
        p.commands = ParsePathData(Attribute(tag, "d"));
        p.fill = Attribute(tag, "fill");
        p.stroke = Attribute(tag, "stroke");
        p.strokeWidth = Attribute(tag, "stroke-width");
        doc.paths.push_back(std::move(p));
    }
    return doc;
}

RefDocument ImportInProcess(const std::string& path, double stepSize) {
    RefDocument doc;
    short index = -1;
    // The import gets a pointer to this copy, so the caller's value cannot change.
    double step = stepSize;
    doc.result = VkImPLTToVIF(path.c_str(), 0, &index, &step);
    void* layer = nullptr;
    if (VkGiGetLayer(&layer, 0) == 0 && layer != nullptr) {
        char name[1024] = "";
        VkGiGetLayerName(layer, name);
        doc.layerName = name;
        void* art = nullptr;
        for (VkGiGetArtFirstChild(layer, &art); art != nullptr; VkGiGetArtSibling(art, &art)) {
            short type = -1;
            VkGiGetArtType(art, &type);
            // Other art is passed over without looking into its children.
            if (type != 4) continue;
            RefPath p;
            int closed = 0;
            VkGiGetPathClosed(art, &closed);
            p.closed = closed != 0;
            VkGiGetPathAttrFlag(art, &p.flags);
            void* component = nullptr;
            for (VkGiGetArtFirstChild(art, &component); component != nullptr;
                 VkGiGetArtSibling(component, &component)) {
                short kind = -1;
                VkGiGetArtType(component, &kind);
                p.kinds.push_back(kind);
                // One entry per component, even when it stays empty, so kinds[i] and bezier[i]
                // describe the same component.
                p.bezier.emplace_back();
                if (kind != 2) continue;
                long count = 0;
                VkGiGetPathSegmentCount(component, &count);
                p.bezier.back().resize(static_cast<std::size_t>(count));
                for (long i = 0; i < count; ++i) VkGiGetBezierPoint(component, i, &p.bezier.back()[static_cast<std::size_t>(i)]);
            }
            doc.paths.push_back(std::move(p));
        }
    }
    // Comes last, once the names, flags and points have been copied into doc.
    VkGiDeleteAllDocuments();
    return doc;
}

// The ending is matched case-sensitively and needs a name before it: "a.plt" counts, ".plt" does
// not. If the directory cannot be opened the list is empty, and a loop over it checks nothing.
std::vector<std::string> SamplePlotFiles() {
    std::vector<std::string> files;
    const std::string dir = std::string(VK_SOURCE_DIR) + "/samples";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".plt") == 0) files.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tooltest
