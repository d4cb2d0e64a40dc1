#pragma once
// Writers for the file formats the game reads, kept byte-exact so that every build produces the
// same files: no time stamps, no tool names, fixed encoder settings.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace datagen {

// A Windows bitmap: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits per pixel, rows bottom-up and
// padded to four bytes, 96 dots per inch. Alpha is dropped (the image is expected opaque).
// `reserved` fills the file header's two reserved 16-bit fields, little-endian: 0 in an ordinary
// bitmap, the mark of the ordinary file in a double-size twin. Returns the bytes written.
QByteArray WriteBmp(const QImage& image, const QString& path, std::uint32_t reserved = 0);

// A baseline JFIF file at a fixed quality, with `comment` as a COM segment right after the
// JFIF header when it is not empty. Returns the bytes written.
QByteArray WriteJpeg(const QImage& image, const QString& path, int quality, const QByteArray& comment = {});

// A RIFF/WAVE file of 16-bit PCM samples, one channel.
void WriteWav(const std::vector<std::int16_t>& samples, int sampleRate, const QString& path);

// A PNG through Qt's writer, which stores no time stamp.
void WritePng(const QImage& image, const QString& path);

// A scalable picture through Qt's SVG generator: `paint` draws on a size.width() x size.height()
// area, which is also the picture's view box. The title and description are fixed texts and the
// generator writes no date, so the file is the same at every run.
void WriteSvg(const std::function<void(QPainter&)>& paint, QSize size, const QString& title, const QString& description,
              const QString& path);

// Creates the folder of a file if needed; throws on failure.
void MakeParentFolder(const QString& path);

}  // namespace datagen
