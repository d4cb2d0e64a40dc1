/*
 * Measures the largest single heap request made while a piece of work runs. The sanitizer hooks in
 * one build, and replacements of malloc, calloc and realloc in the other, pass request sizes to
 * NoteAllocation. The flag and maximum are shared by the whole process, so other threads' requests
 * count too and measurements must not nest or overlap.
 */
#include "allocations.h"

#include <atomic>
#include <cstddef>
#include <functional>

#ifdef VOSTREL_ASAN
// The sanitizers' allocation hooks (gcc ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

std::atomic<bool> Watching{false};
std::atomic<std::size_t> LargestAllocation{0};

// Runs inside malloc itself, so it must not allocate: that would enter it again.
void NoteAllocation(std::size_t size) {
    if (!Watching.load(std::memory_order_relaxed)) {
        return;
    }
    std::size_t seen = LargestAllocation.load();
    // A failed exchange reloads seen: if 300 is offered over 100 and another thread stores 500
    // first, the loop ends and 500 stays.
    while (size > seen && !LargestAllocation.compare_exchange_weak(seen, size)) {
    }
}

}  // namespace

std::size_t LargestAllocationOf(const std::function<void()>& work) {
    LargestAllocation = 0;
    Watching = true;
    work();
    Watching = false;
    return LargestAllocation;
}

#ifdef VOSTREL_ASAN
namespace {
void OnMalloc(const volatile void*, std::size_t size) {
    NoteAllocation(size);
}
void OnFree(const volatile void*) {}
[[maybe_unused]] const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#else
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    NoteAllocation(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    NoteAllocation(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    NoteAllocation(size);
    return __libc_realloc(block, size);
}
}
#endif
