#pragma once
// Reduces a picture to a small palette, for the pictures that must keep the old colour depths
// (the 16-colour icon, the 256-colour built-in picture).

#include <QImage>

namespace datagen {

// An indexed copy of image with at most `colours` entries, chosen by median cut and refined by
// a few rounds of nearest-colour averaging. With keepTransparency, pixels less than half opaque
// share one fully transparent entry (counted among the colours). Deterministic.
QImage ReduceColours(const QImage& image, int colours, bool keepTransparency);

}  // namespace datagen
