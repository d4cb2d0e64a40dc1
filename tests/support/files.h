#pragma once
// Bytes a test makes: little-endian fields, files, sounds and pictures of our own, and the
// message an action fails with.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include "printing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Appends a little-endian 16- or 32-bit field: the low bits of value, whatever its type.
template <typename Integer>
void Put16(QByteArray& out, Integer value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out.append(char(bits & 0xff));
    out.append(char(bits >> 8));
}
template <typename Integer>
void Put32(QByteArray& out, Integer value) {
    const auto bits = static_cast<std::uint32_t>(value);
    Put16(out, bits & 0xffff);
    Put16(out, bits >> 16);
}

// Writes a file whole, replacing it; a failure fails the test.
void WriteFile(const QString& name, const QByteArray& bytes);

// The message of the exception action throws, or "(no error)".
QString MessageOf(const std::function<void()>& action);

// How a WAV file is laid out, when a test wants it other than plain.
struct WavShape {
    std::uint32_t frequency = 22050;
    std::uint16_t channels = 1;
    std::optional<std::uint32_t> dataLength;  // what the data chunk announces, if not the truth
    std::optional<std::uint32_t> formatLength;
    bool oddChunkBeforeData = false;  // a LIST chunk of odd size, padded, as editors write them
};

// A 16-bit PCM WAV holding exactly the given samples.
QByteArray Wav(const std::vector<std::int16_t>& samples, const WavShape& shape = {});
// A soft tone of the given length at the given rate.
std::vector<std::int16_t> Tone(double seconds, int rate);

// A bottom-up BMP with a 40-byte header (compression as given: 0 none, 1 RLE8, 2 RLE4), its
// palette, then the pixel bytes exactly as given.
QByteArray Bitmap(int width, int height, int bits, int compression, const std::vector<QRgb>& palette,
                  const QByteArray& pixels);

enum class Scans { Baseline, Progressive, OnePerCoefficient };
// A JPEG of the image, with libjpeg: baseline, libjpeg's usual progressive script (about ten
// scans), or one scan per coefficient and component (190 scans).
QByteArray EncodeJpeg(const QImage& source, Scans scans = Scans::Baseline);
