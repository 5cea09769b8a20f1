#pragma once
// The peak of live heap bytes while one fuzz input runs, counted through AddressSanitizer's
// allocation hooks (the libFuzzer targets are always built with it). In a build without it (the
// corpus replay of a plain or ThreadSanitizer build) nothing is counted and every peak is within
// the bound. One input at a time, one thread: start() before the input, peak() after it.
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VARSOLO_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARSOLO_HEAP_HOOKS 1
#endif
#endif

#ifdef VARSOLO_HEAP_HOOKS
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's sanitizer headers leave out the allocator's; its runtime has the same two entries.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif
#endif

class TFuzzHeapPeak {
  public:
    static void install() {
#ifdef VARSOLO_HEAP_HOOKS
        __sanitizer_install_malloc_and_free_hooks(&TFuzzHeapPeak::onMalloc, &TFuzzHeapPeak::onFree);
#endif
    }
    static void start() { peak_ = live_ = 0; }
    static std::int64_t peak() { return peak_; }

    // The goal every target checks: 64 bytes of memory per byte of text, and 64 MB for any.
    static bool withinBound(std::int64_t textBytes) {
        return peak_ <= 64 * textBytes + (std::int64_t(64) << 20);
    }

  private:
#ifdef VARSOLO_HEAP_HOOKS
    static void onMalloc(const volatile void*, std::size_t size) {
        live_ += static_cast<std::int64_t>(size);
        if (live_ > peak_) peak_ = live_;
    }
    static void onFree(const volatile void* p) {
        live_ -=
            static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
    }
#endif

    static inline std::int64_t live_ = 0;
    static inline std::int64_t peak_ = 0;
};
