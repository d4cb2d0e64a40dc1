#pragma once
// The open-file dialog's listing, with the sizes and dates of its files written in the
// application's language: Qt's file model writes them in the system's, which follows LANG.

#include <QIdentityProxyModel>

namespace platform {

class FileListing : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace platform
