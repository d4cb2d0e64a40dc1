#include "filelisting.h"

#include <QFileSystemModel>
#include <QImage>
#include <QLocale>
#include <QPixmap>

namespace platform {

namespace {

// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

}  // namespace

QVariant FileListing::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
    const QModelIndex entry = mapToSource(index);
    // Folders have no size to show.
    if (index.column() == SizeColumn && !files->isDir(entry)) return QLocale().formattedDataSize(files->size(entry));
    if (index.column() == DateColumn) return QLocale().toString(files->lastModified(entry), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

QVariant FileListing::headerData(int section, Qt::Orientation orientation, int role) const {
    // The file model puts a blank picture before the name column's title, the width of the
    // files' icons, so that the title lines up with the names. It makes that picture afresh at
    // every call, and every new picture drawn in the header is filed anew in Qt's
    // application-wide picture cache: each repaint of the header would add one, until the
    // cache's limit. The same picture is given every time instead.
    if (role == Qt::DecorationRole && orientation == Qt::Horizontal) {
        const QVariant blank = QIdentityProxyModel::headerData(section, orientation, role);
        if (blank.typeId() != QMetaType::QImage) return blank;
        // Never deleted: a picture must not outlive the application's picture machinery.
        static const QPixmap* const indent = new QPixmap(QPixmap::fromImage(qvariant_cast<QImage>(blank)));
        return *indent;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

}  // namespace platform
