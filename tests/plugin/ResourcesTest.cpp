// The module's resource file: the property list bytes the host reads, the dialog template 118, and the
// reading of resource files and property lists by the host.
#include <gtest/gtest.h>

#include <cstring>

#include "ModuleHarness.h"
#include "host/Host.h"
#include "host/platform/Dialog.h"
#include "host/platform/ResourceFile.h"
#include "plugin/ModuleResources.h"

namespace {

using vkplatform::Bytes;

// Least significant byte first, whatever the byte order of the machine: 12 goes in as 0C 00 00 00.
void Append32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// A four-character key as the little-endian number it is stored as: its characters read reversed.
void AppendKey(Bytes& b, const char (&key)[5]) {
    // Index 4 holds the literal's closing zero, so the loop starts at 3; "ADBE" is stored as E, B,
    // D, A.
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(key[i]));
}

// The property list written out field by field from its description.
Bytes ExpectedPropertyList() {
    // The list head takes 2 + 4 + 4 = 10 bytes, so the first property starts at offset 10. Each
    // property is two keys, a zero number and the data length, 16 bytes together, followed by the
    // data.
    Bytes b = {0x01, 0x00};  // 16-bit 1
    Append32(b, 0);          // version
    Append32(b, 3);          // count
    AppendKey(b, "ADBE"); AppendKey(b, "kind"); Append32(b, 0); Append32(b, 4); AppendKey(b, "SPEA");
    AppendKey(b, "ADBE"); AppendKey(b, "ivrs"); Append32(b, 0); Append32(b, 4); Append32(b, 2);
    AppendKey(b, "ADBE"); AppendKey(b, "wx86"); Append32(b, 0); Append32(b, 12);
    for (char c : std::string("PluginMain")) b.push_back(static_cast<std::uint8_t>(c));
    // The length of 12 written above counts the ten letters, the closing zero and one more zero
    // that fills the data up to a multiple of four.
    b.push_back(0);
    b.push_back(0);
    return b;
}

Bytes BuiltResourceFile() {
    Bytes file;
    // An ASSERT cannot be used in a function that returns a value. After a failed read the test
    // goes on, and the caller's own check of the decoded result has to stop it.
    EXPECT_TRUE(vkplatform::ReadWholeFile(vkplatform::ResourcePathForModule(vktest::ModulePath()), file));
    return file;
}

TEST(ModuleResources, PropertyListTwiceWithTheExactBytes) {
    auto resources = vkplatform::DecodeResourceFile(BuiltResourceFile());
    ASSERT_TRUE(resources);
    const Bytes expected = ExpectedPropertyList();
    // 10 + 48 + 20 = 78 bytes. This checks the hand-written list itself before the built resources
    // are compared with it.
    ASSERT_EQ(expected.size(), 2u + 4 + 4 + 3 * 16 + 4 + 4 + 12);
    struct Want {
        std::uint32_t id;
        std::uint16_t language;
    };
    for (Want want : {Want{16000, 1033}, Want{115, 1041}}) {
        // Without this flag a missing resource would pass, since the checks inside the loop would
        // never run. Language is not part of the match, so a wrong one is reported as such and not
        // as a missing resource.
        bool found = false;
        for (const auto& r : *resources) {
            if (r.type != vkplatform::ResourceType("PIPL") || r.id != want.id) continue;
            found = true;
            EXPECT_EQ(r.language, want.language);
            EXPECT_EQ(r.data, expected) << "resource " << want.id;
        }
        EXPECT_TRUE(found) << want.id;
    }
}

