#include "mediaplayer.h"

#include "log.h"
#include "platform/core/bytes.h"
#include "platform/core/files.h"
#include "sdl_library.h"

#include <QCoreApplication>

namespace platform {

Q_LOGGING_CATEGORY(LogSound, "vostrel.sound", QtWarningMsg)

namespace {

// Cues are a second or two of sound (a few hundred kilobytes); a file beyond this is refused
// before it is read, which also bounds what SDL makes of it: a copy of the samples, and at most
// four times this once ADPCM is decoded (16 MiB).
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// Formats SDL's mixer converts reliably; anything outside is an odd file, not a cue.
constexpr int MaxChannels = 8;
constexpr int MinFrequency = 1000;
constexpr int MaxFrequency = 384000;

enum class Failure { FileNotFound, FileUnreadable, FileTooLarge, NotPlayable, Unknown };

QString FailureText(Failure failure) {
    switch (failure) {
    case Failure::FileNotFound:
        return QStringLiteral(
            "Le fichier spécifié est introuvable. Vérifiez que le chemin et le "
            "nom de fichier sont corrects.");
    case Failure::FileUnreadable:
        return QStringLiteral(
            "Impossible de lire le fichier spécifié. Vérifiez qu'il s'agit bien "
            "d'un fichier et que vous avez le droit de le lire.");
    case Failure::FileTooLarge:
        return QStringLiteral(
            "Le fichier spécifié est trop volumineux pour être lu par le "
            "périphérique audio.");
    case Failure::NotPlayable:
        return QStringLiteral(
            "Le fichier spécifié ne peut pas être lu par le périphérique audio. "
            "Il est peut-être endommagé ou dans un format non pris en charge.");
    case Failure::Unknown:
        break;
    }
    return QStringLiteral("Code d'erreur inconnu");
}

[[noreturn]] void Fail(Failure failure) {
    throw MediaError(FailureText(failure));
}

QByteArray ReadSoundFile(const QString& name) {
    FileBytes file = ReadFileBytes(name, MaxFileBytes);
    switch (file.status) {
    case FileStatus::Read:
        break;
    case FileStatus::Missing:
        Fail(Failure::FileNotFound);
    case FileStatus::NotAFile:
    case FileStatus::Unreadable:
        Fail(Failure::FileUnreadable);
    case FileStatus::TooLarge:
        Fail(Failure::FileTooLarge);
    }
    return std::move(file.bytes);
}

bool HasTag(const QByteArray& bytes, qint64 at, const char* tag) {
    return LittleEndian(bytes).Bytes(at, 4) == QByteArrayView(tag, 4);
}

// SDL allocates whatever size a chunk declares before it finds out the file is shorter, so a
// few bytes announcing gigabytes would cost gigabytes. Walk the RIFF chunks first and accept
// only a file whose every chunk lies within it, with the format chunk before the samples.
bool HasHonestChunks(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    if (size < 12 || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
        return false;
    }
    const qint64 riffEnd = 8 + qint64(LittleEndian(bytes).U32(4));
    if (riffEnd > size) {
        return false;
    }
    bool format = false;
    bool data = false;
    qint64 at = 12;
    while (at + 8 <= riffEnd) {
        const qint64 length = qint64(LittleEndian(bytes).U32(at + 4));
        const qint64 end = at + 8 + length;
        if (end > riffEnd) {
            return false;
        }
        if (HasTag(bytes, at, "fmt ")) {
            // SDL uses the first format chunk and refuses one that follows the samples.
            if (data || (!format && length < 16)) {
                return false;
            }
            format = true;
        } else if (HasTag(bytes, at, "data")) {
            data = true;
        }
        at = end + (length & 1);  // chunks are padded to an even size
    }
    return format && data;
}

bool IsPlayableFormat(const SDL_AudioSpec& audioFormat) {
    return audioFormat.channels >= 1 && audioFormat.channels <= MaxChannels && audioFormat.freq >= MinFrequency &&
           audioFormat.freq <= MaxFrequency;
}

// About 40 ms of sound per buffer: short enough for a cue to start at once, long enough that
// the device wakes the system rarely while it sits idle between cues.
Uint16 BufferFrames(int frequency) {
    Uint16 frames = 256;
    while (frames < 4096 && frames < frequency / 25) {
        frames = Uint16(frames * 2);
    }
    return frames;
}

}  // namespace

// One opened sound, as SDL decoded it.
struct MediaPlayer::Sound {
    SDL_AudioSpec audioFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (samples != nullptr) {
            Sdl()->SDL_FreeWAV(samples);
        }
    }
};

