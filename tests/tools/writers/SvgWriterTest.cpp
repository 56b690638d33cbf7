// The SVG writer's bytes: a drawing that uses every style the writer knows and a drawing large enough for
// many blocks on several threads, compared with the output recorded before the writer's formatting and
// threading were rebuilt.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "SvgWriter.h"
#include "WriterFixture.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The writer's output through a real stream.
std::string Written(const plotimport::Drawing& drawing) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_TRUE(plotimport::WriteSvg(drawing, file));
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

TEST(SvgWriter, EveryStyleAsRecorded) {
    EXPECT_EQ(Written(writertest::StyleFixture()), ReadFile(VK_SOURCE_DIR "/tests/tools/golden/style-fixture.svg"));
}

TEST(SvgWriter, LargeDrawingAsRecorded) {
    // 450 000 anchors: several blocks, formatted side by side where threads are available.
    const std::string text = Written(writertest::LargeFixture(3000, 150));
    EXPECT_EQ(text.size(), 8574263u);
    EXPECT_EQ(Fnv1a(text), 0x062724eebedf2114ull);
}

TEST(SvgWriter, AppendNumberWritesSinglePrecisionValuesShort) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {static_cast<float>(283.46414), "283.46414"}, {0.1, "0.1"}, {static_cast<float>(0.1), "0.1"},
        {-0.0, "0"}, {1e20, "1e+20"}, {static_cast<float>(1.0 / 3), "0.33333334"}, {1.0 / 3, "0.3333333333333333"},
        {16777216, "16777216"}, {static_cast<float>(1.5e-7), "1.5e-07"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        plotimport::AppendNumber(out, c.value);
        EXPECT_EQ(out, std::string("x") + c.text) << c.value;
    }
}

}  // namespace
