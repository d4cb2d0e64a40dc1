#pragma once
// Device-independent bitmaps as metafile records carry them: a header, an optional colour
// table and the pixel bits, decoded into a QImage. Only the metafile player uses this.

#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace platform::metafile {

// What a paletted bitmap's colour table holds: RGB entries, or indices into the logical
// palette of the device (which the player does not keep; a default palette stands in).
enum class DibColors { Rgb, PaletteIndices };

struct Dib {
    QImage image;          // top row first; run-length encoded bitmaps leave skipped pixels transparent
    bool bottomUp = true;  // stored bottom row first, so a source y counts from the bottom
};

// info holds the header, the colour masks and the colour table; bits the pixels. Returns
// nothing for a header the bitmap header's reader refuses (platform/pictures/bitmapheader.h), a
// bitmap of more than MaxBitmapPixels, or info shorter than its colour table. An uncompressed bitmap whose
// bits are shorter than its rows is refused too, so the pixels allocated never exceed what the
// file pays for (except for run-length encoding, bounded by MaxBitmapPixels).
std::optional<Dib> DecodeDib(QByteArrayView info, QByteArrayView bits, DibColors colors);

// A packed bitmap, as WMF records hold it: the info directly followed by the bits.
std::optional<Dib> DecodePackedDib(QByteArrayView packed, DibColors colors);

}  // namespace platform::metafile
