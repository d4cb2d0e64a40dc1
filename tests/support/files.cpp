/*
 * Builds test input in memory and writes it to disk. The WAV and BMP builders append their headers
 * field by field through Put16 and Put32, so the bytes come out little-endian on any host, while
 * JPEG data comes from libjpeg. Lengths and offsets are computed from the content, except where
 * WavShape overrides them.
 */
#include "files.h"

#include <QFile>

#include <gtest/gtest.h>

// jpeglib.h uses FILE and size_t without including their header.
#include <jpeglib.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    // A failed assertion returns from this function only; the calling test goes on unless it
    // checks for the failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << name.toStdString();
}

// Only exceptions derived from std::exception are turned into text; others pass through to the
// caller.
QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(no error)");
}

QByteArray Wav(const std::vector<std::int16_t>& samples, const WavShape& shape) {
    // Built apart from the RIFF tag because the size after that tag counts everything that follows
    // it: two plain mono samples give 4 + 24 + 12 = 40, in a file of 48 bytes.
    QByteArray body;
    body.append("WAVE");
    body.append("fmt ");
    Put32(body, shape.formatLength.value_or(16));
    Put16(body, 1);
    Put16(body, shape.channels);
    Put32(body, shape.frequency);
    // Bytes per second, at two bytes a sample: 22050 Hz mono gives 44100.
    Put32(body, shape.frequency * 2 * shape.channels);
    Put16(body, std::uint16_t(2 * shape.channels));
    Put16(body, 16);
    if (shape.oddChunkBeforeData) {
        body.append("LIST");
        // The announced length leaves out the padding byte: 5 here, though 6 bytes follow.
        Put32(body, 5);
        body.append("INFOx");
        body.append('\0');
    }
    body.append("data");
    Put32(body, shape.dataLength.value_or(std::uint32_t(samples.size() * 2)));
    for (std::int16_t sample : samples) Put16(body, std::uint16_t(sample));
    QByteArray file("RIFF");
    Put32(file, std::uint32_t(body.size()));
    return file + body;
}

std::vector<std::int16_t> Tone(double seconds, int rate) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
    // The phase moves 0.3 radians per sample, about 21 samples a cycle, so the pitch rises with
    // the rate.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.3));
    return samples;
}

QByteArray Bitmap(int width, int height, int bits, int compression, const std::vector<QRgb>& palette,
                  const QByteArray& pixels) {
    // Pixels start after both headers and four bytes per palette entry: 256 colours give 54 + 1024
    // = 1078.
    const qint64 offset = 14 + 40 + 4 * static_cast<qint64>(palette.size());
    QByteArray out("BM");
    Put32(out, offset + pixels.size());
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, pixels.size());
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, palette.size());
    Put32(out, 0);
    for (QRgb color : palette) {
        out.append(static_cast<char>(qBlue(color)));
        out.append(static_cast<char>(qGreen(color)));
        out.append(static_cast<char>(qRed(color)));
        out.append('\0');
    }
    return out + pixels;
}

QByteArray EncodeJpeg(const QImage& source, Scans scans) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // Starting from null makes libjpeg allocate the buffer with malloc and leave it to the caller,
    // hence the free after copying.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set already, and must come before the quality and scan settings, which
    // it would otherwise reset.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    std::vector<jpeg_scan_info> script;
    if (scans == Scans::Progressive) {
        jpeg_simple_progression(&cinfo);
    } else if (scans == Scans::OnePerCoefficient) {
        // The DC coefficients of all three components share one scan, but progressive AC scans may
        // hold only one component each, so the loop adds 3 * 63 scans to this one.
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < 64; ++k) script.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        }
        // libjpeg keeps this pointer rather than a copy, so script is declared outside the branch
        // to live until compression finishes.
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}
