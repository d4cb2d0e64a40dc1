#pragma once
// The picture control: shows a Picture either at its own size from the top-left corner,
// clipped, or stretched to the control.

#include "platform/pictures/picture.h"

#include <QIcon>
#include <QWidget>

#include <span>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent, bool stretch = false);
    Picture& GetPicture() { return picture; }
    // Loads a file into the picture; on failure the previous picture stays.
    void LoadFromFile(const QString& name) { picture.LoadFromFile(name); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture;
    bool stretch;
    bool drawFailed = false;
};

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
// The window icon made of the same picture at every size.
QIcon LoadBuiltInIcon(std::span<const char* const> resources);

// The validate button's glyph: a bitmap read from a file, whatever its extension, shown with
// its bottom-left pixel's colour as transparent. On a screen that draws more than a pixel per
// point, the file's double-size twin is used when it belongs to it (platform/pictures/twin.h).
QImage LoadGlyphFile(const QString& name);

}  // namespace platform
