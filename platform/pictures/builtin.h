#pragma once
// The pictures built into the program (Qt resources, PNG), and their double-size twins on
// screens that draw more than a pixel per point.

#include "platform/pictures/graphic.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <span>

namespace platform {

// A picture built into the program, decoded only when it is first drawn: the built-in
// pictures are mostly replaced from files before anyone sees them.
class BuiltInGraphic : public Graphic {
public:
    // size: the picture's own size, known to the program, so nothing is read until it is drawn.
    // twin: the same picture at twice the size, drawn instead on a screen that draws more than
    // a pixel per point.
    BuiltInGraphic(const QString& resource, QSize size, const QString& twin = {});
    QSize Size() const override { return size; }
    void Draw(QPainter& painter, const QRect& target) const override;

private:
    QString resource;
    QSize size;
    QString twin;
    mutable QImage image;
};

// A PNG built into the program, decoded by Qt's own PNG reader asked for by name, so that
// Qt does not load its image plug-ins to guess the format.
QImage LoadBuiltInImage(const QString& resource);
// The same, or its twin at twice the size with a device pixel ratio of 2 on a screen that
// draws more than a pixel per point, so that it shows at the ordinary picture's size.
QImage LoadBuiltInImage(const QString& resource, const QString& twin);
// The window icon made of the same picture at every size; each size is decoded when it is
// asked for, and not kept.
QIcon LoadBuiltInIcon(std::span<const char* const> resources);

}  // namespace platform
