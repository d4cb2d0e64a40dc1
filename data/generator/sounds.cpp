#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(std::lround(seconds * SampleRate)), 0.0);
}

double NoteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A smooth rise from 0 to 1 over `length` seconds (raised cosine), so nothing clicks.
double Ramp(double t, double length) {
    if (t <= 0) {
        return 0;
    }
    if (t >= length) {
        return 1;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

struct Partial {
    double ratio;  // of the fundamental
    double level;
    double decay;      // per second, exponential; 0 holds
    double phase = 0;  // radians at the start of the note
};

// Adds one note: partials with their own decays, a short attack and a smooth release at the end.
void AddNote(Buffer& out, double start, double length, double frequency, double level,
             const std::vector<Partial>& partials, double attack, double release, double vibrato = 0) {
    const auto first = static_cast<std::size_t>(std::lround(start * SampleRate));
    const auto count = static_cast<std::size_t>(std::lround(length * SampleRate));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double envelope = Ramp(t, attack) * Ramp(length - t, release);
        // A gentle vibrato that fades in, for held notes.
        const double wobble = vibrato * Ramp(t, 0.25) * std::sin(TwoPi * 5.5 * t);
        double value = 0;
        for (const Partial& partial : partials) {
            const double phase = TwoPi * frequency * partial.ratio * (t + wobble / (TwoPi * 5.5));
            value += partial.level * std::exp(-partial.decay * t) * std::sin(phase + partial.phase);
        }
        out[first + i] += level * envelope * value;
    }
}

// Fades the very ends, scales to a peak of `peakDb` dBFS, and rounds to 16 bits. The peaks set
// the cues' levels against each other: each cue's shape decides how loud it sounds at its peak.
std::vector<std::int16_t> Finish(Buffer buffer, double peakDb) {
    const std::size_t fade = static_cast<std::size_t>(0.004 * SampleRate);
    for (std::size_t i = 0; i < fade && i < buffer.size(); ++i) {
        const double gain = Ramp(static_cast<double>(i), static_cast<double>(fade));
        buffer[i] *= gain;
        buffer[buffer.size() - 1 - i] *= gain;
    }
    double peak = 0;
    for (double v : buffer) {
        peak = std::max(peak, std::abs(v));
    }
    const double target = std::pow(10.0, peakDb / 20.0) * 32767.0;
    const double scale = peak > 0 ? target / peak : 0.0;
    std::vector<std::int16_t> samples;
    samples.reserve(buffer.size());
    for (double v : buffer) {
        samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -32767.0, 32767.0))));
    }
    return samples;
}

// A soft chime: harmonic partials only, all below 5 kHz for the notes used here, so the chimes
// ring clearly without any shrillness.
const std::vector<Partial> Chime{
    {1.0, 1.0, 8.0},
    {2.0, 0.40, 13.0},
    {3.0, 0.12, 20.0},
};
// A warm horn. The partials start out of step with each other so that their crests do not pile
// up: the same sound, with a lower peak for its loudness.
const std::vector<Partial> Brass{
    {1.0, 1.0, 1.2, 0.0}, {2.0, 0.55, 1.6, 1.9}, {3.0, 0.35, 2.0, 4.4}, {4.0, 0.18, 2.6, 1.3}, {5.0, 0.08, 3.2, 3.5},
};
// The same horn holding its note.
const std::vector<Partial> HeldBrass{
    {1.0, 1.0, 0.5, 0.0}, {2.0, 0.55, 0.8, 1.9}, {3.0, 0.35, 1.1, 4.4}, {4.0, 0.18, 1.5, 1.3}, {5.0, 0.08, 2.0, 3.5},
};
// A high, nearly pure ping.
const std::vector<Partial> Glint{
    {1.0, 1.0, 7.0},
    {2.0, 0.15, 12.0},
};
const std::vector<Partial> Flute{
    {1.0, 1.0, 1.6},
    {2.0, 0.22, 3.0},
    {3.0, 0.06, 4.0},
};

}  // namespace

std::vector<std::int16_t> StepCue() {
    Buffer out = Silence(0.30);
    AddNote(out, 0.000, 0.30, NoteFrequency(15), 0.7, Chime, 0.003, 0.03);   // C6
    AddNote(out, 0.075, 0.225, NoteFrequency(22), 0.9, Chime, 0.003, 0.03);  // G6
    return Finish(std::move(out), -2.0);
}

std::vector<std::int16_t> WinCue() {
    Buffer out = Silence(1.60);
    // C5 E5 G5, then the C major chord held under the top C, its notes coming in one after the
    // other like a strummed chord.
    const int rising[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i) {
        AddNote(out, 0.13 * i, 0.15, NoteFrequency(rising[i]), 0.8, Brass, 0.012, 0.04);
    }
    const int chord[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.42 + 0.025 * i;
        AddNote(out, start, 1.60 - start, NoteFrequency(chord[i]), chord[i] == 15 ? 0.5 : 0.32, HeldBrass, 0.03, 0.45,
                0.004);
    }
    // Two glints on the chord, once it has settled.
    AddNote(out, 0.62, 0.5, NoteFrequency(27), 0.16, Glint, 0.003, 0.1);  // C7
    AddNote(out, 0.74, 0.5, NoteFrequency(34), 0.12, Glint, 0.003, 0.1);  // G7
    return Finish(std::move(out), -1.0);
}

std::vector<std::int16_t> WrongCue() {
    const double length = 0.40;
    Buffer out = Silence(length);
    // A round tone whose pitch springs down with a wobble, like a soft toy spring.
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double glide = 330.0 * std::pow(0.62, t / length);
        const double wobble = 1.0 + 0.07 * std::exp(-5.0 * t) * std::sin(TwoPi * 14.0 * t);
        phase += TwoPi * glide * wobble / SampleRate;
        const double envelope = Ramp(t, 0.006) * std::exp(-4.5 * t) * Ramp(length - t, 0.06);
        out[i] = envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase));
    }
    return Finish(std::move(out), -7.0);
}

std::vector<std::int16_t> LossCue() {
    Buffer out = Silence(1.15);
    // G4 F#4 F4 ... E4, soft and a little slower at the end.
    const int notes[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) {
        AddNote(out, 0.22 * i, 0.24, NoteFrequency(notes[i]), 0.8, Flute, 0.02, 0.06);
    }
    AddNote(out, 0.66, 0.49, NoteFrequency(-5), 0.8, Flute, 0.02, 0.25, 0.006);
    return Finish(std::move(out), -10.5);
}

}  // namespace datagen
