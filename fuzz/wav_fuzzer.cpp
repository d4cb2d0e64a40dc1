// Sound files: our walk of the RIFF chunks, then SDL's WAV loader (SDL opened as the game opens
// it, on its silent audio driver). A file is accepted or refused with the player's own text;
// the allocation limit libFuzzer is given catches a file that makes SDL reserve too much.

#include "support.h"

#include "platform/sound/mediaplayer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No window is needed, only the variables the application sets.
    fuzz::StartGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    try {
        platform::MediaPlayer::CheckWav(bytes);
    } catch (const platform::MediaError& error) {
        fuzz::ExpectMessage("wav",
                            {"Le fichier spécifié ne peut pas être lu par le périphérique audio. "
                             "Il est peut-être endommagé ou dans un format non pris en charge.",
                             "Le fichier spécifié est trop volumineux pour être lu par le "
                             "périphérique audio.",
                             "Code d'erreur inconnu"},
                            error.what());
    }
    return 0;
}
