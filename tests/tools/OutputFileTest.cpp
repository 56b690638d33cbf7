// The output file with its early write-out: what is written arrives whole under the target's name, replacing
// what was there, and an output that is never committed leaves the old file and no temporary behind; pipes,
// devices and descriptors' names are written to in place.
#include "OutputFile.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

// Some megabytes of text in pieces of uneven size, as the writer's blocks come.
std::string Contents() {
    std::string text;
    // The numbers run 0, 7919, 15838 and wrap at 100003 (i = 13 gives 2944), so neighbouring lines
    // differ and a lost or swapped piece shows up in the comparison.
    for (long long i = 0; text.size() < (std::size_t{5} << 20); ++i)
        text += "<path d=\"M" + std::to_string(i * 7919 % 100003) + "\"/>\n";
    return text;
}

bool WriteInPieces(std::FILE* out, const std::string& text) {
    std::size_t at = 0, piece = 1000;
    while (at < text.size()) {
        const std::size_t n = std::min(piece, text.size() - at);
        if (std::fwrite(text.data() + at, 1, n, out) != n) return false;
        at += n;
        // The sizes go 1000, 3001, 9004, 27013, 81040, 243121 and then wrap to 329355. The added 1
        // keeps a piece from ever being empty, which would stop the loop from advancing.
        piece = piece * 3 % 400009 + 1;
    }
    return true;
}

// Counts names other than the two dot entries, so a leftover temporary beside out.svg makes 2. A
// directory that cannot be opened counts as 0.
std::size_t EntriesIn(const std::string& dir) {
    std::size_t n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        closedir(d);
    }
    return n;
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = vktest::MakeScratchDirectory(VK_BINARY_DIR "/output-file-XXXXXX"); }
    void TearDown() override {
        // The path is empty when SetUp could not make the directory.
        if (!dir_.empty()) vktest::RemoveTree(dir_);
    }
    std::string dir_;
};

TEST_F(OutputFileTest, WrittenOutEarlyTheOutputArrivesWholeOverTheOldFile) {
    ASSERT_FALSE(dir_.empty());
    const std::string target = vktest::WriteFile(dir_ + "/out.svg", "the previous output\n");
    const std::string text = Contents();
    plotimport::OutputFile output;
    std::string error;
    ASSERT_TRUE(output.Open(target, error)) << error;
    output.WriteBackEarly();
#ifdef __linux__
    EXPECT_TRUE(output.WritingBackEarly());
#endif
    ASSERT_TRUE(WriteInPieces(output.Stream(), text));
    ASSERT_TRUE(output.Commit(error)) << error;
    // Commit must also end the early write-out, not just put the file in place.
    EXPECT_FALSE(output.WritingBackEarly());
    EXPECT_EQ(vktest::ReadFile(target), text);
    EXPECT_EQ(EntriesIn(dir_), 1u) << "no temporary file is left";
}

