// Shared pieces of the module tests: a host with the module loaded and started, the expected texts in their code pages,
// plot files in a temporary folder, and the library functions of the loaded module.
#ifndef VK_TESTS_PLUGIN_MODULEHARNESS_H
#define VK_TESTS_PLUGIN_MODULEHARNESS_H

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vk/VkTypes.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/PlatformText.h"
#include "host/ScriptedDialogs.h"

namespace vktest {

inline const char* ModulePath() { return VK_PLUGIN_MODULE; }

// The text in the Windows code page, converted from UTF-8 by iconv.
inline std::string InCodePage(const std::string& utf8, int codePage) {
    auto converted = vkhost::Utf8ToPlatformText(utf8, codePage);
    EXPECT_TRUE(converted.has_value()) << utf8;
    return converted.value_or("<not convertible>");
}

// A folder of the test's own, removed afterwards.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/vk_plugin_test_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A host with one document and the module loaded; Start() sends start-up.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<vkhost::Host>();
        dialogs_ = std::make_unique<vkhost::ScriptedDialogs>();
        host_->NewDocument();
        plugin_ = &host_->LoadPlugin(ModulePath());
    }
    void TearDown() override {
        if (host_ && plugin_ != nullptr && plugin_->globals != nullptr) {
            host_->Shutdown(*plugin_);
            host_->Unload(*plugin_);
        }
        dialogs_.reset();
        host_.reset();
    }
    void Start() { ASSERT_EQ(host_->Startup(*plugin_), 0); }

    std::unique_ptr<vkhost::Host> host_;
    std::unique_ptr<vkhost::ScriptedDialogs> dialogs_;
    vkhost::PluginEntry* plugin_ = nullptr;
};

// A library function of the loaded module, by its exported name.
template <class Fn>
Fn ModuleFunction(const vkhost::PluginEntry& plugin, const char* symbol) {
    void* address = dlsym(plugin.library, symbol);
    EXPECT_NE(address, nullptr) << symbol;
    return reinterpret_cast<Fn>(address);
}

}  // namespace vktest

#endif
