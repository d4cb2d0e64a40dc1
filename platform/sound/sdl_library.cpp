#include "sdl_library.h"

#include "log.h"

#include <dlfcn.h>
#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

const SdlLibrary* Load() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static SdlLibrary library;
    bool complete = true;
#define VOSTREL_SDL_RESOLVE(name)                                             \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library.name != nullptr;
    VOSTREL_SDL_FUNCTIONS(VOSTREL_SDL_RESOLVE)
#undef VOSTREL_SDL_RESOLVE
    return complete ? &library : nullptr;
}

// ALSA's error handler: one line into the log, nothing on the terminal.
void AlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!LogSound().isDebugEnabled()) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(LogSound) << "ALSA:" << file << line << function << error << text;
}

}  // namespace

void QuietAlsa() {
    static const bool quiet = [] {
        // Opened and kept open: SDL's own dlopen of the same library then finds this instance,
        // with its handler already set.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto* setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&AlsaError) == 0;
    }();
    static_cast<void>(quiet);
}

const SdlLibrary* Sdl() {
    static const SdlLibrary* const library = Load();
    return library;
}

}  // namespace platform
