/*
 * Looks up each listed function by name in the shared library; a single one missing gives the same
 * null as no library.
 */
#include "libpq.h"

#include <dlfcn.h>

namespace record {

namespace {

const PqLibrary* Load() {
    void* handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static PqLibrary library;
    bool complete = true;
#define VOSTREL_PQ_RESOLVE(name)                                              \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library.name != nullptr;
    VOSTREL_PQ_FUNCTIONS(VOSTREL_PQ_RESOLVE)
#undef VOSTREL_PQ_RESOLVE
    return complete ? &library : nullptr;
}

}  // namespace

const PqLibrary* Pq() {
    // A failed load is kept too: null lasts until the program ends.
    static const PqLibrary* const library = Load();
    return library;
}

}  // namespace record
