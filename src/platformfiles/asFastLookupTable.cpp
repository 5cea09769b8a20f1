/*
 * Implements the case-insensitive key index. A key is hashed over its letters and digits only, and
 * the hash is stirred and scaled to a home slot. A linear probe from that slot finds either the
 * matching entry or the first empty slot. add copies each new key into the arena behind a 2-byte
 * length, and it doubles the slot block before three quarters of it is used; find and both
 * prefetch calls use the same home-slot rule. loadFromKeys empties the table, charges the item
 * budget, sizes the slots and then adds the pairs it reads through a loader.
 */
#include "asFastLookupTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ValueDecoder.h"
#include "asFastFileLoader.h"
#include "asItemBudget.h"

namespace {

// Folded byte of a letter or digit, 0 for every other character.
constexpr std::array<unsigned char, 256> makeHashCodes() {
    // Zero-initialised, so every byte not set below maps to 0, which hashStep treats as "no
    // contribution".
    std::array<unsigned char, 256> codes{};
    for (int c = '0'; c <= '9'; ++c) codes[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) codes[c] = static_cast<unsigned char>(c);
    // Upper-case letters feed the same byte as lower-case ones, matching foldCase in equalText, so
    // keys differing only in ASCII case hash alike.
    for (int c = 'A'; c <= 'Z'; ++c) codes[c] = static_cast<unsigned char>(c + 32);
    return codes;
}
constexpr std::array<unsigned char, 256> kHashCodes = makeHashCodes();

inline unsigned char foldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Unlike the hash, this compares every byte, so "a_b" and "a-b" share a hash but are different
// keys.
bool equalText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) !=
            foldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Neighbouring keys ("..._Item_12_...", "..._Item_13_...") have near hashes; the bits are
// stirred before they are scaled to the slot count so that they do not crowd into runs of
// neighbouring slots.
inline std::size_t homeSlot(std::uint32_t hash, std::size_t slotCount) {
    // Bit 31 is dropped, so two hashes differing only there share a home slot; the stored full
    // hash still tells them apart in probe.
    std::uint32_t h = hash & 0x7FFFFFFFu;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // Multiply-shift maps the 32-bit value onto [0, slotCount): h = 0x80000000 with 2017 slots
    // gives (2^31 * 2017) >> 32 = 1008.
    return (static_cast<std::uint64_t>(h) * slotCount) >> 32;
}

}  // namespace

// A count below 2, negative included, gives 2 slots.
TasFastLookupTable::TasFastLookupTable(int slotCount) {
    resize(static_cast<std::size_t>(std::max(slotCount, 2)));
}

namespace {

// The two mixing forms alternate by the parity of a byte's distance from the key's end. A zero
// byte (not a letter or digit) leaves h unchanged but still occupies a position.
inline std::uint32_t hashStep(std::uint32_t h, std::uint32_t b, bool evenFromEnd) {
    const std::uint32_t mixed =
        evenFromEnd ? h ^ ((h << 7) ^ b ^ (h >> 3)) : h ^ ~((h << 11) ^ b ^ (h >> 5));
    return b != 0 ? mixed : h;
}

}  // namespace

std::uint32_t TasFastLookupTable::keyHash(std::string_view key) { return keyHashPart(0, key, 0); }

std::uint32_t TasFastLookupTable::keyHashPart(std::uint32_t h, std::string_view text,
                                              std::size_t charsAfter) {
    // Parity is counted from the end of the whole key, which is why a piece needs charsAfter:
    // keyHashPart(0, "ab", 3) treats 'a' as 5 from the end, exactly as in "abxyz".
    const std::size_t length = text.size() + charsAfter;
    for (std::size_t i = 0; i < text.size();
         ++i)  // length - i: distance from the end, 1 for the last
        h = hashStep(h, kHashCodes[static_cast<unsigned char>(text[i])], (length - i) % 2 == 0);
    return h;
}

