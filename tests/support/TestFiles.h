// Files the program-level test suites share: scratch directories under the build tree, removed with all
// they hold, and whole-file reads and writes.
#ifndef VK_TESTS_SUPPORT_TESTFILES_H
#define VK_TESTS_SUPPORT_TESTFILES_H

#include <string>

namespace vktest {

// A fresh directory made from `pattern`, a path ending in XXXXXX; "" (and the current test failed) when it
// cannot be made.
std::string MakeScratchDirectory(const std::string& pattern);

// Removes `path` and everything below it, read-only folders included.
void RemoveTree(const std::string& path);

std::string ReadFile(const std::string& path);
// Writes `contents` to `path`, replacing it; returns the path.
std::string WriteFile(const std::string& path, const std::string& contents);

}  // namespace vktest

#endif