// The audio device. It stays open from cue to cue while they share a format: closing an SDL
// device blocks until its thread has drained a few buffers (a tenth of a second or more), which
// would stall the game at every answer. Emptying its queue cuts a sound just as well.
struct MediaPlayer::Output {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec audioFormat{};

    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (device != 0) {
            Sdl()->SDL_CloseAudioDevice(device);
        }
    }

    // Silence at once: what is queued is dropped and the device plays nothing until the next
    // Play.
    void Stop() {
        if (device != 0) {
            Sdl()->SDL_PauseAudioDevice(device, 1);
            Sdl()->SDL_ClearQueuedAudio(device);
        }
    }

    bool Fits(const SDL_AudioSpec& sound) const {
        return device != 0 && Sdl()->SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED &&
               audioFormat.freq == sound.freq && audioFormat.format == sound.format &&
               audioFormat.channels == sound.channels;
    }
};

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() {
    Close();
}

void MediaPlayer::Open() {
    if (output) {
        output->Stop();
    }
    sound.reset();

    std::unique_ptr<Sound> loaded;
    try {
        loaded = DecodeWav(ReadSoundFile(FileName));
    } catch (const MediaError& error) {
        qCInfo(LogSound) << "the cue" << FileName << "failed:" << error.what();
        throw;
    }
    if (!loaded) {
        // Without the SDL library there is no sound output: the file has been checked, and
        // the play is refused.
        qCInfo(LogSound) << "no SDL library: the cue" << FileName << "is silent";
        return;
    }
    StartAudio();
    PrepareOutput(*loaded);
    sound = std::move(loaded);
}

std::unique_ptr<MediaPlayer::Sound> MediaPlayer::DecodeWav(const QByteArray& bytes) {
    if (bytes.size() > MaxFileBytes) {
        Fail(Failure::FileTooLarge);
    }
    if (!HasHonestChunks(bytes)) {
        Fail(Failure::NotPlayable);
    }
    if (!Sdl()) {
        return nullptr;
    }
    auto loaded = std::make_unique<Sound>();
    SDL_RWops* stream = Sdl()->SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (stream == nullptr) {
        Fail(Failure::Unknown);
    }
    if (Sdl()->SDL_LoadWAV_RW(stream, 1, &loaded->audioFormat, &loaded->samples, &loaded->length) == nullptr) {
        loaded->samples = nullptr;
        Fail(Failure::NotPlayable);
    }
    if (!IsPlayableFormat(loaded->audioFormat)) {
        Fail(Failure::NotPlayable);
    }
    return loaded;
}

void MediaPlayer::CheckWav(const QByteArray& bytes) {
    DecodeWav(bytes);
}

// The audio system starts with the first cue, so a game that never sounds never opens it.
void MediaPlayer::StartAudio() {
    if (audioStarted || audioUnavailable) {
        return;
    }
    // The game owns Ctrl+C and SIGTERM, not SDL.
    Sdl()->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QString application = QCoreApplication::applicationName();
    if (!application.isEmpty()) {
        Sdl()->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, application.toUtf8().constData());
    }
    QuietAlsa();
    audioStarted = Sdl()->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    audioUnavailable = !audioStarted;
    if (audioUnavailable) qCInfo(LogSound) << "no audio output:" << Sdl()->SDL_GetError();
}

void MediaPlayer::PrepareOutput(const Sound& next) {
    if (!audioStarted || (output && output->Fits(next.audioFormat))) {
        return;
    }
    output.reset();
    // The device takes the sound's own format and SDL converts to what the hardware wants, so
    // the samples are queued as they are. A device that was unplugged is opened anew.
    SDL_AudioSpec wanted = next.audioFormat;
    wanted.samples = BufferFrames(wanted.freq);
    wanted.callback = nullptr;
    wanted.userdata = nullptr;
    auto opened = std::make_unique<Output>();
    opened->device = Sdl()->SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // A refusal leaves no device: the sound stays open and its play is silent.
    if (opened->device == 0) qCInfo(LogSound) << "no audio device:" << Sdl()->SDL_GetError();
    if (opened->device != 0) {
        opened->audioFormat = wanted;
        output = std::move(opened);
    }
}

void MediaPlayer::Play() {
    playRefused = true;
    if (!sound || !output) {
        return;
    }
    // A second Play of the same sound starts it again rather than queueing it behind itself.
    output->Stop();
    if (Sdl()->SDL_QueueAudio(output->device, sound->samples, sound->length) != 0) {
        return;
    }
    Sdl()->SDL_PauseAudioDevice(output->device, 0);
    playRefused = false;
}

void MediaPlayer::Close() noexcept {
    output.reset();
    sound.reset();
    if (!Sdl() || (!audioStarted && !audioUnavailable)) {
        return;
    }
    if (audioStarted) {
        Sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audioStarted = false;
    audioUnavailable = false;
    // When nothing else of SDL is in use, also release what it keeps besides its subsystems
    // (hints, error texts), so nothing of it is left for the process's exit.
    if (Sdl()->SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        Sdl()->SDL_Quit();
    }
}

bool MediaPlayer::PlayRefused() const {
    return playRefused;
}

bool MediaPlayer::Playing() const {
    return sound && output && Sdl()->SDL_GetQueuedAudioSize(output->device) > 0;
}

}  // namespace platform
