#pragma once
// JPEG pictures, decoded with libjpeg: the header is read when the file is loaded, the pixels
// at the first draw.

#include "platform/pictures/graphic.h"

#include <QByteArray>

#include <memory>

namespace platform {

// Bounds on what a JPEG may announce before we decode it: each side, and the pixels in all
// (a 6000 x 4000 photograph fits). Beyond them the file fails as "Erreur JPEG #n" with
// libjpeg's "image too big" message number.
inline constexpr int MaxJpegSide = 8192;
inline constexpr qint64 MaxJpegPixels = 6000 * 4000;
// A picture is never drawn larger than the screen, so a larger one is decoded at a half, a
// quarter or an eighth of its size, the first that fits in this many pixels (16 MiB decoded):
// a 12-megapixel photograph comes out at 2000 x 1500.
inline constexpr qint64 MaxJpegDecodedPixels = 2048 * 2048;
// A progressive file is refused beyond this many scans: each scan walks the whole image, so a
// small file with many of them stalls the game (100 scans over the largest picture libjpeg's
// memory allows took most of a second). Encoders write about ten.
inline constexpr int MaxJpegScans = 40;

// Reads the JPEG header and keeps the file for the first draw. Throws Error("Erreur JPEG #n")
// with libjpeg's message number when the header is rejected. The returned graphic's Draw
// throws the same kind of error when the pixels cannot be decoded (a cut-off file, too many
// scans, a progressive file that needs more working memory than a picture may have), and keeps
// throwing it at later draws; once decoded, the pixels are kept.
std::unique_ptr<Graphic> ReadJpeg(const QByteArray& data);

// Registers "jpeg" then "jpg" ("Fichier image JPEG") with the picture registry. The program
// calls it once before creating any window; later calls do nothing.
void RegisterJpegFormats();

}  // namespace platform
