#pragma once
// The header every Windows bitmap begins with, wherever it is kept: in a bitmap file, as an
// image of an icon, or in a metafile's records. One reader checks it for all three, with one
// set of limits: the 40-byte info header or its longer versions (108 and 124 bytes), or the
// old 12-byte core header, then the colour masks and the colour table that follow it.

#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <variant>

namespace platform {

// The largest bitmap accepted, in each direction. The game's frames are 255 x 319 and its
// glyphs 100 x 100; anything beyond this is a broken or hostile header.
inline constexpr int MaxBitmapSide = 4096;
// The largest bitmap accepted in pixels, whatever its shape: 2048 x 2048. Decoded it takes at
// most 16 MiB, and as much again while a draw converts it.
inline constexpr qint64 MaxBitmapPixels = 2048 * 2048;
// The most entries a colour table may have, whatever the depth; at 1, 4 and 8 bits a pixel it
// may not have more than its pixels can name either (2, 16 and 256).
inline constexpr qint64 MaxColorTableEntries = 256;

inline constexpr quint32 CoreHeaderSize = 12;  // the old OS/2 header: 16-bit sides, colours in 3 bytes
inline constexpr quint32 InfoHeaderSize = 40;
inline constexpr quint32 V4HeaderSize = 108;
inline constexpr quint32 V5HeaderSize = 124;

// How the pixels are stored: as they are, run-length encoded at 8 or 4 bits a pixel, or at 16
// or 32 bits a pixel through the colour masks. JPEG and PNG inside a bitmap are refused.
enum class BitmapCompression : quint32 { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Bytes in one row of uncompressed pixels: every row is padded to a multiple of four bytes.
constexpr qint64 BitmapRowBytes(qint64 width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

struct BitmapHeader {
    quint32 size = 0;  // of the header itself: one of the four above
    qint64 width = 0;
    qint64 height = 0;  // positive whichever way the rows run
    bool topDown = false;
    int bitCount = 0;
    BitmapCompression compression = BitmapCompression::None;
    std::array<quint32, 3> masks{};  // red, green, blue; with BitFields only
    qint64 colorTableAt = 0;         // from the header's start: behind the header and the masks
    qint64 colorEntries = 0;         // the colour table's length in entries
    int colorEntryBytes = 4;         // 4, or 3 behind a core header

    bool RunLength() const { return compression == BitmapCompression::Rle8 || compression == BitmapCompression::Rle4; }
    qint64 RowBytes() const { return BitmapRowBytes(width, bitCount); }
    qint64 Pixels() const { return width * height; }
    qint64 ColorTableEnd() const { return colorTableAt + colorEntries * colorEntryBytes; }
};

enum class BitmapFault {
    Invalid,    // the header describes a bitmap that cannot be built
    Truncated,  // the bytes stop inside the header
};

// Reads and checks the header at the start of bytes: a known header size, sides from 1 to
// MaxBitmapSide, one plane, 1, 4, 8, 16, 24 or 32 bits a pixel, a compression of those above
// at a depth it is defined for (run lengths only bottom-up), and no more colours than
// MaxColorTableEntries and the depth allow. The masks and the colour table are inside bytes
// once ColorTableEnd() is, which the caller checks, as it checks its pixels and the bound of
// MaxBitmapPixels, where its format puts them.
std::variant<BitmapHeader, BitmapFault> ReadBitmapHeader(QByteArrayView bytes);

// The same for a reader that refuses a picture by throwing: Error(invalidMessage) when the
// header cannot be built, Error("Erreur de lecture du flux") when the bytes stop inside it.
BitmapHeader ReadBitmapHeaderOrThrow(QByteArrayView bytes, const QString& invalidMessage);

// The colour table as RGB colours, header.colorEntries of them, from bytes that start at the
// header and reach ColorTableEnd().
QList<QRgb> ReadColorTable(QByteArrayView bytes, const BitmapHeader& header);

// Throws Error("Erreur de lecture du flux"): a picture's data stops before its headers say it
// does.
[[noreturn]] void ThrowReadError();

}  // namespace platform
