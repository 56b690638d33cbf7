// The block read-ahead hands out the file in order, in blocks of its size and a short last one, stops when
// dropped midway, and leaves the stream's error only where a failing block was taken.
#include "interpreter/BlockReadAhead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

#if VK_LIBRARY_THREADS

// A scratch file holding `size` bytes of a pattern, at its start.
std::FILE* FileOf(std::size_t size, std::string& bytes) {
    bytes.resize(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return nullptr;
    if (std::fwrite(bytes.data(), 1, size, f) != size) {
        std::fclose(f);
        return nullptr;
    }
    std::rewind(f);
    return f;
}

TEST(BlockReadAhead, HandsOutTheFileInOrder) {
    constexpr std::size_t kBlock = 4096;
    // Many turns of the ring, a file ending in a short block, one ending on a block boundary, an empty one.
    for (const std::size_t size : {std::size_t{100} * kBlock + 123, std::size_t{37} * kBlock, std::size_t{0}}) {
        SCOPED_TRACE(size);
        std::string bytes;
        std::FILE* f = FileOf(size, bytes);
        ASSERT_NE(f, nullptr);
        std::string seen;
        std::size_t blocks = 0;
        {
            vk::BlockReadAhead ahead(f, kBlock);
            for (;;) {
                std::size_t got = 0;
                const unsigned char* block = ahead.Next(got);
                seen.append(reinterpret_cast<const char*>(block), got);
                ++blocks;
                ahead.Release();
                if (got < kBlock) break;
                ASSERT_EQ(got, kBlock);
            }
        }
        EXPECT_EQ(seen, bytes);
        EXPECT_EQ(blocks, size / kBlock + 1);
        EXPECT_FALSE(std::ferror(f));
        std::fclose(f);
    }
}

TEST(BlockReadAhead, StopsWhenDroppedMidway) {
    std::string bytes;
    std::FILE* f = FileOf(std::size_t{4} << 20, bytes);
    ASSERT_NE(f, nullptr);
    for (int taken : {0, 1, 3}) {
        std::rewind(f);
        vk::BlockReadAhead ahead(f, 1024);
        for (int i = 0; i < taken; ++i) {
            std::size_t got = 0;
            const unsigned char* block = ahead.Next(got);
            ASSERT_EQ(got, 1024u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), got),
                      bytes.substr(static_cast<std::size_t>(i) * 1024, 1024));
            ahead.Release();
        }
    }  // each read-ahead is dropped with the ring full and its thread waiting for room
    std::fclose(f);
}

TEST(BlockReadAhead, KeepsAFailedReadOnlyWhenItsBlockWasTaken) {
    // A stream open for writing only: its first read fails.
    for (const bool take : {false, true}) {
        std::FILE* w = std::tmpfile();
        ASSERT_NE(w, nullptr);
        std::FILE* writeOnly = std::freopen(nullptr, "w", w);
        ASSERT_NE(writeOnly, nullptr);
        {
            vk::BlockReadAhead ahead(writeOnly, 4096);
            if (take) {
                std::size_t got = 1;
                ahead.Next(got);
                EXPECT_EQ(got, 0u);
                ahead.Release();
            } else {
                // The thread's read has failed before the read-ahead goes, its block never taken.
                for (int i = 0; i < 5000 && !std::ferror(writeOnly); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ASSERT_TRUE(std::ferror(writeOnly));
            }
        }
        EXPECT_EQ(std::ferror(writeOnly) != 0, take) << (take ? "taken" : "not taken");
        std::fclose(writeOnly);
    }
}

#endif

}  // namespace
