#pragma once
// The open-file dialog's listing, with the sizes and dates of its files written in the
// application's language: Qt's file model writes them in the system's, which follows LANG.
// Its header's pictures stay the same from one call to the next.

#include <QIdentityProxyModel>

namespace platform {

class FileListing : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

}  // namespace platform
