#include "filelisting.h"

#include <QFileSystemModel>
#include <QLocale>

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

}  // namespace platform
