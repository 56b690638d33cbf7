// Cut order of reference-map tables: initialise, reverse, move one key, tile series, and the info at a place.
#include "model/RefMapTestSupport.h"

#include "model/CVkRefMap.h"

#include <string>
#include <vector>

using refmap_test::CurrentOrder;
using refmap_test::MakeErr;
using refmap_test::Record;
using refmap_test::Recorder;

namespace {

using Keys = std::vector<std::string>;

class RefMapCutOrderTest : public refmap_test::RefMapFixture {
protected:
    void TearDown() override { VkGiSetRefMapTileIndex(-1); }

    Keys RegistrationOrder() {
        Keys keys;
        for (const auto* item : CVkRefMapRegistry::GetInstance().TableAt(table)->RegistrationOrder())
            keys.push_back(item->first);
        return keys;
    }
};

TEST_F(RefMapCutOrderTest, ReverseAndInitialize) {
    AddKeys({"a", "b", "c"});
    EXPECT_EQ((Keys{"c", "b", "a"}), CurrentOrder(table));
    VkGiReverseRefMapCurOrder(table);
    EXPECT_EQ((Keys{"a", "b", "c"}), CurrentOrder(table));
    EXPECT_EQ((Keys{"c", "b", "a"}), RegistrationOrder());

    // A new key goes to the front of the rearranged order; initialising restores registration order on every
    // table.
    AddKeys({"d"});
    EXPECT_EQ((Keys{"d", "a", "b", "c"}), CurrentOrder(table));
    short other = -1;
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&other));
    int art = 0;
    VkGiAddRefMapData(other, "x", 1, &art);
    VkGiAddRefMapData(other, "y", 1, &art);
    VkGiReverseRefMapCurOrder(other);
    VkGiInitializeCutOrder();
    EXPECT_EQ((Keys{"d", "c", "b", "a"}), CurrentOrder(table));
    EXPECT_EQ((Keys{"y", "x"}), CurrentOrder(other));
}

TEST_F(RefMapCutOrderTest, ChangeCutOrderMovesOneKeyToAnIndex) {
    struct Case {
        const char* key;
        int position;
        Keys expected;
    };
    const Case cases[] = {
        {"a", 0, {"a", "c", "b"}},
        {"c", 2, {"b", "a", "c"}},   // two other entries: 2 makes it the last
        {"b", 1, {"c", "b", "a"}},   // already there
        {"a", -5, {"a", "c", "b"}},  // a negative position is the front
        {"absent", 0, {"c", "b", "a"}},
        {"c", 1, {"b", "c", "a"}},
        {"c", 99, {"b", "a", "c"}},  // past the other entries (outside the contract): appended
    };
    for (const Case& c : cases) {
        VkGiDeleteRefMapTable();
        VkGiCreateRefMapTable(&table);
        AddKeys({"a", "b", "c"});
        VkGiChangeCutOrder(table, c.key, c.position);
        EXPECT_EQ(c.expected, CurrentOrder(table)) << c.key << " to " << c.position;
        EXPECT_EQ((Keys{"c", "b", "a"}), RegistrationOrder());
    }
}

TEST_F(RefMapCutOrderTest, ChangeCutOrderBringsBackAKeyOutsideTheOrder) {
    AddKeys({"T1", "T2", "other"});
    VkGiSetRefMapTileIndex(table);
    ASSERT_EQ(0u, VkGiRegistTileCutOrder("T", 2));
    EXPECT_EQ((Keys{"T2", "T1"}), CurrentOrder(table));
    VkGiChangeCutOrder(table, "other", 1);
    EXPECT_EQ((Keys{"T2", "other", "T1"}), CurrentOrder(table));
}

