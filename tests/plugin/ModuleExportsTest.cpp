// What the built module exports, as `nm -D` lists it: the entry point, the importer, the geometry and
// error-context functions under plain names, the document API under decorated names, and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ModuleHarness.h"

namespace {

std::set<std::string> Run(const std::string& command) {
    std::set<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.insert(line);
    }
    return lines;
}

// Names of the defined dynamic symbols: "mangled" or "demangled" form.
std::set<std::string> DefinedSymbols(bool demangle) {
    std::set<std::string> names;
    const std::string command = std::string(VK_NM) + " -D --defined-only --format=posix " +
                                (demangle ? "-C " : "") + vktest::ModulePath();
    for (const std::string& line : Run(command)) {
        // posix format: NAME TYPE VALUE [SIZE]; a demangled name may hold spaces, so cut at the type letter.
        static const std::regex row(R"((.*) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$)");
        std::smatch m;
        if (std::regex_match(line, m, row)) names.insert(m[1]);
    }
    return names;
}

// Every function name of the form PREFIX... declared in the public header.
std::set<std::string> DeclaredFunctions(const std::string& header, const std::string& prefix) {
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/include/vk/" + header);
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> names;
    const std::regex declaration("\\b(" + prefix + "\\w+)\\(");
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

TEST(ModuleExports, PlainNamesForEntryImporterGeometryAndErrorContext) {
    const std::set<std::string> symbols = DefinedSymbols(false);
    std::set<std::string> wanted = DeclaredFunctions("VkVi.h", "VkVi");
    ASSERT_GT(wanted.size(), 30u);
    const std::set<std::string> importer = DeclaredFunctions("VkIm.h", "VkIm");
    EXPECT_EQ(importer.size(), 3u);
    wanted.insert(importer.begin(), importer.end());
    for (const char* name : {"PluginMain", "VkImPLTToVIF", "PushExceptionInfo", "PopExceptionInfo", "Exception",
                             "gMakeErrCode", "gGetErrContens", "g_ExceptionContext"})
        wanted.insert(name);
    for (const std::string& name : wanted) EXPECT_EQ(symbols.count(name), 1u) << name;
}

TEST(ModuleExports, DecoratedNamesForTheDocumentApi) {
    const std::set<std::string> mangled = DefinedSymbols(false);
    const std::set<std::string> demangled = DefinedSymbols(true);
    const std::set<std::string> declared = DeclaredFunctions("VkGi.h", "VkGi");
    ASSERT_GT(declared.size(), 90u);
    for (const std::string& name : declared) {
        EXPECT_EQ(mangled.count(name), 0u) << name << " exported undecorated";
        bool found = false;
        for (const std::string& d : demangled) found = found || d.rfind(name + "(", 0) == 0;
        EXPECT_TRUE(found) << name << " not exported";
    }
    // The overloaded VkGiSetBezierPoint is there in both forms.
    EXPECT_EQ(demangled.count("VkGiSetBezierPoint(void*, VKBEZIERPOINT*)"), 1u);
    EXPECT_EQ(demangled.count("VkGiSetBezierPoint(void*, long, VKBEZIERPOINT*)"), 1u);
}

TEST(ModuleExports, NothingOfTheModulesInternals) {
    std::set<std::string> plain = {"PluginMain", "VkImPLTToVIF", "PushExceptionInfo", "PopExceptionInfo",
                                   "Exception", "gMakeErrCode", "gGetErrContens", "g_ExceptionContext"};
    for (const std::string& name : DeclaredFunctions("VkIm.h", "VkIm")) plain.insert(name);
    const std::set<std::string> demangled = DefinedSymbols(true);
    ASSERT_FALSE(demangled.empty());
    for (const std::string& name : demangled) {
        const bool allowed = plain.count(name) != 0 || name.rfind("VkVi", 0) == 0 ||
                             (name.rfind("VkGi", 0) == 0 && name.find('(') != std::string::npos);
        EXPECT_TRUE(allowed) << name;
    }
}

}  // namespace