void TasFastLookupTable::keyHashes(const std::string_view* keys, std::uint32_t* hashes,
                                   std::size_t n) {
    // Four keys at a time: the steps of one key depend on each other, those of four keys do
    // not, so the processor works on all four at once.
    std::size_t k = 0;
    // Uses the same parity rule as keyHashPart with nothing after, so each result equals keyHash
    // of that key.
    for (; k + 4 <= n; k += 4) {
        const std::string_view a = keys[k], b = keys[k + 1], c = keys[k + 2], d = keys[k + 3];
        const std::size_t longest =
            std::max(std::max(a.size(), b.size()), std::max(c.size(), d.size()));
        std::uint32_t ha = 0, hb = 0, hc = 0, hd = 0;
        // A key shorter than the longest of the four stops changing once its bytes run out.
        for (std::size_t i = 0; i < longest; ++i) {
            if (i < a.size())
                ha = hashStep(ha, kHashCodes[static_cast<unsigned char>(a[i])],
                              (a.size() - i) % 2 == 0);
            if (i < b.size())
                hb = hashStep(hb, kHashCodes[static_cast<unsigned char>(b[i])],
                              (b.size() - i) % 2 == 0);
            if (i < c.size())
                hc = hashStep(hc, kHashCodes[static_cast<unsigned char>(c[i])],
                              (c.size() - i) % 2 == 0);
            if (i < d.size())
                hd = hashStep(hd, kHashCodes[static_cast<unsigned char>(d[i])],
                              (d.size() - i) % 2 == 0);
        }
        hashes[k] = ha;
        hashes[k + 1] = hb;
        hashes[k + 2] = hc;
        hashes[k + 3] = hd;
    }
    // The 0 to 3 keys left over are hashed singly; for n = 10 that is two groups of four, then
    // two.
    for (; k < n; ++k) hashes[k] = keyHash(keys[k]);
}

bool TasFastLookupTable::sameKey(std::string_view a, std::string_view b) { return equalText(a, b); }

// memcpy reads the length without assuming the arena pointer is aligned; 2 bytes hold up to 65535,
// above the 1024-byte key limit.
std::string_view TasFastLookupTable::keyOf(const Entry& e) {
    std::uint16_t length;
    std::memcpy(&length, e.key, sizeof length);
    return {e.key + sizeof length, length};
}

// The stored hash is compared before the text, so most non-matching slots cost no byte comparison.
// The walk wraps from the last slot to slot 0 and ends because add never lets every slot fill.
std::size_t TasFastLookupTable::probe(std::uint32_t hash, std::string_view key) const {
    const Entry* const slots = this->slots();
    const std::size_t n = slotCount_;
    std::size_t at = homeSlot(hash, n);
    while (slots[at].key != nullptr &&
           !(slots[at].hash == hash && equalText(keyOf(slots[at]), key)))
        at = at + 1 == n ? 0 : at + 1;
    return at;
}

int TasFastLookupTable::add(std::string_view key, int index) {
    return add(key, keyHash(key), index);
}

// Only a hint to the processor; results do not depend on it.
void TasFastLookupTable::prefetch(std::uint32_t hash) const {
    __builtin_prefetch(slots() + homeSlot(hash, slotCount_));
}

// A key that was pushed past its home slot gets no key prefetch here.
void TasFastLookupTable::prefetchKey(std::uint32_t hash) const {
    const Entry& e = slots()[homeSlot(hash, slotCount_)];
    if (e.key != nullptr && e.hash == hash) __builtin_prefetch(e.key);
}

// The length check comes first, so no key longer than 1024 bytes is ever stored and the 2-byte
// length cannot overflow.
int TasFastLookupTable::add(std::string_view key, std::uint32_t hash, int index) {
    if (key.size() > kMaxKeyLength)
        throw std::length_error("Key longer than " + std::to_string(kMaxKeyLength) + " bytes");
    std::size_t at = probe(hash, key);
    // For a repeated key the first index stays and the new one is dropped.
    if (slots()[at].key != nullptr) return slots()[at].index;
    // Keep at least a quarter of the slots free so that probes stay short and end.
    if ((static_cast<std::size_t>(count_) + 1) * 4 > slotCount_ * 3) {
        resize(slotCount_ * 2);
        // Slots move on resize, so the free slot found before growth is stale.
        at = probe(hash, key);
    }
    // The key is copied, so the caller's text need not outlive the table.
    slots()[at] = Entry{keys_.storeCounted(key), hash, index};
    ++count_;
    return index;
}

