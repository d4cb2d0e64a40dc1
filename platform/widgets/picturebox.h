#pragma once
// The picture control: shows a Picture either at its own size from the top-left corner,
// clipped, or stretched to the control.

#include "platform/pictures/picture.h"

#include <QWidget>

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
    BuiltInGraphic(const QString& resource, QSize size);
    QSize Size() const override { return size; }
    void Draw(QPainter& painter, const QRect& target) const override;

private:
    QString resource;
    QSize size;
    mutable QImage image;
};

// A PNG built into the program, decoded by Qt's own PNG reader asked for by name, so that
// Qt does not load its image plug-ins to guess the format.
QImage LoadBuiltInImage(const QString& resource);

// The validate button's glyph: a bitmap read from a file, whatever its extension, shown with
// its bottom-left pixel's colour as transparent.
QImage LoadGlyphFile(const QString& name);

}  // namespace platform