TEST_F(RefMapCutOrderTest, TileSeriesRebuildsBothOrders) {
    AddKeys({"T7", "T2", "X1", "T1", "T3", "T01", "T", "T2a"});
    ASSERT_EQ(0u, VkGiSetRefMapTileIndex(table));
    ASSERT_EQ(0u, VkGiRegistTileCutOrder("T", 3));
    EXPECT_EQ((Keys{"T3", "T2", "T1"}), CurrentOrder(table));
    EXPECT_EQ((Keys{"T3", "T2", "T1"}), RegistrationOrder());
    EXPECT_EQ(8, VkGiGetRefMapArtCount(table));  // the keys stay in the table

    // Keys outside the series are in neither order: the traces skip them until they are added again.
    Recorder recorder;
    ASSERT_EQ(0u, VkGiRefMapTablePathTrace(table, 0, &recorder, Record));
    EXPECT_EQ((std::vector<void*>{Art(4), Art(1), Art(3)}), recorder.arts);
    VkGiInitializeCutOrder();
    EXPECT_EQ((Keys{"T3", "T2", "T1"}), CurrentOrder(table));
    int art = 0;
    VkGiAddRefMapData(table, "T7", 1, &art);  // known key: no change of the orders
    EXPECT_EQ((Keys{"T3", "T2", "T1"}), CurrentOrder(table));

    ASSERT_EQ(0u, VkGiRegistTileCutOrder("T", 4));
    EXPECT_EQ((Keys{"T7", "T3", "T2", "T1"}), CurrentOrder(table));
}

TEST_F(RefMapCutOrderTest, TileSeriesWithAPrefixEndingInADigit) {
    AddKeys({"L12", "L1", "L11", "L2"});
    VkGiSetRefMapTileIndex(table);
    ASSERT_EQ(0u, VkGiRegistTileCutOrder("L1", 2));  // L11, L12
    EXPECT_EQ((Keys{"L12", "L11"}), CurrentOrder(table));
}

TEST_F(RefMapCutOrderTest, TileSeriesCountAndTileIndexEdges) {
    AddKeys({"T1", "T2"});
    // No tile table chosen: all bits set, nothing changes.
    EXPECT_EQ(0xFFFFFFFFul, VkGiRegistTileCutOrder("T", 1));
    EXPECT_EQ((Keys{"T2", "T1"}), CurrentOrder(table));
    // A tile index naming no table, and a series with fewer keys than asked, are outside the contract: refused
    // with (6, 6), nothing changed.
    VkGiSetRefMapTileIndex(3);
    EXPECT_EQ(MakeErr(6, 6), VkGiRegistTileCutOrder("T", 1));
    VkGiSetRefMapTileIndex(table);
    EXPECT_EQ(MakeErr(6, 6), VkGiRegistTileCutOrder("T", 3));
    EXPECT_EQ((Keys{"T2", "T1"}), CurrentOrder(table));
    EXPECT_EQ(MakeErr(6, 16), VkGiRegistTileCutOrder(nullptr, 1));
    // A prefix too long for the 127-character key: the full key is compared, nothing overruns.
    const std::string longPrefix(300, 'p');
    AddKeys({longPrefix + "1"});
    ASSERT_EQ(0u, VkGiRegistTileCutOrder(longPrefix.c_str(), 1));
    EXPECT_EQ((Keys{longPrefix + "1"}), RegistrationOrder());

    for (int count : {0, -4}) {  // finds none: both orders empty
        ASSERT_EQ(0u, VkGiRegistTileCutOrder("T", count));
        EXPECT_TRUE(CurrentOrder(table).empty());
        EXPECT_TRUE(RegistrationOrder().empty());
    }
}

TEST_F(RefMapCutOrderTest, InfoAtCutOrder) {
    AddKeys({"plain", "noted"});
    VkGiSetRefMapUserInfo(table, "noted", 1, const_cast<char*>("speed 3"));
    char key[32] = "", info[32] = "untouched";
    VkGiGetInfoAtCutOrder(table, 1, key, info);
    EXPECT_STREQ("plain", key);
    EXPECT_STREQ("untouched", info);
    VkGiGetInfoAtCutOrder(table, 0, key, info);
    EXPECT_STREQ("noted", key);
    EXPECT_STREQ("speed 3", info);
    // Outside the order (outside the contract): both buffers keep their contents.
    for (short position : {short(-1), short(2)}) {
        char k[8] = "k", i[8] = "i";
        VkGiGetInfoAtCutOrder(table, position, k, i);
        EXPECT_STREQ("k", k);
        EXPECT_STREQ("i", i);
    }
}

}  // namespace
