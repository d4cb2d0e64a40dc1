#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer Silence(double seconds)
{
    return Buffer(static_cast<std::size_t>(std::lround(seconds * SampleRate)), 0.0);
}

double NoteFrequency(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A smooth rise from 0 to 1 over `length` seconds (raised cosine), so nothing clicks.
double Ramp(double t, double length)
{
    if (t <= 0) {
        return 0;
    }
    if (t >= length) {
        return 1;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

struct Partial {
    double ratio;      // of the fundamental
    double level;
    double decay;      // per second, exponential; 0 holds
};

// Adds one note: partials with their own decays, a short attack and a smooth release at the end.
void AddNote(Buffer& out, double start, double length, double frequency, double level,
             const std::vector<Partial>& partials, double attack, double release, double vibrato = 0)
{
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
            value += partial.level * std::exp(-partial.decay * t) * std::sin(phase);
        }
        out[first + i] += level * envelope * value;
    }
}

// Scales to a peak of -1 dBFS, fades the very ends, and rounds to 16 bits.
std::vector<std::int16_t> Finish(Buffer buffer)
{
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
    const double target = std::pow(10.0, -1.0 / 20.0) * 32767.0;
    const double scale = peak > 0 ? target / peak : 0.0;
    std::vector<std::int16_t> samples;
    samples.reserve(buffer.size());
    for (double v : buffer) {
        samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -32767.0, 32767.0))));
    }
    return samples;
}

const std::vector<Partial> Bell {
    {1.0, 1.0, 9.0}, {2.0, 0.45, 14.0}, {3.0, 0.18, 22.0}, {4.16, 0.10, 30.0},
};
const std::vector<Partial> Brass {
    {1.0, 1.0, 1.2}, {2.0, 0.55, 1.6}, {3.0, 0.35, 2.0}, {4.0, 0.18, 2.6}, {5.0, 0.08, 3.2},
};
const std::vector<Partial> Flute {
    {1.0, 1.0, 1.6}, {2.0, 0.22, 3.0}, {3.0, 0.06, 4.0},
};

}  // namespace

std::vector<std::int16_t> StepCue()
{
    Buffer out = Silence(0.30);
    AddNote(out, 0.000, 0.30, NoteFrequency(19), 0.7, Bell, 0.003, 0.03);   // E6
    AddNote(out, 0.075, 0.225, NoteFrequency(26), 0.9, Bell, 0.003, 0.03);  // B6
    return Finish(std::move(out));
}

std::vector<std::int16_t> WinCue()
{
    Buffer out = Silence(1.60);
    // C5 E5 G5, then the C major chord held under the top C.
    const int rising[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i) {
        AddNote(out, 0.13 * i, 0.15, NoteFrequency(rising[i]), 0.55, Brass, 0.012, 0.04);
    }
    for (int note : {3, 7, 10, 15}) {
        AddNote(out, 0.42, 1.18, NoteFrequency(note), note == 15 ? 0.5 : 0.32, Brass, 0.02, 0.45, 0.004);
    }
    // A sparkle of bells on the chord.
    AddNote(out, 0.42, 0.5, NoteFrequency(27), 0.25, Bell, 0.003, 0.1);
    AddNote(out, 0.50, 0.5, NoteFrequency(34), 0.18, Bell, 0.003, 0.1);
    return Finish(std::move(out));
}

std::vector<std::int16_t> WrongCue()
{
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
    return Finish(std::move(out));
}

std::vector<std::int16_t> LossCue()
{
    Buffer out = Silence(1.15);
    // G4 F#4 F4 ... E4, soft and a little slower at the end.
    const int notes[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) {
        AddNote(out, 0.22 * i, 0.24, NoteFrequency(notes[i]), 0.8, Flute, 0.02, 0.06);
    }
    AddNote(out, 0.66, 0.49, NoteFrequency(-5), 0.8, Flute, 0.02, 0.25, 0.006);
    return Finish(std::move(out));
}

}  // namespace datagen
