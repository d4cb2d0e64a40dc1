/*
 * Turns finished images, sound samples and drawings into files. BMP, JPEG, WAV and SVG content is
 * built whole in memory and goes to disk through SaveBytes, while Qt saves PNG directly; both ways
 * create the parent folder first. The BMP and JPEG writers also return the bytes they saved. A
 * folder that cannot be created or a file that cannot be written throws std::runtime_error with
 * its path.
 */
#include "files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgGenerator>

#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace datagen {

namespace {

// Lowest byte first, as BMP and WAV require, whatever the machine's own byte order; bits above the
// low 16 are dropped.
void PutU16(QByteArray& out, std::uint32_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void SaveBytes(const QByteArray& bytes, const QString& path) {
    MakeParentFolder(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

}  // namespace

void MakeParentFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("cannot create " + folder.toStdString());
    }
}

QByteArray WriteBmp(const QImage& image, const QString& path, std::uint32_t reserved) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    // BMP rows are padded to a multiple of 4 bytes: 255 pixels make 765 bytes, stored as 768.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * height;
    const std::uint32_t headerBytes = 14 + 40;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(headerBytes + pixelBytes));
    // BITMAPFILEHEADER
    out.append("BM", 2);
    PutU32(out, headerBytes + pixelBytes);
    PutU32(out, reserved);
    // The pixels start right after the two headers, at byte 54, since 24-bit colour has no
    // palette.
    PutU32(out, headerBytes);
    // BITMAPINFOHEADER; a positive height means the rows are stored bottom-up.
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, pixelBytes);
    PutU32(out, 3780);  // 96 dots per inch, in pixels per metre
    PutU32(out, 3780);
    PutU32(out, 0);
    PutU32(out, 0);

    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            // BMP wants blue, green, red; RGB888 holds red first.
            out.append(static_cast<char>(line[x * 3 + 2]));
            out.append(static_cast<char>(line[x * 3 + 1]));
            out.append(static_cast<char>(line[x * 3 + 0]));
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad) {
            out.append('\0');
        }
    }
    SaveBytes(out, path);
    return out;
}

QByteArray WriteJpeg(const QImage& image, const QString& path, int quality, const QByteArray& comment) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and may replace it as the output
    // grows, so buffer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets the quality tables, coding and density, so
    // those are set after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    info.density_unit = 1;  // dots per inch
    info.X_density = 96;
    info.Y_density = 96;

    jpeg_start_compress(&info, TRUE);
    if (!comment.isEmpty()) {
        // libjpeg accepts a marker only between jpeg_start_compress and the first row.
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.constData()),
                          static_cast<unsigned int>(comment.size()));
    }
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows although it only reads them.
        auto* row = const_cast<uchar*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    // QByteArray copies the bytes, so libjpeg's buffer can be freed next.
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    SaveBytes(bytes, path);
    return bytes;
}

void WriteWav(const std::vector<std::int16_t>& samples, int sampleRate, const QString& path) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    QByteArray out;
    out.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 count, so 1000
    // samples give 36 + 2000 = 2036.
    PutU32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, rate);
    // Bytes per second, at two bytes a sample; then come the bytes per sample and the bits per
    // sample.
    PutU32(out, rate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.append("data", 4);
    PutU32(out, dataBytes);
    for (std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    SaveBytes(out, path);
}

void WritePng(const QImage& image, const QString& path) {
    MakeParentFolder(path);
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

void WriteSvg(const std::function<void(QPainter&)>& paint, QSize size, const QString& title, const QString& description,
              const QString& path) {
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(title);
    generator.setDescription(description);
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paint(painter);
    // The generator writes its document out when painting ends, so the buffer must not be read
    // before this call.
    if (!painter.end()) {
        throw std::runtime_error("cannot draw " + path.toStdString());
    }
    SaveBytes(buffer.data(), path);
}

}  // namespace datagen
