#include "asFastLookupTable.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ValueDecoder.h"
#include "asFastFileLoader.h"
#include "asItemBudget.h"

namespace {

constexpr std::size_t kCrowdedBucket = 64;  // average bucket length that triggers a re-size
constexpr std::size_t kSpreadBucket = 8;    // average bucket length after a re-size

inline unsigned char foldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

int compareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldCase(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

TasFastLookupTable::TasFastLookupTable(int slotCount) : slots_(std::max(slotCount, 1)) {}

std::uint32_t TasFastLookupTable::keyHash(std::string_view key) {
    std::uint32_t h = 0;
    const std::size_t length = key.size();
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!digit && !letter)
            continue;
        const std::uint32_t b = foldCase(c);
        const std::size_t fromEnd = length - i;  // 1 for the last character
        if (fromEnd % 2 == 0)
            h ^= (h << 7) ^ b ^ (h >> 3);
        else
            h ^= ~((h << 11) ^ b ^ (h >> 5));
    }
    return h;
}

bool TasFastLookupTable::sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}

std::string_view TasFastLookupTable::keyOf(const Entry& e) {
    std::uint16_t length;
    std::memcpy(&length, e.key, sizeof length);
    return {e.key + sizeof length, length};
}

bool TasFastLookupTable::before(const Entry& e, std::uint32_t hash, std::string_view key) {
    if (e.hash != hash)
        return e.hash < hash;
    return compareText(keyOf(e), key) < 0;
}

int TasFastLookupTable::add(std::string_view key, int index) {
    if (key.size() > kMaxKeyLength)
        throw std::length_error("Key longer than " + std::to_string(kMaxKeyLength) + " bytes");
    const std::uint32_t hash = keyHash(key);
    auto& bucket = slots_[(hash & 0x7FFFFFFFu) % slots_.size()];
    auto at = std::lower_bound(bucket.begin(), bucket.end(), key,
                               [hash](const Entry& e, std::string_view k) { return before(e, hash, k); });
    if (at != bucket.end() && at->hash == hash && sameKey(keyOf(*at), key))
        return at->index;

    char stored[sizeof(std::uint16_t) + kMaxKeyLength];
    const auto length = static_cast<std::uint16_t>(key.size());
    std::memcpy(stored, &length, sizeof length);
    if (!key.empty())
        std::memcpy(stored + sizeof length, key.data(), key.size());
    const char* where = keys_.store({stored, sizeof length + key.size()});
    bucket.insert(at, Entry{where, hash, index});
    ++count_;
    growIfCrowded();
    return index;
}

bool TasFastLookupTable::find(std::string_view key, int& index) const {
    if (key.size() > kMaxKeyLength)
        return false;
    const std::uint32_t hash = keyHash(key);
    const auto& bucket = slots_[(hash & 0x7FFFFFFFu) % slots_.size()];
    auto at = std::lower_bound(bucket.begin(), bucket.end(), key,
                               [hash](const Entry& e, std::string_view k) { return before(e, hash, k); });
    if (at == bucket.end() || at->hash != hash || !sameKey(keyOf(*at), key))
        return false;
    index = at->index;
    return true;
}

void TasFastLookupTable::clear() {
    for (auto& bucket : slots_)
        std::vector<Entry>().swap(bucket);
    keys_.clear();
    count_ = 0;
}

void TasFastLookupTable::growIfCrowded() {
    if (static_cast<std::size_t>(count_) <= slots_.size() * kCrowdedBucket)
        return;
    resize(static_cast<int>(std::min<std::size_t>(count_ / kSpreadBucket, 0x7FFFFFFF)));
}

void TasFastLookupTable::resize(int slotCount) {
    std::vector<std::vector<Entry>> slots(std::max(slotCount, 1));
    for (auto& bucket : slots_) {
        for (const Entry& e : bucket)
            slots[(e.hash & 0x7FFFFFFFu) % slots.size()].push_back(e);
        std::vector<Entry>().swap(bucket);
    }
    for (auto& bucket : slots)
        std::sort(bucket.begin(), bucket.end(), [](const Entry& a, const Entry& b) {
            return before(a, b.hash, keyOf(b));
        });
    slots_ = std::move(slots);
}

void TasFastLookupTable::loadFromKeys(std::string_view prefix, const TasFastFileLoader& loader,
                                      TasItemBudget& budget) {
    std::string key(prefix);
    const auto valueOf = [&](std::string_view name) {
        key.resize(prefix.size());
        key += name;
        return loader.getValue(key);
    };

    clear();
    int slotCount = TValueDecoder::decodeInt(valueOf("FastLookupSlots"), kDefaultLoadedSlotCount);
    const int n = TValueDecoder::decodeInt(valueOf("FastLookupCount"), 0);
    budget.claim(n, std::string(prefix) + "FastLookupCount");
    if (slotCount < 1)
        slotCount = kDefaultLoadedSlotCount;
    // The slot count only spreads the keys; more slots than keys would only waste memory.
    slotCount = std::min(slotCount, std::max(kDefaultLoadedSlotCount, n));
    slots_ = std::vector<std::vector<Entry>>(slotCount);

    std::string item;
    for (int i = 0; i < n; ++i) {
        item = std::to_string(i);
        item += '_';
        const std::string_view itemKey = valueOf(item + "Key");
        add(itemKey, TValueDecoder::decodeInt(valueOf(item + "Index"), 0));
    }
}

std::size_t TasFastLookupTable::memoryUsage() const {
    std::size_t bytes = slots_.capacity() * sizeof(std::vector<Entry>) + keys_.bytesReserved();
    for (const auto& bucket : slots_)
        bytes += bucket.capacity() * sizeof(Entry);
    return bytes;
}
