#pragma once
// A picture read from a file: a bitmap, a JPEG, an icon or a metafile. Each format reads its
// file whole when it is loaded and may defer decoding until the first draw.

#include "platform/core/error.h"

#include <QPainter>
#include <QRect>
#include <QSize>

namespace platform {

class Graphic {
public:
    virtual ~Graphic() = default;
    // The picture's own size in pixels.
    virtual QSize Size() const = 0;
    // Draws the picture into target, stretched to it. May throw Error (a JPEG is decoded at
    // its first draw, and "Erreur JPEG #n" can arise there).
    virtual void Draw(QPainter& painter, const QRect& target) const = 0;
};

}  // namespace platform
