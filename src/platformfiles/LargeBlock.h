#pragma once
// One uninitialised block of memory, owned and freed with the object. Blocks of 2 MB or more
// are aligned to 2 MB and offered to the kernel for huge pages, which spares a page fault
// per 4 kB and most address-translation misses when the block is touched at random.
// Throws std::bad_alloc when the memory cannot be had.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

class TLargeBlock {
  public:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    TLargeBlock() = default;
    explicit TLargeBlock(std::size_t bytes) : size_(bytes) {
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            data_ = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
            if (data_ != nullptr) {
#ifdef MADV_HUGEPAGE
                madvise(data_, rounded, MADV_HUGEPAGE);
#endif
                size_ = rounded;
            }
        } else {
            data_ = static_cast<char*>(std::malloc(bytes != 0 ? bytes : 1));
        }
        if (data_ == nullptr) throw std::bad_alloc();
    }
    TLargeBlock(TLargeBlock&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    TLargeBlock& operator=(TLargeBlock&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    TLargeBlock(const TLargeBlock&) = delete;
    TLargeBlock& operator=(const TLargeBlock&) = delete;
    ~TLargeBlock() { std::free(data_); }

    char* data() const { return data_; }
    // The bytes owned, at least the size asked for.
    std::size_t size() const { return size_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};
