#include "files.h"

#include "graphic.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

QString NativeFileName(const QString& name) {
    QString native = name;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return native;
}

QByteArray ReadWholeFile(const QString& name, qint64 maxBytes) {
    const QString native = NativeFileName(name);
    QFile file(native);
    // A folder opens as a file on this system but reads as nothing: refuse it like a missing file.
    if (name.isEmpty() || QFileInfo(native).isDir() || !file.open(QIODevice::ReadOnly) ||
        file.size() > maxBytes) {
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(name));
    }
    return file.readAll();
}

}  // namespace platform
