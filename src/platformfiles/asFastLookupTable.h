#pragma once
// Hashed, case-insensitive index from key to a whole number (an entry of a loader's value
// pool). Owns its slots and a copy of every key. Keys hold at most kMaxKeyLength bytes;
// letter case is folded for the ASCII letters only.
//
// A key's home slot is its key hash modulo the slot count; a key whose home slot is taken
// goes to the next free slot (open addressing), so a lookup costs one probe of neighbouring
// slots instead of a search through a bucket. The table grows (doubling its slots) before it
// is three quarters full.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteArena.h"
#include "LargeBlock.h"

class TasFastFileLoader;
class TasItemBudget;

class TasFastLookupTable {
  public:
    static constexpr int kDefaultSlotCount = 2017;
    static constexpr int kDefaultLoadedSlotCount = 2013;
    static constexpr std::size_t kMaxKeyLength = 1024;

    explicit TasFastLookupTable(int slotCount = kDefaultSlotCount);

    // Stores the pair unless the key is present; returns the index now stored under the key
    // (the existing one for a repeated key). Throws std::length_error for an over-long key.
    int add(std::string_view key, int index);
    // The same with the key's hash already computed.
    int add(std::string_view key, std::uint32_t hash, int index);
    // Asks the processor to fetch the home slot of a hash ahead of an add or find.
    void prefetch(std::uint32_t hash) const;
    // Once the slot is at hand: asks for the stored key that the lookup will compare.
    void prefetchKey(std::uint32_t hash) const;
    bool find(std::string_view key, int& index) const;
    bool find(std::string_view key, std::uint32_t hash, int& index) const;
    // Frees every key; the slot count stays.
    void clear();

    // Rebuilds the table from keys of a loaded file: prefix "FastLookupSlots" (slot count,
    // default 2013; a count below 1 gives the default, a count far beyond the number of keys
    // is capped), prefix "FastLookupCount" and the pairs prefix i "_Key" / prefix i "_Index".
    // The budget is charged with the count; an unaffordable count throws std::length_error.
    void loadFromKeys(std::string_view prefix, const TasFastFileLoader& loader,
                      TasItemBudget& budget);

    int slotCount() const { return static_cast<int>(slotCount_); }
    int count() const { return count_; }
    // Bytes held by the slots and the key copies.
    std::size_t memoryUsage() const;

    static std::uint32_t keyHash(std::string_view key);
    // keyHash in pieces: keyHash(a + b) == keyHashPart(keyHashPart(0, a, b.size()), b, 0).
    // charsAfter is the number of characters of the key that follow text.
    static std::uint32_t keyHashPart(std::uint32_t hash, std::string_view text,
                                     std::size_t charsAfter);
    // keyHash of n keys at once, faster than one by one.
    static void keyHashes(const std::string_view* keys, std::uint32_t* hashes, std::size_t n);
    static bool sameKey(std::string_view a, std::string_view b);

  private:
    // Keys are stored in the arena behind a 2-byte length; an empty slot has no key.
    struct Entry {
        const char* key;
        std::uint32_t hash;
        std::int32_t index;
    };
    static std::string_view keyOf(const Entry& e);
    // The slot holding the key, or the free slot where it would go.
    std::size_t probe(std::uint32_t hash, std::string_view key) const;
    void resize(std::size_t slotCount);

    Entry* slots() const { return reinterpret_cast<Entry*>(block_.data()); }

    TLargeBlock block_;  // slotCount_ entries
    std::size_t slotCount_ = 0;
    TByteArena keys_;
    int count_ = 0;
};
