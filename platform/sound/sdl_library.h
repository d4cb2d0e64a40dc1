#pragma once
// SDL's audio functions, taken from the SDL library when the first cue plays rather than linked
// into the program: the library brings some thirty others with it (sound servers, codecs,
// display back-ends) that the first problem on screen does not need.

#include <SDL.h>

namespace platform {

#define VOSTREL_SDL_FUNCTIONS(X) \
    X(SDL_ClearQueuedAudio)      \
    X(SDL_CloseAudioDevice)      \
    X(SDL_FreeWAV)               \
    X(SDL_GetError)              \
    X(SDL_GetAudioDeviceStatus)  \
    X(SDL_GetQueuedAudioSize)    \
    X(SDL_InitSubSystem)         \
    X(SDL_LoadWAV_RW)            \
    X(SDL_OpenAudioDevice)       \
    X(SDL_PauseAudioDevice)      \
    X(SDL_QueueAudio)            \
    X(SDL_Quit)                  \
    X(SDL_QuitSubSystem)         \
    X(SDL_RWFromConstMem)        \
    X(SDL_SetHint)               \
    X(SDL_WasInit)

struct SdlLibrary {
#define VOSTREL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VOSTREL_SDL_FUNCTIONS(VOSTREL_SDL_POINTER)
#undef VOSTREL_SDL_POINTER
};

// The library, loaded at the first call; null when it cannot be loaded, which the game treats
// like a machine without sound output.
const SdlLibrary* Sdl();

// On a machine without a sound card, the ALSA library that SDL opens prints its complaints to
// the terminal whenever audio starts. Called before audio starts, this sends them to the sound
// wing's log instead (they show with QT_LOGGING_RULES="vostrel.sound.debug=true").
void QuietAlsa();

}  // namespace platform
