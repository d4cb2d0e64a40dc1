#pragma once
// The hidden media player of the main window: plays one short WAV cue at a time through the
// system's audio output (SDL2 audio), without waiting for it to end.

#include "platform/core/error.h"

#include <QString>

#include <memory>

namespace platform {

// A sound file that cannot be opened or played. The message is the system's own text for the
// failure, or "Code d'erreur inconnu" when there is none.
class MediaError : public Error {
public:
    using Error::Error;
};

class MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer();  // closes, as Close does
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // The sound to open, as the game writes it ("\" separates folders), relative to the current
    // directory.
    QString FileName;

    // Stops and closes the previous sound at once (a cue still sounding is cut off), then reads
    // FileName and prepares it on the audio output. Throws MediaError when the file is missing,
    // unreadable, too large or not a playable WAV; no sound is open then, and Play is refused.
    // A machine without any usable audio output is not an error here: the sound is opened and
    // Play stays silent.
    void Open();

    // Starts the opened sound from its beginning and returns at once; it goes on playing until
    // its end, the next Open or Close. Never throws: a play the system refuses (no audio output,
    // nothing opened) is silent and only recorded in PlayRefused.
    void Play();

    // Closes the audio output, cutting a sound still playing, and releases the audio system.
    // Safe to call at any time and more than once.
    void Close() noexcept;

    // Whether the last Play was refused (see Play).
    bool PlayRefused() const;

    // Whether samples of the sound started by Play remain to be handed to the audio output.
    bool Playing() const;

    // Checks a sound file's bytes as Open does (every RIFF chunk inside the file, then SDL's
    // decoding and a format the output can take) and throws the same MediaError. Without the
    // SDL library only the chunks are checked.
    static void CheckWav(const QByteArray& bytes);

private:
    struct Sound;
    struct Output;
    // The decoded sound, or null when there is no SDL library to decode it with.
    static std::unique_ptr<Sound> DecodeWav(const QByteArray& bytes);
    void StartAudio();
    void PrepareOutput(const Sound& next);

    std::unique_ptr<Sound> sound;
    std::unique_ptr<Output> output;
    bool audioStarted = false;      // this player holds a reference on SDL's audio subsystem
    bool audioUnavailable = false;  // no driver could be started; not retried until Close
    bool playRefused = false;
};

}  // namespace platform
