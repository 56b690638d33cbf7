// Scratch directories and whole-file reads and writes for the program-level test suites.
#include "TestFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace vktest {

// These helpers report through plain strings: a directory that cannot be made comes back as an
// empty path, which RemoveTree ignores, so a teardown may pass on whatever it was given.
// RemoveTree works depth first, since rmdir takes only an empty directory.
std::string MakeScratchDirectory(const std::string& pattern) {
    // mkdtemp fills in the X's in place, so it needs a writable copy with its own terminating
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a scratch directory from " << pattern;
        return "";
    }
    return buffer.data();
}

void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string child = path + "/" + name;
            struct stat info {};
            // lstat does not follow symbolic links: a link to a directory is itself unlinked, and
            // what it points to stays.
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                // A test may leave a folder without write permission; its entries must still go.
                chmod(child.c_str(), 0700);
                RemoveTree(child);
            } else {
                unlink(child.c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteFile(const std::string& path, const std::string& contents) {
    // The unnamed stream closes at the end of this statement, so the contents are flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

}  // namespace vktest
