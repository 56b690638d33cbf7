// Large outputs reach the stream's own write in pieces of at most 1 MiB, whole and in order, and a failing
// stream fails the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "StreamWrite.h"
#include "SvgWriter.h"
#include "WriterFixture.h"

#if defined(__GLIBC__)

namespace {

// A stream whose writes are recorded: the bytes, and the largest single write the stream passed on.
struct Recorder {
    std::string bytes;
    std::size_t largest = 0;
    bool fail = false;
};

std::FILE* RecordingStream(Recorder& recorder) {
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
        auto& r = *static_cast<Recorder*>(cookie);
        if (r.fail) return -1;
        r.bytes.append(data, size);
        r.largest = std::max(r.largest, size);
        return static_cast<ssize_t>(size);
    };
    return fopencookie(&recorder, "w", io);
}

TEST(StreamWrite, ATextLargerThanAPieceArrivesWholeInPieces) {
    std::string text(5 * plotimport::kWritePiece + 3, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
    Recorder recorder;
    std::FILE* out = RecordingStream(recorder);
    ASSERT_NE(out, nullptr);
    std::fputs("<head>", out);  // buffered bytes first, as the writers leave them
    EXPECT_TRUE(plotimport::WriteInPieces(out, text.data(), text.size()));
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_EQ(recorder.bytes, "<head>" + text);
    EXPECT_LE(recorder.largest, plotimport::kWritePiece);
}

TEST(StreamWrite, TheSvgWriterWritesItsBlocksInPieces) {
    // Blocks of 65 536 anchors format to well over 1 MiB each.
    const plotimport::PathList large = writertest::LargeFixture(2000, 400);
    for (unsigned threads : {1u, 4u}) {
        plotimport::SvgOptions options;
        options.threads = threads;
        Recorder recorder;
        std::FILE* out = RecordingStream(recorder);
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(plotimport::WriteSvg(large, out, options));
        ASSERT_EQ(std::fclose(out), 0);
        EXPECT_GT(recorder.bytes.size(), 4 * plotimport::kWritePiece);
        EXPECT_LE(recorder.largest, plotimport::kWritePiece) << threads;
        EXPECT_EQ(recorder.bytes.rfind("</svg>\n"), recorder.bytes.size() - 7);
    }
}

TEST(StreamWrite, AFailingStreamFailsTheWrite) {
    Recorder recorder;
    recorder.fail = true;
    std::FILE* out = RecordingStream(recorder);
    ASSERT_NE(out, nullptr);
    const std::string text(3 * plotimport::kWritePiece, 'x');
    EXPECT_FALSE(plotimport::WriteInPieces(out, text.data(), text.size()));
    std::fclose(out);
}

}  // namespace

#endif
