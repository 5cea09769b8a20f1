#pragma once
// Append-only storage for many short byte strings. Owns its chunks; a stored string stays at
// the same address until the arena is cleared or destroyed. Chunks are never reallocated, so
// growing the arena never copies what it already holds. Chunks start small (a table with a
// few keys stays small) and grow to 2 MB.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "LargeBlock.h"

class TByteArena {
  public:
    static constexpr std::size_t kFirstChunk = 16 * 1024;
    static constexpr std::size_t kLargestChunk = TLargeBlock::kHugePage;

    // Copies the bytes and returns where they now live. Throws std::bad_alloc.
    const char* store(std::string_view bytes) {
        const std::size_t n = bytes.size();
        if (n > kFirstChunk / 4) {
            large_.emplace_back(n);
            bytesReserved_ += large_.back().size();
            if (n != 0) std::memcpy(large_.back().data(), bytes.data(), n);
            return large_.back().data();
        }
        if (chunks_.empty() || chunks_.back().size() - used_ < n) {
            const std::size_t size =
                chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size() * 2, kLargestChunk);
            chunks_.emplace_back(size);
            bytesReserved_ += chunks_.back().size();
            used_ = 0;
        }
        char* at = chunks_.back().data() + used_;
        if (n != 0) std::memcpy(at, bytes.data(), n);
        used_ += n;
        return at;
    }

    // Stores a 2-byte length followed by the bytes (at most 65535 of them); returns where the
    // length lives.
    const char* storeCounted(std::string_view bytes) {
        const auto length = static_cast<std::uint16_t>(bytes.size());
        const std::size_t n = sizeof length + length;
        if (chunks_.empty() || chunks_.back().size() - used_ < n) {
            const std::size_t size =
                chunks_.empty() ? kFirstChunk : std::min(chunks_.back().size() * 2, kLargestChunk);
            chunks_.emplace_back(std::max(size, n));
            bytesReserved_ += chunks_.back().size();
            used_ = 0;
        }
        char* at = chunks_.back().data() + used_;
        std::memcpy(at, &length, sizeof length);
        if (length != 0) std::memcpy(at + sizeof length, bytes.data(), length);
        used_ += n;
        return at;
    }

    void clear() {
        chunks_.clear();
        large_.clear();
        used_ = 0;
        bytesReserved_ = 0;
    }

    std::size_t bytesReserved() const {
        return bytesReserved_ + (chunks_.capacity() + large_.capacity()) * sizeof(TLargeBlock);
    }

  private:
    std::vector<TLargeBlock> chunks_;
    std::vector<TLargeBlock> large_;
    std::size_t used_ = 0;
    std::size_t bytesReserved_ = 0;
};
