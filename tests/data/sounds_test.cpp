// The cues the build makes: their format and length as the game plays them, and their loudness
// against each other, measured by a loudness meter of our own that is itself checked first.

#include "data_files.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace {

TEST(Sounds, AreMonoPcmCuesOfTheirLengthWithoutClicks) {
    struct Case {
        const char* name;
        double shortest;
        double longest;
    };
    const Case cases[] = {
        {"cais.wav", 0.2, 0.45},
        {"bag.wav", 1.0, 2.0},
        {"nucl.wav", 0.3, 0.55},
        {"vais.wav", 0.8, 1.4},
    };
    for (const Case& sound : cases) {
        SCOPED_TRACE(sound.name);
        const QByteArray bytes = ReadAll(Bitmap(QString::fromLatin1(sound.name)));
        ASSERT_GE(bytes.size(), 44);
        EXPECT_EQ(bytes.mid(0, 4), QByteArray("RIFF"));
        EXPECT_EQ(U32(bytes, 4), static_cast<std::uint32_t>(bytes.size() - 8));
        EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(U32(bytes, 16), 16u);
        EXPECT_EQ(U16(bytes, 20), 1u);  // PCM
        EXPECT_EQ(U16(bytes, 22), 1u);  // mono
        const std::uint32_t rate = U32(bytes, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(U32(bytes, 28), rate * 2);
        EXPECT_EQ(U16(bytes, 32), 2u);
        EXPECT_EQ(U16(bytes, 34), 16u);
        EXPECT_EQ(bytes.mid(36, 4), QByteArray("data"));
        const std::uint32_t dataBytes = U32(bytes, 40);
        ASSERT_EQ(dataBytes, static_cast<std::uint32_t>(bytes.size() - 44));

        const double seconds = dataBytes / 2.0 / rate;
        EXPECT_GE(seconds, sound.shortest);
        EXPECT_LE(seconds, sound.longest);

        const qsizetype count = dataBytes / 2;
        const auto sample = [&](qsizetype i) { return std::abs(static_cast<std::int16_t>(U16(bytes, 44 + 2 * i))); };
        EXPECT_LT(sample(0), 100) << "starts from silence";
        EXPECT_LT(sample(count - 1), 100) << "ends in silence";
    }
}

// The samples of one of our cues (16-bit mono PCM, checked above), from -1 to 1.
std::vector<double> CueSamples(const char* name) {
    const QByteArray bytes = ReadAll(Bitmap(QString::fromLatin1(name)));
    std::vector<double> samples;
    for (qsizetype at = 44; at + 1 < bytes.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(U16(bytes, at)) / 32768.0);
    }
    return samples;
}

// One second-order section, direct form I.
void Biquad(std::vector<double>& x, const double (&b)[3], const double (&a)[3]) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
        const double y = (b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2) / a[0];
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

// Integrated loudness of a mono signal in LUFS, as ITU-R BS.1770-4 measures it: K-weighting (a
// high shelf of about +4 dB above 2 kHz, then a high pass near 38 Hz), mean square over 400 ms
// blocks overlapping by 75 %, blocks under -70 LUFS dropped (absolute gate), then blocks more
// than 10 LU under the loudness of those left dropped (relative gate). Both filters are the
// standard's analog prototypes brought to `rate` by the bilinear transform; at 48 kHz they give
// the coefficients printed in the standard. A cue shorter than one block is measured as it
// plays, followed by silence. Minus infinity when every block is under the absolute gate.
double IntegratedLoudness(std::vector<double> x, int rate) {
    const double pi = std::acos(-1.0);
    {
        const double f0 = 1681.974450955533;
        const double gain = 3.999843853973347;  // dB
        const double q = 0.7071752369554196;
        const double k = std::tan(pi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        const double b[3] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0};
        const double a[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        Biquad(x, b, a);
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        const double b[3] = {1.0, -2.0, 1.0};
        const double a[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        Biquad(x, b, a);
    }

    const auto block = static_cast<std::size_t>(std::lround(0.4 * rate));
    const auto step = static_cast<std::size_t>(std::lround(0.1 * rate));
    x.resize(std::max(x.size(), block), 0.0);
    std::vector<double> powers;
    for (std::size_t start = 0; start + block <= x.size(); start += step) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) {
            sum += x[i] * x[i];
        }
        powers.push_back(sum / static_cast<double>(block));
    }
    const auto loudness = [](double power) { return -0.691 + 10.0 * std::log10(power); };
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double power : powers) {
            if (loudness(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) {
        return -std::numeric_limits<double>::infinity();
    }
    return loudness(gatedMean(loudness(ungated) - 10.0));
}

// The share of a signal's energy above `frequency`, from its spectrum (Parseval).
double EnergyAbove(const std::vector<double>& x, int rate, double frequency) {
    std::size_t n = 1;
    while (n < x.size()) {
        n *= 2;
    }
    std::vector<std::complex<double>> bins(x.begin(), x.end());
    bins.resize(n);
    // An iterative radix-2 FFT: bit-reversed order, then butterflies.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j |= bit;
        if (i < j) {
            std::swap(bins[i], bins[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length *= 2) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * std::acos(-1.0) / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = bins[i + k];
                const std::complex<double> v = bins[i + k + length / 2] * w;
                bins[i + k] = u + v;
                bins[i + k + length / 2] = u - v;
                w *= turn;
            }
        }
    }
    double total = 0;
    double high = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double hertz = static_cast<double>(std::min(k, n - k)) * rate / static_cast<double>(n);
        const double energy = std::norm(bins[k]);
        total += energy;
        high += hertz > frequency ? energy : 0.0;
    }
    return high / total;
}

