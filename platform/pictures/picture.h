#pragma once
// Picture loading: the registry of picture formats, chosen by file extension, and the picture
// a control shows.

#include "platform/pictures/graphic.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Builds a graphic from a whole file's bytes; throws Error with the format's own message when
// the bytes are not a picture of that format.
using GraphicReader = std::unique_ptr<Graphic> (*)(const QByteArray& data);

struct FileFormat {
    QString extension;    // without the dot, as registered
    QString description;  // e.g. "Bitmaps"
    GraphicReader reader;
};

// Adds a format at the end of the registry. A later registration of the same extension hides
// the earlier one, since look-ups go from the last registered to the first.
void RegisterFileFormat(const QString& ext, const QString& description, GraphicReader reader);

// Every registered format, first registered first. The registry knows no format by itself:
// the program registers those it reads at start-up, before any window.
std::vector<FileFormat> RegisteredFileFormats();

// The extension by which a picture file's format is chosen: the text after the last "." of
// the name's last component (what follows the last "\", ":" or "/"), without the dot; empty
// when that component has no dot.
QString GraphicExtension(const QString& name);

// The format registered for ext, ignoring case, searched from the last registered; null when
// none is.
const FileFormat* FindFileFormat(const QString& ext);

// Caps what Qt's image readers may allocate for one image (in megabytes), as a second bound
// behind each format's own header checks (the largest bitmap is 16 MiB decoded). Every decoder
// that hands data to Qt calls it first.
inline constexpr int QtImageAllocationLimitMb = 32;
void LimitQtImageAllocation();

// Gives an indexed image a colour entry for every index its depth can hold (256, or 2 at one
// bit a pixel), the missing ones opaque black. QPainter looks pixels up in the colour table
// without a bound, and Qt's readers keep whatever table a file gave, however short.
QImage CompleteColorTable(QImage image);

// A picture held as a decoded image, drawn stretched to the target. Bitmaps and icons are
// these; forms may also make their built-in pictures with it.
class ImageGraphic : public Graphic {
public:
    explicit ImageGraphic(QImage image) : image(std::move(image)) {}
    QSize Size() const override { return image.size(); }
    void Draw(QPainter& painter, const QRect& target) const override { painter.drawImage(target, image); }
    const QImage& Image() const { return image; }

private:
    QImage image;
};

// What a picture control shows. Starts empty; each successful load replaces the graphic and
// emits changed(), a failed one leaves everything as it was.
class Picture : public QObject {
    Q_OBJECT
public:
    explicit Picture(QObject* parent = nullptr);
    ~Picture() override;

    // Loads a picture file, its format chosen by GraphicExtension(name) among the registered
    // ones. Throws Error: "Extension de fichier graphique inconnue (.<ext>)" with the extension
    // as written when no format matches (the file is then not opened); "Impossible d'ouvrir le
    // fichier <name>" with the name as given when it cannot be read; otherwise the format's
    // own message. The file is read afresh at every call; nothing is cached. On a screen that
    // draws more than a pixel per point the file's double-size twin is read too and drawn in
    // its place when it belongs to it (twin.h).
    void LoadFromFile(const QString& name);

    // Replaces the graphic (null empties the picture) and emits changed().
    void SetGraphic(std::unique_ptr<Graphic> graphic);

    bool IsEmpty() const { return !graphic; }
    // The graphic's own size; an empty picture is 0 x 0.
    QSize Size() const;
    // Draws the graphic stretched to target; nothing when empty. May throw Error (a JPEG is
    // decoded at its first draw).
    void Draw(QPainter& painter, const QRect& target) const;
    const Graphic* GetGraphic() const { return graphic.get(); }

signals:
    void changed();

private:
    std::unique_ptr<Graphic> graphic;
};

}  // namespace platform
