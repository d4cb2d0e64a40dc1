#pragma once
// Reduces a picture to a small palette, for the pictures that must keep the old colour depths
// (the 16-colour icon, the 256-colour built-in picture).

#include <QImage>
#include <QList>
#include <QRgb>

namespace datagen {

// An indexed copy of image with at most `colours` entries, chosen by median cut and refined by
// a few rounds of nearest-colour averaging. With keepTransparency, pixels less than half opaque
// share one fully transparent entry (counted among the colours). Deterministic.
QImage ReduceColours(const QImage& image, int colours, bool keepTransparency);

// An indexed copy of image in the colours of `table`, each pixel taking the nearest. With
// keepTransparency, entry 0 is the transparent one and takes the pixels less than half opaque.
// Gives a picture drawn at another size the very colours of its ordinary one.
QImage MapToColours(const QImage& image, const QList<QRgb>& table, bool keepTransparency);

}  // namespace datagen
