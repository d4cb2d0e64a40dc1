#pragma once
// A picture read from a file: a bitmap, a JPEG, an icon or a metafile. Each format reads its
// file whole when it is loaded and may defer decoding until the first draw.

#include <QByteArray>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// An error of the platform, carrying the exact French message the error box shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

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
