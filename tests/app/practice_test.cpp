// A "ciblé" player's practice in the game: the record's tries taken in at the next problem once
// they are read (never waited for), a new operation's tries read when the settings dialog
// changes it, and the machine's calendar with its summer time.

#include "app/practice.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using game::Milliseconds;
constexpr Milliseconds Day = 86'400'000;
// Noon UTC on a day of 2027.
constexpr Milliseconds Today = 20'820 * Day + 12 * 3'600'000;

game::Settings Targeted(std::int32_t operation) {
    game::Settings s;
    s.operation = operation;
    s.maxNumber = 10;
    s.practice = game::Practice::Targeted;
    return s;
}

// Yesterday's miss of `fact`, as the record gives it.
std::vector<game::PastTry> MissedYesterday(const game::Fact& fact) {
    return {{fact, {false, 4000, Today - Day}}};
}

class Practice : public ::testing::Test {
protected:
    // The tries the test gives once it wants, and the operations read after the first.
    std::promise<std::vector<game::PastTry>> first;
    std::promise<std::vector<game::PastTry>> later;
    std::vector<std::int32_t> read;
    app::PlayerPractice::ReadTries Reader() {
        return [this](std::int32_t operation) {
            read.push_back(operation);
            return later.get_future().share();
        };
    }
    static void WaitUpToDate(app::PlayerPractice& practice) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!practice.UpToDate() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_TRUE(practice.UpToDate());
    }
};

// The first problems come at once from what the run knows; once the record's tries are read,
// yesterday's miss comes next, before anything new.
TEST_F(Practice, TheRecordsTriesAreTakenInOnceRead) {
    const game::Fact missed{game::Multiplication, 7, 8};
    app::PlayerPractice practice(Targeted(game::Multiplication), first.get_future().share(), Reader(),
                                 game::DaysAtOffset(0), 1);
    EXPECT_FALSE(practice.UpToDate());
    const game::Problem before = practice.Next(Today);
    EXPECT_NE(before, (game::Problem{game::Multiplication, 7, 8})) << "7 x 8 is no easy new fact";
    practice.Judged(before, true, 1000, Today + 1000);

    first.set_value(MissedYesterday(missed));
    WaitUpToDate(practice);
    EXPECT_EQ(practice.Next(Today + 2000), (game::Problem{game::Multiplication, 7, 8}));
    EXPECT_TRUE(read.empty());
}

// Another operation from the settings dialog: the next problem is of it at once, and its tries
// are read from the record and taken in.
TEST_F(Practice, AnotherOperationReadsItsTries) {
    app::PlayerPractice practice(Targeted(game::Multiplication), first.get_future().share(), Reader(),
                                 game::DaysAtOffset(0), 1);
    first.set_value({});
    WaitUpToDate(practice);
    practice.Judged(practice.Next(Today), true, 1000, Today + 1000);

    game::Settings addition = Targeted(game::Addition);
    practice.SettingsApplied(addition);
    ASSERT_EQ(read, std::vector<std::int32_t>{game::Addition});
    EXPECT_EQ(practice.Next(Today + 2000).operation, game::Addition);
    EXPECT_FALSE(practice.UpToDate());
    later.set_value(MissedYesterday({game::Addition, 9, 8}));
    WaitUpToDate(practice);
    EXPECT_EQ(practice.Next(Today + 3000), (game::Problem{game::Addition, 9, 8}));

    // The same settings again change nothing, and read nothing.
    practice.SettingsApplied(addition);
    EXPECT_EQ(read.size(), 1u);
}

// The machine's local day follows its calendar's summer time: 00:30 in Paris is the next day
// both in winter (23:30 UTC) and in summer (22:30 UTC).
TEST(MachineLocalDay, FollowsSummerTime) {
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Paris");
    tzset();
    const game::LocalDay localDay = app::MachineLocalDay();
    struct Case {
        const char* utc;
        const char* local;
    };
    for (const Case& c : {Case{"2027-01-15T23:30:00Z", "2027-01-16"}, Case{"2027-07-01T22:30:00Z", "2027-07-02"},
                          Case{"2027-07-01T21:30:00Z", "2027-07-01"}, Case{"2027-03-28T00:59:00Z", "2027-03-28"},
                          Case{"2027-10-30T22:30:00Z", "2027-10-31"}}) {
        const Milliseconds at = QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate).toMSecsSinceEpoch();
        const QDate expected = QDate::fromString(QString::fromLatin1(c.local), Qt::ISODate);
        EXPECT_EQ(localDay(at), QDate(1970, 1, 1).daysTo(expected)) << c.utc;
    }
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

}  // namespace
