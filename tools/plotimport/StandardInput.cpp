// Standard input: read in place when it is a file at its start, otherwise copied to an unnamed file.
#include "StandardInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plotimport {

namespace {

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

}  // namespace

int UnnamedTemporaryFile() {
    const std::string dir = TemporaryDirectory();
    const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // File systems without O_TMPFILE: a named file, unlinked at once.
    std::string pattern = dir + "/plotimport-stdin-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int named = mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) unlink(path.data());
    return named;
}

namespace {

bool CopyAll(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += put;
        }
    }
}

}  // namespace

StandardInputFile::~StandardInputFile() {
    if (copy_ >= 0) close(copy_);
}

bool StandardInputFile::Open(std::string& error) {
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A regular file read from its start is the file itself; opening it again by /proc/self/fd/0 would
    // start at byte 0, so one already partly read is copied from where it stands.
    if (S_ISREG(info.st_mode) && lseek(STDIN_FILENO, 0, SEEK_CUR) == 0) {
        path_ = "/proc/self/fd/0";
        return true;
    }
    copy_ = UnnamedTemporaryFile();
    if (copy_ < 0 || !CopyAll(STDIN_FILENO, copy_)) {
        error = std::strerror(errno);
        return false;
    }
    path_ = "/proc/self/fd/" + std::to_string(copy_);
    return true;
}

}  // namespace plotimport
