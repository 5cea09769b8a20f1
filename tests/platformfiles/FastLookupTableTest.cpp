/*
 * Tests the table that maps keys to indexes without regard to case: its key hash as a whole, in
 * two pieces and in batches, adding and finding, growth when many keys share few slots, and
 * loading key and index pairs from a key file through the loader and an item budget. The hash
 * tests pin values and check that hashing a key in pieces gives the same result as hashing it
 * whole. The table tests check that the first index stored for a key is kept and that a lookup
 * compares the full key, not only its hash. The loading tests check that absent or unusable slot
 * counts fall back to 2013 slots, and that a stored count too large to allocate throws
 * length_error.
 */
#include <string>

#include "platformfiles/asFastFileLoader.h"
#include "platformfiles/asFastLookupTable.h"
#include "platformfiles/asItemBudget.h"
#include "support/PerfFileFixture.h"

namespace {

// "ab" and "AB" pin the same value, so letters are hashed without case. In "-ab" the skipped '-'
// sits in front, so 'a' and 'b' keep their distances from the end. In "a-b" it moves 'a' one place
// farther from the end, flipping its parity and so changing the hash. The empty key hashes to
// zero.
TEST(FastLookupTableTest, KeyHashFollowsTheFormat) {
    // "ab": 'a' at an even distance from the end, then 'b' at an odd one (worked by hand).
    EXPECT_EQ(TasFastLookupTable::keyHash("ab"), 4294768639u);
    EXPECT_EQ(TasFastLookupTable::keyHash("AB"), 4294768639u);
    // Characters other than letters and digits are skipped but still count for the distance.
    EXPECT_EQ(TasFastLookupTable::keyHash("-ab"), TasFastLookupTable::keyHash("ab"));
    EXPECT_NE(TasFastLookupTable::keyHash("a-b"), TasFastLookupTable::keyHash("ab"));
    EXPECT_EQ(TasFastLookupTable::keyHash(""), 0u);
}

TEST(FastLookupTableTest, KeyHashInPiecesAndInBatchesMatchesTheWhole) {
    const std::string keys[] = {
        "ClosedPositionsTableItem_0_ClosedPositionsListItem_17_Position_PosProfit",
        "x",
        "",
        "A-b_C9",
        "OrderList_Item_3_Order_Sent",
        "__",
        "Zz"};
    std::string_view views[std::size(keys)];
    std::uint32_t batch[std::size(keys)];
    for (std::size_t k = 0; k < std::size(keys); ++k) views[k] = keys[k];
    // keyHashes hashes each of the count views into the matching batch slot, and must agree with
    // keyHash key by key.
    TasFastLookupTable::keyHashes(views, batch, std::size(keys));
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        const std::string& key = keys[k];
        const std::uint32_t whole = TasFastLookupTable::keyHash(key);
        EXPECT_EQ(batch[k], whole) << key;
        // cut runs from 0 to size inclusive, so both an empty head and an empty tail are tried.
        for (std::size_t cut = 0; cut <= key.size(); ++cut) {
            const std::string_view head = std::string_view(key).substr(0, cut);
            const std::string_view tail = std::string_view(key).substr(cut);
            // keyHashPart takes a running hash, a piece, and the length of text still to come
            // after it, because a character's effect depends on its distance from the end. The
            // head is passed tail.size(), and the tail is passed 0.
            EXPECT_EQ(TasFastLookupTable::keyHashPart(
                          TasFastLookupTable::keyHashPart(0, head, tail.size()), tail, 0),
                      whole)
                << key << " cut at " << cut;
        }
    }
}

TEST(FastLookupTableTest, AddKeepsTheFirstIndexAndFindsWithoutCase) {
    TasFastLookupTable table(7);
    EXPECT_EQ(table.add("Position_PosProfit", 4), 4);
    // A second add of the same key in other case stores nothing and returns the index already
    // held, so count stays 1.
    EXPECT_EQ(table.add("POSITION_POSPROFIT", 9), 4);
    EXPECT_EQ(table.count(), 1);
    int index = -1;
    EXPECT_TRUE(table.find("position_posprofit", index));
    EXPECT_EQ(index, 4);
    // A trailing space makes a different key; find does not trim.
    EXPECT_FALSE(table.find("Position_PosProfit ", index));
    EXPECT_FALSE(table.find("Position-PosProfit", index));  // same hash, different key
    // clear drops the keys but keeps the slot count.
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.slotCount(), 7);
    EXPECT_FALSE(table.find("Position_PosProfit", index));
}

