#pragma once
// Windows metafiles (.wmf, .emf).

#include "graphic.h"

#include <QByteArray>

#include <memory>

namespace platform {

// The metafile format's reader for the picture registry, for both "wmf" and "emf". Throws
// Error("MetaFichier incorrect") when the data is not a metafile.
std::unique_ptr<Graphic> ReadMetafile(const QByteArray& data);

}  // namespace platform
