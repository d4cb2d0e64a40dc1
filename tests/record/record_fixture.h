#pragma once
// What the record's tests share: a data folder of their own, the record file in it, reading
// that file with a connection of the test's own, and the helper program that records in a
// process of its own.

#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Every row the query gives, each as its columns' texts.
std::vector<QStringList> Rows(const QString& file, const QString& sql);
// "ok" for a sound file.
QString IntegrityOf(const QString& file);

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString File() const;
    // Starts the helper: record_helper FILE PLAYER ANSWERS [EXTRA...], its log lines with their
    // category. Run by root, `unprivileged` runs it as nobody, whom file modes stop.
    void StartHelper(QProcess& helper, const QString& player, int answers, const QStringList& extra = {},
                     bool unprivileged = false) const;

    QTemporaryDir dir;
    QString folder;  // dir/vostrel, not made
};
