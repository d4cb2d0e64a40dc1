#include "picture.h"

#include "platform/core/files.h"
#include "twin.h"

#include <QImageReader>

namespace platform {

namespace {

std::vector<FileFormat>& Registry() {
    static std::vector<FileFormat> formats;
    return formats;
}

}  // namespace

void LimitQtImageAllocation() {
    QImageReader::setAllocationLimit(QtImageAllocationLimitMb);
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
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < componentStart) {
        return QString();
    }
    return name.mid(dot + 1);
}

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
    const QString ext = GraphicExtension(name);
    const FileFormat* format = FindFileFormat(ext);
    if (format == nullptr) {
        throw Error(QStringLiteral("Extension de fichier graphique inconnue (.%1)").arg(ext));
    }
    const GraphicReader reader = format->reader;
    // Built aside and swapped in only once complete, so any failure keeps the old picture.
    const QByteArray bytes = ReadWholeFile(name);
    std::unique_ptr<Graphic> loaded = reader(bytes);
    SetGraphic(WithTwin(std::move(loaded), name, bytes, reader));
}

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
