#pragma once
// Hashed, case-insensitive index from key to a whole number (an entry of a loader's value
// pool). Owns its buckets and a copy of every key. Keys hold at most kMaxKeyLength bytes;
// letter case is folded for the ASCII letters only.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteArena.h"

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
    bool find(std::string_view key, int& index) const;
    // Frees every bucket; the slot count stays.
    void clear();

    // Rebuilds the table from keys of a loaded file: prefix "FastLookupSlots" (slot count,
    // default 2013; a count below 1 gives the default, a count far beyond the number of keys
    // is capped), prefix "FastLookupCount" and the pairs prefix i "_Key" / prefix i "_Index".
    // The budget is charged with the count; an unaffordable count throws std::length_error.
    void loadFromKeys(std::string_view prefix, const TasFastFileLoader& loader,
                      TasItemBudget& budget);

    int slotCount() const { return static_cast<int>(slots_.size()); }
    int count() const { return count_; }
    // Bytes held by the buckets and the key copies.
    std::size_t memoryUsage() const;

    static std::uint32_t keyHash(std::string_view key);
    static bool sameKey(std::string_view a, std::string_view b);

private:
    // Keys are stored in the arena behind a 2-byte length.
    struct Entry {
        const char* key;
        std::uint32_t hash;
        std::int32_t index;
    };
    static std::string_view keyOf(const Entry& e);
    // Buckets are ordered by full hash, then by case-insensitive key.
    static bool before(const Entry& e, std::uint32_t hash, std::string_view key);
    void resize(int slotCount);
    void growIfCrowded();

    std::vector<std::vector<Entry>> slots_;
    TByteArena keys_;
    int count_ = 0;
};
