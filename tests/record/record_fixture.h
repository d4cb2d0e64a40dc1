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

#include <functional>
#include <memory>
#include <vector>

namespace record {
class Recorder;
class Store;
}  // namespace record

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
    // Starts the helper with those arguments, as StartHelper does.
    void StartHelperWith(QProcess& helper, const QStringList& arguments, bool unprivileged = false) const;

    QTemporaryDir dir;
    QString folder;  // dir/vostrel, not made
};

// A class's week, the same on a family's file and a school's server: Léa plays a game before
// the week and one in it, Tom nothing, Zoé misses four facts once each. `open` starts a
// player's recorder; everything is told once it returns.
void PlayClassWeek(const std::function<std::unique_ptr<record::Recorder>(const QString& name)>& open,
                   std::int64_t weekStart);
// The class's view of that week, as the record gives it.
void ExpectClassWeek(record::Store& store, std::int64_t weekStart);
