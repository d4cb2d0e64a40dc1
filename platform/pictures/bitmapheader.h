#pragma once
// The header every Windows bitmap begins with: the 40-byte info header or its longer versions,
// or the old 12-byte core header. What the bitmap files' reader checks in it.

#include <QtGlobal>

namespace platform {

// The largest bitmap accepted, in each direction. The game's frames are 255 x 319 and its
// glyphs 100 x 100; anything beyond this is a broken or hostile header.
inline constexpr int MaxBitmapSide = 4096;
// The largest bitmap accepted in pixels, whatever its shape: 2048 x 2048. Decoded it takes at
// most 16 MiB, and as much again while a draw converts it.
inline constexpr qint64 MaxBitmapPixels = 2048 * 2048;

inline constexpr quint32 CoreHeaderSize = 12;  // the old OS/2 header, 16-bit sides
inline constexpr quint32 InfoHeaderSize = 40;
inline constexpr quint32 V4HeaderSize = 108;
inline constexpr quint32 V5HeaderSize = 124;

inline constexpr quint32 CompressionNone = 0;
inline constexpr quint32 CompressionRle8 = 1;
inline constexpr quint32 CompressionRle4 = 2;
inline constexpr quint32 CompressionBitFields = 3;

// The header fields that decide whether the bitmap can be built and how much data it needs.
struct BitmapHeader {
    quint32 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0;  // positive whichever way the rows run
    bool topDown = false;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = CompressionNone;
    quint32 colorsUsed = 0;
};

bool CanBeBuilt(const BitmapHeader& header);

// Throws Error("Erreur de lecture du flux").
[[noreturn]] void ThrowReadError();

}  // namespace platform