bool TasFastLookupTable::find(std::string_view key, int& index) const {
    return find(key, keyHash(key), index);
}

bool TasFastLookupTable::find(std::string_view key, std::uint32_t hash, int& index) const {
    // An over-long key cannot be stored, so the answer is no without probing.
    if (key.size() > kMaxKeyLength) return false;
    const Entry& e = slots()[probe(hash, key)];
    if (e.key == nullptr) return false;
    // index is written only on success; on a miss the caller's value is left as it was.
    index = e.index;
    return true;
}

void TasFastLookupTable::clear() {
    std::fill(slots(), slots() + slotCount_, Entry{nullptr, 0, 0});
    keys_.clear();
    count_ = 0;
}

// Entries are placed again by their stored hash. No key text is hashed or compared, because the
// old keys are already distinct.
void TasFastLookupTable::resize(std::size_t slotCount) {
    slotCount = std::max<std::size_t>(slotCount, 2);
    TLargeBlock block(slotCount * sizeof(Entry));
    Entry* const slots = reinterpret_cast<Entry*>(block.data());
    std::fill(slots, slots + slotCount, Entry{nullptr, 0, 0});
    // The old slots must be read before block_ is replaced, since that move releases them.
    const Entry* const old = this->slots();
    for (std::size_t i = 0; i < slotCount_; ++i) {
        if (old[i].key == nullptr) continue;
        std::size_t at = homeSlot(old[i].hash, slotCount);
        while (slots[at].key != nullptr) at = at + 1 == slotCount ? 0 : at + 1;
        slots[at] = old[i];
    }
    block_ = std::move(block);
    slotCount_ = slotCount;
}

void TasFastLookupTable::loadFromKeys(std::string_view prefix, const TasFastFileLoader& loader,
                                      TasItemBudget& budget) {
    // One buffer serves every lookup: each call cuts it back to the prefix and appends the name.
    std::string key(prefix);
    const auto valueOf = [&](std::string_view name) {
        key.resize(prefix.size());
        key += name;
        return loader.getValue(key);
    };

    // The previous keys are gone even if the budget claim below throws, leaving an empty table
    // with its old slot count.
    clear();
    int slotCount = TValueDecoder::decodeInt(valueOf("FastLookupSlots"), kDefaultLoadedSlotCount);
    const int n = TValueDecoder::decodeInt(valueOf("FastLookupCount"), 0);
    // The claim comes before the slots are sized, so a count the file cannot support throws before
    // anything is allocated, charging sizeof(Entry) per item.
    budget.claim(n, std::string(prefix) + "FastLookupCount", sizeof(Entry));
    if (slotCount < 1) slotCount = kDefaultLoadedSlotCount;
    // The slot count only spreads the keys; more slots than keys would only waste memory.
    slotCount = std::min(slotCount, std::max(kDefaultLoadedSlotCount, n));
    resize(static_cast<std::size_t>(slotCount));

    std::string item;
    for (int i = 0; i < n; ++i) {
        // Items are numbered from 0, giving keys prefix "0_Key", prefix "0_Index" and so on.
        item = std::to_string(i);
        item += '_';
        const std::string_view itemKey = valueOf(item + "Key");
        // A repeated key keeps its first index, and a key over 1024 bytes throws std::length_error
        // from add.
        add(itemKey, TValueDecoder::decodeInt(valueOf(item + "Index"), 0));
    }
}

// Counts the arena's reserved bytes, not only the bytes its keys use.
std::size_t TasFastLookupTable::memoryUsage() const {
    return block_.size() + keys_.bytesReserved();
}
