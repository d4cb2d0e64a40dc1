#pragma once
// Windows bitmap files: our own checks of the headers, for the exact messages and to bound
// what a file may make us allocate, then Qt's BMP reader for the pixels.

#include "platform/pictures/bitmapheader.h"
#include "platform/pictures/graphic.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace platform {

// Decodes a whole BMP file. Throws Error("Image bitmap incorrecte") without the "BM" signature
// or when the header describes a bitmap that cannot be built (unknown header size, depth or
// compression, a side of 0 or beyond MaxBitmapSide), and Error("Erreur de lecture du flux")
// when the data is shorter than its headers announce; a complete file of more than
// MaxBitmapPixels is refused as "Image bitmap incorrecte" too.
//
// The image is safe to draw whatever the file said: an indexed image has a colour entry for
// every index (those the file did not give are black), and the pixels a run-length stream
// leaves uncovered are colour 0.
QImage DecodeBitmap(const QByteArray& data);

}  // namespace platform