TEST(FastLookupTableTest, ManyKeysInFewSlotsAreAllFound) {
    // Starting from one slot, 20000 adds must grow the slot count. ASSERT stops at the first lost
    // key instead of reporting thousands.
    TasFastLookupTable table(1);
    const int n = 20000;
    for (int i = 0; i < n; ++i) ASSERT_EQ(table.add("Key_" + std::to_string(i), i), i);
    EXPECT_EQ(table.count(), n);
    EXPECT_GT(table.slotCount(), 1);  // crowded buckets were spread
    for (int i = 0; i < n; ++i) {
        int index = -1;
        ASSERT_TRUE(table.find("KEY_" + std::to_string(i), index));
        ASSERT_EQ(index, i);
    }
}

class LoadFromKeysTest : public PerfFileFixture {};

// The file holds no "P_" keys, yet the table's earlier key and 5 slots are replaced: loading
// starts from an empty table of 2013 slots.
TEST_F(LoadFromKeysTest, AbsentCountGivesAnEmptyTableOf2013Slots) {
    const TasFastFileLoader loader(writeBytes("k.txt", std::string_view("Other=1\n")));
    TasFastLookupTable table(5);
    table.add("old", 1);
    TasItemBudget budget(loader.keyCount());
    table.loadFromKeys("P_", loader, budget);
    EXPECT_EQ(table.slotCount(), 2013);
    EXPECT_EQ(table.count(), 0);
}

// "P_1_Index=x" is unreadable and gives index 0. "P_2_Key=ALPHA" repeats Alpha without case, so
// index 5 stays and count is 2.
TEST_F(LoadFromKeysTest, ReadsPairsAndSlotCount) {
    const TasFastFileLoader loader(
        writeBytes("k.txt", std::string_view("P_FastLookupSlots=17\nP_FastLookupCount=3\n"
                                             "P_0_Key=Alpha\nP_0_Index=5\nP_1_Key=beta\nP_1_Index="
                                             "x\nP_2_Key=ALPHA\nP_2_Index=9\n")));
    TasFastLookupTable table;
    TasItemBudget budget(loader.keyCount());
    table.loadFromKeys("P_", loader, budget);
    EXPECT_EQ(table.slotCount(), 17);
    EXPECT_EQ(table.count(), 2);
    int index = -1;
    EXPECT_TRUE(table.find("alpha", index));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(table.find("Beta", index));
    EXPECT_EQ(index, 0);
}

// A slot count of zero, a negative one and one of 2000000000 all fall back to 2013.
TEST_F(LoadFromKeysTest, UnusableSlotCountsAndCounts) {
    struct Case {
        const char* text;
        int slots;
    };
    const Case cases[] = {
        {"P_FastLookupSlots=0\nP_FastLookupCount=1\nP_0_Key=a\n", 2013},
        {"P_FastLookupSlots=-4\n", 2013},
        {"P_FastLookupSlots=2000000000\nP_FastLookupCount=1\nP_0_Key=a\n", 2013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TasFastFileLoader loader(writeBytes("k.txt", std::string_view(c.text)));
        TasFastLookupTable table;
        TasItemBudget budget(loader.keyCount());
        table.loadFromKeys("P_", loader, budget);
        EXPECT_EQ(table.slotCount(), c.slots);
    }
    // An oversized key count is not replaced by a default; reading it throws length_error.
    const TasFastFileLoader loader(
        writeBytes("k.txt", std::string_view("P_FastLookupCount=2000000000\n")));
    TasFastLookupTable table;
    TasItemBudget budget(loader.keyCount());
    EXPECT_THROW(table.loadFromKeys("P_", loader, budget), std::length_error);
}

}  // namespace
