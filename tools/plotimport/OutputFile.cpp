// Temporary-file-and-rename output.
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plotimport {

namespace {

// The early write-out looks at the file's size now and then and starts the write-out of each whole megabyte
// below it. It only starts write-outs (it never waits for one), and any failure just ends it: the output's
// own flush, close and rename report what matters.
constexpr off_t kWriteBackStep = off_t{1} << 20;
constexpr auto kWriteBackPause = std::chrono::milliseconds(1);
// A replaced file from this size on is held open over the rename (see TakeReplacedFile); freeing a smaller
// one costs the rename little.
constexpr off_t kHoldReplacedSize = off_t{1} << 20;

// A descriptor of the regular file at `path` when it is large and has no other name (so that the rename would
// free it), -1 otherwise. Only a regular file is opened, never a device, a pipe or what a link points to: it
// is looked at first, and what was opened must be the file looked at.
int OpenFileToReplace(const std::string& path) {
    auto worthHolding = [](const struct stat& info) {
        return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_size >= kHoldReplacedSize;
    };
    struct stat seen {};
    if (lstat(path.c_str(), &seen) != 0 || !worthHolding(seen)) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && worthHolding(opened) && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino)
        return fd;
    close(fd);
    return -1;
}

// How an output reaches its target.
enum class Placement { kReplaced, kInPlace, kAppended };

// Whether the link at `path` names a descriptor of this process: /dev/stdout, /dev/fd/N, /proc/self/fd/N.
bool NamesADescriptor(const std::string& path) {
    char text[16];
    const ssize_t n = readlink(path.c_str(), text, sizeof text);
    if (n >= 6 && std::memcmp(text, "/proc/", 6) == 0) return true;
#ifdef __linux__
    // /dev/fd/N: the directory is a link into the process file system.
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct statfs fs {};
    return statfs(dir.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
    return false;
#endif
}

// A device, a pipe or a socket at the target's name, or a link to one (/dev/stdout on a terminal, a shell's
// /dev/fd/63), is written to where it is, as a shell's redirection writes to it: renaming a file onto it would
// put a regular file where /dev/null was. So is a regular file reached through a descriptor's name (standard
// output redirected to a file), at its end, as the descriptor writes. Other targets, links to regular files
// included, are replaced whole.
Placement PlacementOf(const std::string& target) {
    struct stat seen {};
    if (lstat(target.c_str(), &seen) != 0) return Placement::kReplaced;
    if (S_ISLNK(seen.st_mode)) {
        const bool descriptor = NamesADescriptor(target);
        if (stat(target.c_str(), &seen) != 0) return Placement::kReplaced;
        if (S_ISREG(seen.st_mode)) return descriptor ? Placement::kAppended : Placement::kReplaced;
    }
    return S_ISREG(seen.st_mode) || S_ISDIR(seen.st_mode) ? Placement::kReplaced : Placement::kInPlace;
}

}  // namespace

bool MakeDirectoryIfMissing(const std::string& path, std::string& error) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    const int made = errno;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    error = std::strerror(made == EEXIST ? ENOTDIR : made);
    return false;
}

OutputFile::~OutputFile() {
    StopWriteBack();
    StopForgetting();
    if (replaced_ >= 0) close(replaced_);
    if (standardOutput_ || stream_ == nullptr) return;
    std::fclose(stream_);
    if (!inPlace_) unlink(temporary_.c_str());
}

bool OutputFile::WriteInPlace(int fd, std::string& error) {
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        error = std::strerror(errno);
        close(fd);
        return false;
    }
    inPlace_ = true;
    return true;
}

bool OutputFile::Open(const std::string& target, std::string& error) {
    target_ = target;
    if (target == "-") {
        standardOutput_ = true;
        stream_ = stdout;
        return true;
    }
    const std::size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        error = std::strerror(EISDIR);
        return false;
    }
    const Placement placement = PlacementOf(target);
    if (placement != Placement::kReplaced) {
        const int append = placement == Placement::kAppended ? O_APPEND : 0;
        const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | append);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        struct stat opened {};
        // A regular file found where a device was looked at a moment before is replaced after all.
        if (placement == Placement::kAppended || (fstat(fd, &opened) == 0 && !S_ISREG(opened.st_mode)))
            return WriteInPlace(fd, error);
        close(fd);
    }
    // A hidden name in the target's own directory, so that the rename stays on one file system.
    std::string pattern = dir + "." + name + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    temporary_ = path.data();
    // mkstemp makes the file private (0600); an output gets the permissions a new file normally has.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        error = std::strerror(errno);
        close(fd);
        unlink(temporary_.c_str());
        return false;
    }
    return true;
}

void OutputFile::WriteBackEarly() {
#ifdef __linux__
    if (standardOutput_ || inPlace_ || stream_ == nullptr || writeBack_) return;
    auto step = [fd = fileno(stream_), done = off_t{0}]() mutable {
        struct stat info {};
        if (fstat(fd, &info) != 0) return BackgroundLoop::Step::kDone;
        const off_t whole = info.st_size / kWriteBackStep * kWriteBackStep;
        if (whole <= done) return BackgroundLoop::Step::kIdle;
        if (sync_file_range(fd, done, whole - done, SYNC_FILE_RANGE_WRITE) != 0) return BackgroundLoop::Step::kDone;
        done = whole;
        return BackgroundLoop::Step::kIdle;
    };
    writeBack_ = std::make_unique<BackgroundLoop>(std::move(step), kWriteBackPause);
    if (!writeBack_->Running()) writeBack_.reset();  // no thread to spare: the rename writes the file out
#endif
}

void OutputFile::StopWriteBack() { writeBack_.reset(); }

void OutputFile::ForgetReplacedPagesEarly(const std::string& input) {
    if (standardOutput_ || inPlace_ || stream_ == nullptr || forget_) return;
    const int fd = OpenFileToReplace(target_);
    if (fd < 0) return;
    struct stat replaced {}, read {};
    if (fstat(fd, &replaced) != 0 ||
        (stat(input.c_str(), &read) == 0 && read.st_dev == replaced.st_dev && read.st_ino == replaced.st_ino)) {
        close(fd);
        return;
    }
    forgetting_ = fd;
    // One step: dirty pages are only queued for writing by the advice, and stay.
    forget_ = std::make_unique<BackgroundLoop>(
        [fd] {
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            return BackgroundLoop::Step::kDone;
        },
        std::chrono::microseconds(0));
    if (!forget_->Running()) StopForgetting();
}

void OutputFile::StopForgetting() {
    forget_.reset();
    if (forgetting_ >= 0) close(forgetting_);
    forgetting_ = -1;
}

bool OutputFile::Commit(std::string& error) {
    if (standardOutput_) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }
    std::FILE* stream = stream_;
    stream_ = nullptr;
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream);
    const int writeErrno = errno;
    // The threads use the files: they end before the files are closed or renamed.
    StopWriteBack();
    StopForgetting();
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        if (!inPlace_) unlink(temporary_.c_str());
        return false;
    }
    if (inPlace_) return true;
    replaced_ = OpenFileToReplace(target_);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = std::strerror(errno);
        unlink(temporary_.c_str());
        if (replaced_ >= 0) close(replaced_);
        replaced_ = -1;
        return false;
    }
    return true;
}

int OutputFile::TakeReplacedFile() {
    const int fd = replaced_;
    replaced_ = -1;
    return fd;
}

}  // namespace plotimport
