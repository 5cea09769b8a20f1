#pragma once
// How many list items a read may still create, and how much memory they may take. A file
// cannot describe more items than it has keys, so a reader starts with the loader's key count
// and charges every list count it is about to honour; a count beyond what is left fails the
// read before anything is allocated. A key costs a few bytes of text while an item of a list
// may take hundreds of bytes in memory, so the items' memory is charged as well, against the
// size of the file's text and a little more for any file: a count of items whose keys are all
// missing can no longer make a small file take gigabytes.
#include <stdexcept>
#include <string>
#include <string_view>

class TasItemBudget {
  public:
    // Item memory allowed per byte of keyed text, and on top of it for any file, so that a
    // small file whose items are described by a few keys each is never refused.
    static constexpr long long kBytesPerTextByte = 1;
    static constexpr long long kBytesForAnyFile = 16LL << 20;

    explicit TasItemBudget(long long items, long long textBytes = -1)
        : remaining_(items),
          remainingBytes_(textBytes < 0 ? -1 : textBytes * kBytesPerTextByte + kBytesForAnyFile) {}

    // Charges n items of itemBytes each (nothing when n <= 0). Throws std::length_error when n
    // exceeds the items or their bytes exceed the memory that is left; the budget is then
    // unchanged. Without a text size only the items are counted.
    void claim(long long n, std::string_view countKey, long long itemBytes = 0) {
        if (n <= 0) return;
        if (n > remaining_)
            throw std::length_error("List count " + std::to_string(n) + " of " +
                                    std::string(countKey) + " exceeds the keys of the file");
        if (remainingBytes_ >= 0 && itemBytes > 0 && n > remainingBytes_ / itemBytes)
            throw std::length_error("List count " + std::to_string(n) + " of " +
                                    std::string(countKey) + " exceeds what the file can describe");
        remaining_ -= n;
        if (remainingBytes_ >= 0) remainingBytes_ -= n * itemBytes;
    }

    long long remaining() const { return remaining_; }
    long long remainingBytes() const { return remainingBytes_; }

  private:
    long long remaining_;
    long long remainingBytes_;  // -1: not counted
};
