/*
 * Chooses a reader for a picture file by its extension and holds the resulting graphic for
 * drawing. Formats sit in one list shared by the whole process, which must be filled before the
 * first load. A load goes from extension to format, bytes, graphic and double-size twin, and ends
 * in SetGraphic, which announces the change.
 */
#include "picture.h"

#include "log.h"
#include "twin.h"

#include "platform/core/files.h"

#include <QImageReader>

namespace platform {

// Below warning level the category is off by default, so the load failures logged as info appear
// only when logging rules enable them.
Q_LOGGING_CATEGORY(LogPictures, "vostrel.pictures", QtWarningMsg)

namespace {

std::vector<FileFormat>& Registry() {
    static std::vector<FileFormat> formats;
    return formats;
}

}  // namespace

void LimitQtImageAllocation() {
    QImageReader::setAllocationLimit(QtImageAllocationLimitMb);
}

// Formats without a colour table, and null images, come back untouched. A 16-colour Indexed8 image
// gains 240 black entries; a table already long enough is kept as it is.
QImage CompleteColorTable(QImage image) {
    int entries = 0;
    switch (image.format()) {
    case QImage::Format_Indexed8:
        entries = 256;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        entries = 2;
        break;
    default:
        return image;
    }
    QList<QRgb> table = image.colorTable();
    if (table.size() < entries) {
        while (table.size() < entries) {
            table.append(qRgb(0, 0, 0));
        }
        image.setColorTable(table);
    }
    return image;
}

void RegisterFileFormat(const QString& ext, const QString& description, GraphicReader reader) {
    Registry().push_back({ext, description, reader});
}

std::vector<FileFormat> RegisteredFileFormats() {
    return Registry();
}

QString GraphicExtension(const QString& name) {
    qsizetype componentStart = 0;
    for (qsizetype i = name.size(); i > 0; --i) {
        const QChar c = name[i - 1];
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('/')) {
            componentStart = i;
            break;
        }
    }
    // The dot is sought in the whole name, then checked against the component: in "dir.old\photo"
    // it is at 3 but the component starts at 8, so the result is empty. With no dot, -1 fails the
    // same test.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < componentStart) {
        return QString();
    }
    return name.mid(dot + 1);
}

// The result points into the registry's vector, so a later registration may invalidate it.
const FileFormat* FindFileFormat(const QString& ext) {
    const std::vector<FileFormat>& formats = Registry();
    for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
        if (it->extension.compare(ext, Qt::CaseInsensitive) == 0) {
            return &*it;
        }
    }
    return nullptr;
}

Picture::Picture(QObject* parent) : QObject(parent) {}

Picture::~Picture() = default;

void Picture::LoadFromFile(const QString& name) {
    std::unique_ptr<Graphic> loaded;
    try {
        const QString ext = GraphicExtension(name);
        const FileFormat* format = FindFileFormat(ext);
        if (format == nullptr) {
            throw Error(QStringLiteral("Extension de fichier graphique inconnue (.%1)").arg(ext));
        }
        // Built aside and swapped in only once complete, so any failure keeps the old picture.
        const QByteArray bytes = ReadWholeFile(name);
        // The same bytes go to WithTwin, which checks the twin's mark against them.
        loaded = WithTwin(format->reader(bytes), name, bytes, format->reader);
    } catch (const std::exception& error) {
        qCInfo(LogPictures) << "cannot load" << name << "-" << error.what();
        throw;
    }
    SetGraphic(std::move(loaded));
}

// The old graphic is destroyed before changed() is emitted, so pointers from GetGraphic() must not
// be kept across this call.
void Picture::SetGraphic(std::unique_ptr<Graphic> newGraphic) {
    graphic = std::move(newGraphic);
    emit changed();
}

QSize Picture::Size() const {
    return graphic ? graphic->Size() : QSize(0, 0);
}

void Picture::Draw(QPainter& painter, const QRect& target) const {
    if (graphic) {
        graphic->Draw(painter, target);
    }
}

}  // namespace platform
