#pragma once
// The peak of live heap bytes while one fuzz input runs, counted through the sanitizer's
// allocation hooks (the fuzz targets are always built with AddressSanitizer). One input at a
// time, one thread: start() before the input, peak() after it.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>

class TFuzzHeapPeak {
  public:
    static void install() {
        __sanitizer_install_malloc_and_free_hooks(&TFuzzHeapPeak::onMalloc, &TFuzzHeapPeak::onFree);
    }
    static void start() { peak_ = live_ = 0; }
    static std::int64_t peak() { return peak_; }

    // The goal every target checks: 64 bytes of memory per byte of text, and 64 MB for any.
    static bool withinBound(std::int64_t textBytes) {
        return peak_ <= 64 * textBytes + (std::int64_t(64) << 20);
    }

  private:
    static void onMalloc(const volatile void*, std::size_t size) {
        live_ += static_cast<std::int64_t>(size);
        if (live_ > peak_) peak_ = live_;
    }
    static void onFree(const volatile void* p) {
        live_ -=
            static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
    }

    static inline std::int64_t live_ = 0;
    static inline std::int64_t peak_ = 0;
};
