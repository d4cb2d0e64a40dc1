#include "sdl_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

const SdlLibrary* Load() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static SdlLibrary library;
    bool complete = true;
#define VOSTREL_SDL_RESOLVE(name)                                                                  \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                      \
    complete = complete && library.name != nullptr;
    VOSTREL_SDL_FUNCTIONS(VOSTREL_SDL_RESOLVE)
#undef VOSTREL_SDL_RESOLVE
    return complete ? &library : nullptr;
}

}  // namespace

const SdlLibrary* Sdl() {
    static const SdlLibrary* const library = Load();
    return library;
}

}  // namespace platform
