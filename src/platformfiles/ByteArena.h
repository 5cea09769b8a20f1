#pragma once
// Append-only storage for many short byte strings. Owns its chunks; a stored string stays at
// the same address until the arena is cleared or destroyed. Chunks are never reallocated, so
// growing the arena never copies what it already holds.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class TByteArena {
public:
    static constexpr std::size_t kChunkSize = 1 << 20;

    // Copies the bytes and returns where they now live.
    const char* store(std::string_view bytes) {
        const std::size_t n = bytes.size();
        if (n > kChunkSize / 4) {
            large_.push_back(std::unique_ptr<char[]>(new char[n]));
            bytesReserved_ += n;
            std::memcpy(large_.back().get(), bytes.data(), n);
            return large_.back().get();
        }
        if (current_ == nullptr || kChunkSize - used_ < n) {
            chunks_.push_back(std::unique_ptr<char[]>(new char[kChunkSize]));
            bytesReserved_ += kChunkSize;
            current_ = chunks_.back().get();
            used_ = 0;
        }
        char* at = current_ + used_;
        if (n != 0)
            std::memcpy(at, bytes.data(), n);
        used_ += n;
        return at;
    }

    void clear() {
        chunks_.clear();
        large_.clear();
        current_ = nullptr;
        used_ = 0;
        bytesReserved_ = 0;
    }

    std::size_t bytesReserved() const {
        return bytesReserved_ + (chunks_.capacity() + large_.capacity()) * sizeof(void*);
    }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<std::unique_ptr<char[]>> large_;
    char* current_ = nullptr;
    std::size_t used_ = 0;
    std::size_t bytesReserved_ = 0;
};
