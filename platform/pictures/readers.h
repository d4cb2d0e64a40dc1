#pragma once
// The readers of the picture formats this wing decodes when they are loaded, for the registry
// of formats (RegisterFileFormat, picture.h): each takes a whole file's bytes and hands on an
// ImageGraphic, safe to draw whatever the file said (an indexed image has a colour entry for
// every index). JPEG, decoded at its first draw, has its own reader in jpeg.h.

#include "platform/pictures/graphic.h"

#include <QByteArray>

#include <memory>

namespace platform {

// Windows bitmaps. Throws Error("Image bitmap incorrecte") when the bytes are not a bitmap that
// can be built or are larger than the wing takes, and Error("Erreur de lecture du flux") when
// they are shorter than the headers announce.
std::unique_ptr<Graphic> ReadBitmap(const QByteArray& data);

// Windows icons: the 32 x 32 image with the most colours, or else the first. Throws
// Error("Image icône incorrecte") when the bytes are not an icon or its image cannot be built,
// and Error("Erreur de lecture du flux") when they are shorter than the directory or the
// image's header announce.
std::unique_ptr<Graphic> ReadIcon(const QByteArray& data);

}  // namespace platform
