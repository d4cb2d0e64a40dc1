#pragma once
// Windows icon files: our own checks of the directory and of the chosen image's header, then
// Qt's ICO reader for the pixels.

#include "platform/pictures/graphic.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace platform {

// Decodes one image of a whole ICO file: the 32 x 32 one with the most colours if there is one
// (the size the system shows icons at), otherwise the first. Throws Error("Image icône
// incorrecte") when the file is not an icon or the image cannot be built (a side beyond 256,
// an unknown depth), and Error("Erreur de lecture du flux") when the data is shorter than the
// directory or the image's header announce. As for bitmaps, an indexed image comes with a
// colour entry for every index.
QImage DecodeIcon(const QByteArray& data);

}  // namespace platform