TEST_F(OutputFileTest, AnOutputNeverCommittedLeavesTheOldFileAndNoTemporary) {
    ASSERT_FALSE(dir_.empty());
    const std::string target = vktest::WriteFile(dir_ + "/out.svg", "the previous output\n");
    {
        // The inner block destroys the output without a Commit, so the checks after it see what
        // the destructor left behind.
        plotimport::OutputFile output;
        std::string error;
        ASSERT_TRUE(output.Open(target, error)) << error;
        output.WriteBackEarly();
        ASSERT_TRUE(WriteInPieces(output.Stream(), Contents()));
    }
    EXPECT_EQ(vktest::ReadFile(target), "the previous output\n");
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

// Over a large file with no other name the rename would free the old file's pages and blocks: the output keeps
// it open, with its content, for the caller to close. Any other target gives no descriptor, and none waits.
TEST_F(OutputFileTest, ALargeReplacedFileIsKeptOpenForTheCallerToClose) {
    ASSERT_FALSE(dir_.empty());
    const std::string large(std::size_t{2} << 20, 'o');
    struct Case {
        const char* name;
        bool held;
    };
    for (const Case c : {Case{"large", true}, Case{"small", false}, Case{"absent", false},
                         Case{"linked twice", false}, Case{"symbolic link", false}}) {
        const std::string target = dir_ + "/out.svg";
        const std::string name = c.name;
        if (name == "large" || name == "linked twice") vktest::WriteFile(target, large);
        if (name == "linked twice") {
            ASSERT_EQ(link(target.c_str(), (dir_ + "/other.svg").c_str()), 0);
        }
        if (name == "small") vktest::WriteFile(target, "the previous output\n");
        if (name == "symbolic link") {
            vktest::WriteFile(dir_ + "/pointee.svg", large);
            ASSERT_EQ(symlink("pointee.svg", target.c_str()), 0);
        }

        plotimport::OutputFile output;
        std::string error;
        ASSERT_TRUE(output.Open(target, error)) << error;
        ASSERT_TRUE(WriteInPieces(output.Stream(), "the new output\n"));
        ASSERT_TRUE(output.Commit(error)) << name << ": " << error;
        EXPECT_EQ(vktest::ReadFile(target), "the new output\n") << name;
        const int replaced = output.TakeReplacedFile();
        EXPECT_EQ(replaced >= 0, c.held) << name;
        EXPECT_EQ(output.TakeReplacedFile(), -1) << name << ": taken once";
        if (replaced >= 0) {
            struct stat info {};
            ASSERT_EQ(fstat(replaced, &info), 0);
            EXPECT_EQ(info.st_nlink, 0u) << name << ": the rename unlinked it";
            std::string content(large.size(), '\0');
            EXPECT_EQ(pread(replaced, &content[0], content.size(), 0), static_cast<ssize_t>(large.size()));
            EXPECT_EQ(content, large) << name;
            close(replaced);
        }
        if (name == "symbolic link") {
            EXPECT_EQ(vktest::ReadFile(dir_ + "/pointee.svg"), large);
        }
        vktest::RemoveTree(dir_);
        dir_ = vktest::MakeScratchDirectory(VK_BINARY_DIR "/output-file-XXXXXX");
        ASSERT_FALSE(dir_.empty());
    }
}

// A pipe, a link to one, a device or the name of a descriptor (/dev/fd/N) is written to where it is, never
// replaced by a file and never written out early; a descriptor's regular file is written at its end.
TEST_F(OutputFileTest, APipeADeviceOrADescriptorsNameIsWrittenInPlace) {
    ASSERT_FALSE(dir_.empty());
    const std::string fifo = dir_ + "/pipe.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe.svg", (dir_ + "/link.svg").c_str()), 0);
    const std::string log = vktest::WriteFile(dir_ + "/log.txt", "head\n");
    const int logFd = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(logFd, 0);
    struct Case {
        std::string target;
        bool pipe;
    };
    for (const Case& c : {Case{fifo, true}, Case{dir_ + "/link.svg", true}, Case{"/dev/null", false},
                          Case{"/dev/fd/" + std::to_string(logFd), false}}) {
        struct stat before {};
        ASSERT_EQ(lstat(c.target.c_str(), &before), 0) << c.target;
        // The reading end is open before the output opens the pipe, which it would otherwise wait for.
        const int reader = c.pipe ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        plotimport::OutputFile output;
        std::string error;
        ASSERT_TRUE(output.Open(c.target, error)) << c.target << ": " << error;
        output.WriteBackEarly();
        EXPECT_FALSE(output.WritingBackEarly()) << c.target;
        ASSERT_TRUE(WriteInPieces(output.Stream(), "the new output\n"));
        ASSERT_TRUE(output.Commit(error)) << c.target << ": " << error;
        EXPECT_EQ(output.TakeReplacedFile(), -1) << c.target;
        if (reader >= 0) {
            char text[64] = {};
            EXPECT_EQ(read(reader, text, sizeof text), 15) << c.target;
            EXPECT_STREQ(text, "the new output\n");
            close(reader);
        }
        struct stat after {};
        ASSERT_EQ(lstat(c.target.c_str(), &after), 0) << c.target;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.target;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.target;
    }
    close(logFd);
    EXPECT_EQ(vktest::ReadFile(log), "head\nthe new output\n");
    EXPECT_EQ(EntriesIn(dir_), 3u) << "no temporary file left";

    // A device that refuses the bytes fails the commit, and leaves nothing beside it.
    struct stat full {};
    if (lstat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
        const std::size_t devEntries = EntriesIn("/dev");
        plotimport::OutputFile output;
        std::string error;
        ASSERT_TRUE(output.Open("/dev/full", error)) << error;
        WriteInPieces(output.Stream(), "the new output\n");
        EXPECT_FALSE(output.Commit(error));
        EXPECT_EQ(error, std::strerror(ENOSPC));
        ASSERT_EQ(lstat("/dev/full", &full), 0);
        EXPECT_TRUE(S_ISCHR(full.st_mode));
        EXPECT_EQ(EntriesIn("/dev"), devEntries);
    }
}

