#pragma once
// An allocator for large arrays of plain values that are written before they are read (equity
// curves): resize leaves new elements uninitialised instead of zeroing them, and blocks of
// 2 MB or more are aligned to 2 MB and offered to the kernel for huge pages, which spares a
// page fault per 4 kB when the array is first written. Throws std::bad_alloc when the memory
// cannot be had.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class THugePageAllocator {
    static_assert(std::is_trivially_destructible_v<T>);

  public:
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    THugePageAllocator() = default;
    template <typename U>
    THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        void* p = nullptr;
        if (bytes >= kHugePage) {
            const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
            if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);
#endif
        } else {
            p = std::malloc(bytes != 0 ? bytes : 1);
        }
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    // Value-initialisation (resize, the sized constructor) leaves the element as it is.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const THugePageAllocator<U>&) const noexcept {
        return true;
    }
};
