// Helpers shared by the reference-map tests: a fixture that starts every test from an empty store and an empty
// registry, a callback that records what a trace reports, and a reader of a table's current order.
#ifndef VK_TESTS_MODEL_REFMAPTESTSUPPORT_H
#define VK_TESTS_MODEL_REFMAPTESTSUPPORT_H

#include <vk/VkGi.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace refmap_test {

// What a trace handed to its callback, and the result to give at the `stopAt`-th call (1-based).
struct Recorder {
    std::vector<void*> arts;
    std::vector<std::string> infos;  // "(none)" for a call without user-info text
    std::size_t stopAt = 0;
    unsigned long stopCode = 0;

    unsigned long Next() { return arts.size() == stopAt ? stopCode : 0; }
};

inline unsigned long Record(void* userData, void* art) {
    auto* recorder = static_cast<Recorder*>(userData);
    recorder->arts.push_back(art);
    return recorder->Next();
}

inline unsigned long RecordWithInfo(void* userData, void* art, const char* info) {
    auto* recorder = static_cast<Recorder*>(userData);
    recorder->infos.push_back(info ? info : "(none)");
    recorder->arts.push_back(art);
    return recorder->Next();
}

// The keys of the table's current order, front first.
inline std::vector<std::string> CurrentOrder(short table) {
    std::vector<std::string> keys;
    for (int position = 0; position < VkGiGetRefMapArtCount(table); ++position) {
        char key[256] = "\x01";  // no key starts with this byte: left as it is past the end of the order
        char info[256] = "";
        VkGiGetInfoAtCutOrder(table, static_cast<short>(position), key, info);
        if (key[0] == '\x01') break;
        keys.push_back(key);
    }
    return keys;
}

inline unsigned long MakeErr(unsigned char module, unsigned short code) { return gMakeErrCode(module, code); }

// Every test starts with no documents and no tables; the registry's indexes are set where a test needs them.
class RefMapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VkGiDeleteAllDocuments();
        VkGiDeleteRefMapTable();
        ASSERT_EQ(0u, VkGiCreateRefMapTable(&table));
        ASSERT_EQ(0, table);
    }

    // Adds every key in turn with the info and one opaque art each (the address of an element of `arts`).
    void AddKeys(const std::vector<std::string>& keys, unsigned char info = 0x01) {
        for (const std::string& key : keys) {
            arts.push_back(std::make_unique<int>(0));
            ASSERT_EQ(0u, VkGiAddRefMapData(table, key.c_str(), info, arts.back().get()));
        }
    }
    void* Art(std::size_t i) { return arts[i].get(); }

    short table = -1;
    std::vector<std::unique_ptr<int>> arts;  // stand-ins for art: the traces without type queries never look inside
};

}  // namespace refmap_test

#endif
