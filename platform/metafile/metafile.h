#pragma once
// Windows metafiles: the placeable and the standard WMF, and the enhanced EMF, drawn by a small
// record player of our own on QPainter.

#include "platform/pictures/graphic.h"

#include <QByteArray>

#include <memory>

namespace platform {

namespace metafile {
// A metafile picture's own size never exceeds this on either side.
inline constexpr int MaxPictureSide = 16384;
}  // namespace metafile

// Reads a placeable or standard WMF, or an EMF; throws Error("MetaFichier incorrect")
// when the header or the record sizes are inconsistent, or when the header's frame is larger
// than MaxPictureSide on a side.
//
// The whole record structure is checked here, so drawing never fails: records the player does
// not know, or whose contents are out of range, are skipped when the picture is drawn. Size()
// comes from the header: a placeable WMF's bounding box at its units per inch, a standard WMF's
// first window extent, an EMF's frame (in hundredths of a millimetre), each at 96 dots per inch.
std::unique_ptr<Graphic> ReadMetafile(const QByteArray& data);

}  // namespace platform
