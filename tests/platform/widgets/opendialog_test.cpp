// The open-file dialog speaks French whatever the system's language: this test runs with
// LANG=C.UTF-8, under which Qt alone writes the listing's sizes, dates and kinds in English.

#include "platform/widgets/opendialog.h"
#include "platform/core/application.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

namespace {

// The texts of the dialog's detailed listing, by entry name: name -> {size, kind, date}.
using Listing = std::map<QString, QStringList>;

// Runs the dialog over folder and reads its listing once every entry is there, then cancels it.
Listing ListingOf(const QString& folder, int entries) {
    Listing listing;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible()) dialog = found;
        if (!dialog) return;
        const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        listing.clear();
        if (view) {
            const QAbstractItemModel* model = view->model();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row) {
                QStringList columns;
                for (int column = 1; column <= 3; ++column)
                    columns << model->index(row, column, root).data().toString();
                listing[model->index(row, 0, root).data().toString()] = columns;
            }
        }
        if (static_cast<int>(listing.size()) == entries || clock.elapsed() > 5000) dialog->reject();
    });
    poll.start(20);

    platform::OpenDialog dialog;
    dialog.FileName = folder + QStringLiteral("/none");
    dialog.Execute(nullptr);
    return listing;
}

TEST(OpenDialog, ListsSizesDatesAndKindsInFrench) {
    platform::Application application(QStringLiteral("vostrel"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("images")));
    QFile file(folder.filePath(QStringLiteral("dessin.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)), QFileDevice::FileModificationTime));
    file.close();

    const Listing listing = ListingOf(folder.path(), 2);

    ASSERT_EQ(listing.count(QStringLiteral("dessin.bin")), 1u);
    ASSERT_EQ(listing.count(QStringLiteral("images")), 1u);
    const QStringList& drawing = listing.at(QStringLiteral("dessin.bin"));
    EXPECT_EQ(drawing[0].toStdString(), "1,50 Kio");
    EXPECT_EQ(drawing[2].toStdString(), "05/03/2026 14:30");
    EXPECT_EQ(listing.at(QStringLiteral("images"))[1].toStdString(), "Dossier");
}

}  // namespace