// The pages of this file's first `bytes` that the page cache holds.
std::size_t CachedPages(int fd, std::size_t bytes) {
    void* map = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return 0;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    std::size_t n = 0;
    if (mincore(map, bytes, resident.data()) == 0)
        for (unsigned char r : resident) n += r & 1;
    munmap(map, bytes);
    return n;
}

// While the output is written, the file it will replace leaves the page cache; its content stays. Nothing of
// the kind happens for a small file, for the file being read, or for standard output.
TEST_F(OutputFileTest, TheReplacedFileLeavesThePageCacheWhileTheOutputIsWritten) {
    ASSERT_FALSE(dir_.empty());
    const std::string target = dir_ + "/out.svg";
    const std::string old = Contents();
    vktest::WriteFile(target, old);
    {
        // Written out, as an output of an earlier run is by then: only pages not waiting to be written can go.
        const int fd = open(target.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fsync(fd), 0);
        close(fd);
    }
    ASSERT_EQ(vktest::ReadFile(target), old);  // in the page cache now
    struct statfs fs {};
    const bool dropsPages = statfs(dir_.c_str(), &fs) == 0 && fs.f_type != TMPFS_MAGIC;  // tmpfs keeps them
    {
        const int fd = open(target.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_GT(CachedPages(fd, old.size()), 0u);
        close(fd);
    }

    plotimport::OutputFile output;
    std::string error;
    ASSERT_TRUE(output.Open(target, error)) << error;
    output.ForgetReplacedPagesEarly(dir_ + "/in.plt");
    EXPECT_TRUE(output.ForgettingReplacedPages());
    ASSERT_TRUE(WriteInPieces(output.Stream(), "the new output\n"));
    if (dropsPages) {
        const int fd = open(target.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        std::size_t cached = CachedPages(fd, old.size());
        for (int wait = 0; cached != 0 && wait < 200; ++wait) {
            usleep(10000);
            cached = CachedPages(fd, old.size());
        }
        EXPECT_EQ(cached, 0u);
        close(fd);
    }
    ASSERT_TRUE(output.Commit(error)) << error;
    EXPECT_EQ(vktest::ReadFile(target), "the new output\n");
    const int replaced = output.TakeReplacedFile();
    ASSERT_GE(replaced, 0);
    std::string content(old.size(), '\0');
    EXPECT_EQ(pread(replaced, &content[0], content.size(), 0), static_cast<ssize_t>(old.size()));
    EXPECT_EQ(content, old);
    close(replaced);

    vktest::WriteFile(dir_ + "/small.svg", "the previous output\n");
    vktest::WriteFile(dir_ + "/read.svg", old);
    struct Case {
        std::string target, input;
    };
    for (const Case& c : {Case{dir_ + "/small.svg", dir_ + "/in.plt"}, Case{dir_ + "/read.svg", dir_ + "/read.svg"},
                          Case{dir_ + "/absent.svg", dir_ + "/in.plt"}, Case{"-", dir_ + "/in.plt"}}) {
        plotimport::OutputFile other;
        ASSERT_TRUE(other.Open(c.target, error)) << c.target << ": " << error;
        other.ForgetReplacedPagesEarly(c.input);
        EXPECT_FALSE(other.ForgettingReplacedPages()) << c.target;
    }
}

TEST_F(OutputFileTest, StandardOutputIsNotWrittenOutEarly) {
    plotimport::OutputFile output;
    std::string error;
    ASSERT_TRUE(output.Open("-", error)) << error;
    output.WriteBackEarly();
    // Asking for the early write-out is allowed here but must have no effect, and Commit must
    // still succeed.
    EXPECT_FALSE(output.WritingBackEarly());
    EXPECT_TRUE(output.Commit(error)) << error;
}

}  // namespace
