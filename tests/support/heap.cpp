#include "heap.h"

#if defined(VOSTREL_ASAN)
// The sanitizer's allocator replaces malloc's, and its statistics with it: malloc's own would
// go on describing a heap nobody uses.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

std::size_t HeapInUse() {
#if defined(VOSTREL_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}