TEST(ModuleResources, StepSizeDialogTemplate) {
    auto bytes = vkplatform::LoadModuleResource(vktest::ModulePath(), vkplatform::kResourceDialog, 118, 1033);
    ASSERT_TRUE(bytes);
    auto t = vkplatform::DecodeDialogTemplate(*bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cx, 157);
    EXPECT_EQ(t->cy, 83);
    EXPECT_EQ(t->style, vkplatform::kDialogModal | vkplatform::kDialogCaption | vkplatform::kDialogSystemMenu);
    EXPECT_EQ(t->font, "MS Shell Dlg");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->title, "Dialog");
    using C = vkplatform::ControlTemplate;
    const std::vector<C> controls = {
        C{1, vkplatform::kControlDefaultPushButton, 0, 52, 56, 50, 14, "OK"},
        C{1006, vkplatform::kControlComboBox,
          vkplatform::kComboEditable | vkplatform::kComboSorted | vkplatform::kVerticalScroll, 42, 28, 71, 52, ""},
        C{-1, vkplatform::kControlStaticText, 0, 7, 7, 143, 16, "static"},
    };
    // Comparing whole vectors also fixes the number of controls and their order.
    EXPECT_EQ(t->controls, controls);
}

TEST(ModuleResources, HostReadsKindVersionAndEntryPoint) {
    // Parses the hand-written bytes, which the exact-bytes test ties to the built file, so a
    // failure here points to the parser.
    auto props = vkhost::ParsePluginProperties(ExpectedPropertyList());
    ASSERT_TRUE(props);
    EXPECT_EQ(props->kind, vkplatform::ResourceType("SPEA"));
    EXPECT_EQ(props->interfaceVersion, 2u);
    EXPECT_EQ(props->entryName, "PluginMain");
}

TEST(ModuleResources, MalformedPropertyListsAndResourceFilesAreRefused) {
    const Bytes good = ExpectedPropertyList();
    Bytes wrongListVersion = good;
    wrongListVersion[0] = 2;
    // Drops both zeros and the final "n": the last property still announces 12 bytes, but only 9
    // follow.
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes hugeLength = good;
    // The length field is 12 bytes into the property, at offsets 22 to 25. Setting its lowest and
    // highest bytes turns 4 into 0x7F0000FF, far past the end yet still positive as a signed
    // number.
    hugeLength[10 + 12] = 0xFF;  // length of the first property
    hugeLength[10 + 15] = 0x7F;
    for (const Bytes& bad : {wrongListVersion, truncated, hugeLength})
        EXPECT_FALSE(vkhost::ParsePluginProperties(bad));

    const Bytes file = vkplatform::EncodeResourceFile(vkplugin::ModuleResources());
    // The unchanged file must decode first, so that each refusal below comes from the single
    // change made to its copy.
    ASSERT_TRUE(vkplatform::DecodeResourceFile(file));
    Bytes badMagic = file;
    badMagic[0] = 'X';
    Bytes hugeCount = file;
    hugeCount[8] = 0xFF;
    hugeCount[11] = 0x7F;
    Bytes cut(file.begin(), file.end() - 1);
    Bytes offsetOutside = file;
    offsetOutside[12 + 12 + 3] = 0x7F;  // offset of the first entry
    for (const Bytes& bad : {badMagic, hugeCount, cut, offsetOutside})
        EXPECT_FALSE(vkplatform::DecodeResourceFile(bad));
}

TEST(ModuleResources, ModuleWithoutResourceFileIsNotLoaded) {
    // Declared before the host, so the folder is removed only after the host is destroyed.
    vktest::TempDir dir;
    const std::string copy = dir.Path() + "/libcopy.so";
    std::filesystem::copy_file(vktest::ModulePath(), copy);
    vkhost::Host host;
    EXPECT_THROW(host.LoadPlugin(copy), vkhost::HostError);
    // With its resource file beside it, the same module loads.
    std::filesystem::copy_file(vkplatform::ResourcePathForModule(vktest::ModulePath()), dir.Path() + "/libcopy.rsrc");
    // The same host tries the same path again, so the refused load must not have left anything
    // behind that blocks a second attempt.
    EXPECT_NO_THROW(host.LoadPlugin(copy));
}

}  // namespace
