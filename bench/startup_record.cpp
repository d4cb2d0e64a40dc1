// A record for the start-up benchmark: two players with the same settings (multiplication up to
// 10) and the same number of answers, a year of games, one "au hasard" ("hasard") and one
// "ciblé" ("cible").
//
//   startup_record FILE ANSWERS

#include "record/store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: startup_record FILE ANSWERS\n", stderr);
        return 2;
    }
    const int answers = std::atoi(argv[2]);
    record::Store store(QString::fromLocal8Bit(argv[1]), 5000);
    QSqlDatabase database = store.Database();
    // Groups the inserts for both players into one transaction, so they are not committed one by
    // one; they become lasting at the commit after the loops.
    database.transaction();
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    for (const game::Practice practice : {game::Practice::Random, game::Practice::Targeted}) {
        // Restarting the generator from the same seed for each player gives both the same
        // questions, outcomes and delays; the two records differ in name and practice.
        std::mt19937 random(7);
        game::Settings settings;
        settings.operation = game::Multiplication;
        settings.maxNumber = 10;
        settings.practice = practice;
        const char* name = practice == game::Practice::Targeted ? "cible" : "hasard";
        const std::int64_t player = store.FindOrAddPlayer(QString::fromLatin1(name), settings, now).id;
        // Integer division, at least 1: 3650 answers make 10 a day, while 1000 make 2 a day and so
        // 500 games. Zero answers add the players but no game.
        const int perDay = std::max(1, answers / 365);
        for (int written = 0, day = 365; written < answers; --day) {
            // Games run from 365 days ago towards today. Once day falls below 1, the remaining
            // games all start one day ago, which keeps them out of the future.
            game::Milliseconds at = now - game::Milliseconds(std::max(day, 1)) * 86'400'000;
            const std::int64_t gameId = store.AddGame(player, settings, at);
            for (int i = 0; i < perDay && written < answers; ++i, ++written) {
                const std::int32_t a = std::int32_t(random() % 10);
                const std::int32_t b = std::int32_t(random() % 10);
                const bool right = random() % 10 < 8;
                // Each answer comes 3 to just under 8 seconds after the previous one, so times
                // rise strictly within a game.
                at += 3000 + game::Milliseconds(random() % 5000);
                store.AddAnswer(gameId, {game::Multiplication, a, b}, right ? "7" : "8",
                                right ? game::Outcome::Right : game::Outcome::Wrong,
                                game::Milliseconds(800 + random() % 6000), at);
            }
            store.EndGame(gameId, game::Ending::Won, at + 1000);
        }
    }
    database.commit();
    return 0;
}