// A sine of `hertz` with its peak at `peakDb` dBFS, for `seconds`, at 44.1 kHz.
std::vector<double> Tone(double hertz, double peakDb, double seconds) {
    const double amplitude = std::pow(10.0, peakDb / 20.0);
    std::vector<double> x(static_cast<std::size_t>(std::lround(seconds * 44100)));
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = amplitude * std::sin(2.0 * std::acos(-1.0) * hertz * static_cast<double>(i) / 44100.0);
    }
    return x;
}

std::vector<double> Joined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

TEST(Sounds, LoudnessMeterReadsKnownSignals) {
    struct Case {
        const char* what;
        std::vector<double> signal;
        double lufs;
    };
    const Case cases[] = {
        // The standard's own reference: a full-scale 997 Hz sine reads -3.01 LUFS.
        {"997 Hz at 0 dBFS", Tone(997, 0, 5), -3.01},
        // So a sine peaking at -20 dBFS reads 20 LU lower.
        {"1 kHz at -20 dBFS", Tone(1000, -20, 5), -23.0},
        // The weighting: the response of the filter printed in the standard is -5.57 dB at 40 Hz
        // and +4.04 dB at 10 kHz, against +0.69 dB at 997 Hz.
        {"40 Hz at 0 dBFS", Tone(40, 0, 5), -9.27},
        {"10 kHz at 0 dBFS", Tone(10000, 0, 5), 0.34},
        // The relative gate, as in EBU Tech 3341's third case (which is stereo, reading -23):
        // the quiet ends fall more than 10 LU under the rest and do not count.
        {"-36, -23, -36 dBFS", Joined({Tone(1000, -36, 10), Tone(1000, -23, 60), Tone(1000, -36, 10)}), -26.0},
        // The absolute gate: nothing over -70 LUFS, no loudness at all.
        {"1 kHz at -70 dBFS", Tone(1000, -70, 2), -std::numeric_limits<double>::infinity()},
    };
    for (const Case& signal : cases) {
        SCOPED_TRACE(signal.what);
        const double measured = IntegratedLoudness(signal.signal, 44100);
        if (std::isinf(signal.lufs)) {
            EXPECT_EQ(measured, signal.lufs);
        } else {
            EXPECT_NEAR(measured, signal.lufs, 0.05);
        }
    }
}

TEST(Sounds, RightAndWinCuesAreTheLoudestAndNoneIsHarsh) {
    // Little energy high up: a 220 Hz square buzz puts 1.8 % of its energy above 5 kHz.
    constexpr double MostEnergyAbove5kHz = 0.005;
    std::vector<double> buzz = Tone(220, 0, 0.4);
    for (double& v : buzz) {
        v = v >= 0 ? 0.5 : -0.5;
    }
    EXPECT_GT(EnergyAbove(buzz, 44100, 5000), MostEnergyAbove5kHz) << "the bound tells a buzz";

    struct Cue {
        const char* name;
        double lufs = 0;
    };
    Cue step{"cais.wav"}, win{"bag.wav"}, wrong{"nucl.wav"}, loss{"vais.wav"};
    for (Cue* cue : {&step, &win, &wrong, &loss}) {
        SCOPED_TRACE(cue->name);
        const std::vector<double> samples = CueSamples(cue->name);
        ASSERT_FALSE(samples.empty());
        cue->lufs = IntegratedLoudness(samples, 44100);
        double peak = 0;
        for (double v : samples) {
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LE(20.0 * std::log10(peak), -1.0) << "headroom, and so no clipping";
        EXPECT_LT(EnergyAbove(samples, 44100, 5000), MostEnergyAbove5kHz);
        EXPECT_GT(cue->lufs, -20.0) << "gentle, yet heard";
    }
    // A child who gets it right hears at least as much as one who gets it wrong.
    for (const Cue* quiet : {&wrong, &loss}) {
        SCOPED_TRACE(quiet->name);
        EXPECT_GE(step.lufs, quiet->lufs);
        EXPECT_GE(win.lufs, quiet->lufs);
        EXPECT_LE(quiet->lufs, win.lufs - 3.0) << "gentle next to the win";
    }
}

}  // namespace
