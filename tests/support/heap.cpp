#include "heap.h"

// GCC says it builds with AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define VOSTREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOSTREL_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VOSTREL_ADDRESS_SANITIZER)
// The sanitizer's allocator replaces malloc's, and its statistics with it: malloc's own would
// go on describing a heap nobody uses.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

std::size_t HeapInUse() {
#if defined(VOSTREL_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}
