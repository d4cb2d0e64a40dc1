#pragma once
// Button glyphs read from files.

#include <QImage>
#include <QString>

namespace platform {

// The validate button's glyph: a bitmap read from a file, whatever its extension, shown with
// its bottom-left pixel's colour as transparent. On a screen that draws more than a pixel per
// point, the file's double-size twin is used when it belongs to it (twin.h). Throws Error as
// the bitmap reader does, or "Impossible d'ouvrir le fichier <name>" when the file cannot be
// read.
QImage LoadGlyphFile(const QString& name);

}  // namespace platform
