// How long "Espace parents" takes to show a record of a year of daily play for three children
// (100,000 answers by default): from the window's making to its first complete drawing, the
// record opened and every figure of the first player read; then choosing another player and
// another operation; and a player's figures alone, as the record reads them (the facts with
// their states, 30 days, the totals). With "classe", a school year of a class instead (30 pupils, 200 days, 40
// answers a day each: 240,000 answers), and the view of every pupil. Runs on whatever
// platform Qt is given (offscreen by default).
//
// With "serveur" and a connection string, the same view of a class already on a school's
// server (bench/run-class-view makes one).
//
// With a FILE, the record is made there and kept (for bench/startup's timing of the whole
// program against a bare window: XDG_DATA_HOME set to FILE's folder's parent).
//
//     parents_view [ANSWERS [RUNS [FILE]]]
//     parents_view classe [RUNS]
//     parents_view serveur CONNECTION [RUNS]

#include "parents/window.h"
#include "record/config.h"
#include "record/figures.h"
#include "record/store.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QListWidget>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A year of games, one or two a day, for each of three players, each with its own operation.
void Seed(const QString& file, int answers) {
    record::Store store(file, 5000);
    QSqlDatabase database = store.Database();
    database.transaction();
    std::mt19937 random(7);
    const QString names[] = {QStringLiteral("Léa"), QStringLiteral("Tom"), QStringLiteral("Zoé « Zaza »")};
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    const int perPlayer = answers / 3;
    for (int p = 0; p < 3; ++p) {
        game::Settings settings;
        settings.operation = p;
        settings.maxNumber = 10;
        const std::int64_t player = store.FindOrAddPlayer(names[p], settings, now).id;
        const int perDay = std::max(1, perPlayer / 365);
        for (int written = 0, day = 365; written < perPlayer; --day) {
            game::Milliseconds at = now - game::Milliseconds(std::max(day, 0)) * 86'400'000;
            const std::int64_t gameId = store.AddGame(player, settings, at);
            for (int i = 0; i < perDay && written < perPlayer; ++i, ++written) {
                const std::int32_t a = std::int32_t(random() % 11);
                const std::int32_t b = std::int32_t(random() % 11);
                const bool right = random() % 10 < 8;
                at += 3000 + game::Milliseconds(random() % 5000);
                store.AddAnswer(gameId, {p, a, b}, right ? "7" : "8",
                                right ? game::Outcome::Right : game::Outcome::Wrong,
                                game::Milliseconds(800 + random() % 6000), at);
            }
            store.EndGame(gameId, random() % 2 ? game::Ending::Won : game::Ending::LostOnErrors, at + 1000);
        }
    }
    database.commit();
}

// A school year: each pupil plays on 200 days, 40 answers a day, multiplications.
void SeedClass(const QString& file) {
    record::Store store(file, 5000);
    QSqlDatabase database = store.Database();
    database.transaction();
    std::mt19937 random(11);
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    game::Settings settings;
    settings.operation = game::Multiplication;
    settings.maxNumber = 11;
    for (int pupil = 0; pupil < 30; ++pupil) {
        const std::int64_t player = store.FindOrAddPlayer(QStringLiteral("Élève %1").arg(pupil + 1), settings, now).id;
        for (int day = 200; day > 0; --day) {
            game::Milliseconds at = now - game::Milliseconds(day) * 86'400'000;
            const std::int64_t gameId = store.AddGame(player, settings, at);
            for (int i = 0; i < 40; ++i) {
                const bool right = random() % 10 < 8;
                at += 4000;
                store.AddAnswer(gameId,
                                {game::Multiplication, std::int32_t(random() % 11), std::int32_t(random() % 11)},
                                right ? "7" : "8", right ? game::Outcome::Right : game::Outcome::Wrong, 2500, at);
            }
            store.EndGame(gameId, game::Ending::Won, at + 1000);
        }
    }
    database.commit();
}

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s min %7.1f ms   median %7.1f ms   max %7.1f ms\n", what, ms.front(), ms[ms.size() / 2],
                ms.back());
}

// The window shown with its first pupil, then every pupil read again and shown.
int ClassView(QTemporaryDir& dir, const QString& file, const std::optional<record::ServerAddress>& server, int runs) {
    std::vector<double> shown;
    std::vector<double> pupils;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        parents::ParentsWindow window(file, QStringLiteral("/bin/false"), dir.filePath(QStringLiteral("apps")), server);
        window.show();
        QApplication::processEvents();
        window.grab();
        shown.push_back(Ms(Clock::now() - start));
        auto* tabs = window.findChild<QTabWidget*>();
        const auto again = Clock::now();
        window.Refresh();
        tabs->setCurrentIndex(2);
        window.grab();
        pupils.push_back(Ms(Clock::now() - again));
    }
    Report("window shown, first pupil's figures", shown);
    Report("every pupil read and shown", pupils);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "serveur") == 0) {
        const auto server = record::ParseConnectionString(QString::fromUtf8(argv[2]));
        if (!std::holds_alternative<record::ServerAddress>(server)) {
            std::fprintf(stderr, "parents_view: %s\n", qUtf8Printable(std::get<QString>(server)));
            return 2;
        }
        QTemporaryDir dir;
        return ClassView(dir, QString(), std::get<record::ServerAddress>(server), argc > 3 ? std::atoi(argv[3]) : 5);
    }
    const bool wholeClass = argc > 1 && std::strcmp(argv[1], "classe") == 0;
    const int answers = wholeClass ? 240'000 : argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

    QTemporaryDir dir;
    const QString file = !wholeClass && argc > 3 ? QString::fromLocal8Bit(argv[3])
                                                 : record::RecordFile(dir.filePath(QStringLiteral("vostrel")));
    const auto seedStart = Clock::now();
    wholeClass ? SeedClass(file) : Seed(file, answers);
    std::printf("%d answers recorded in %.0f ms\n", answers, Ms(Clock::now() - seedStart));

    if (wholeClass) return ClassView(dir, file, std::nullopt, runs);

    std::vector<double> shown;
    std::vector<double> otherPlayer;
    std::vector<double> otherOperation;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        parents::ParentsWindow window(file, QStringLiteral("/bin/false"), dir.filePath(QStringLiteral("apps")));
        window.show();
        QApplication::processEvents();
        window.grab();
        shown.push_back(Ms(Clock::now() - start));

        QListWidget* players = nullptr;
        for (QListWidget* list : window.findChildren<QListWidget*>())
            if (list->accessibleName() == QLatin1String("Joueurs")) players = list;
        const auto choose = Clock::now();
        players->setCurrentRow(1 + run % 2);
        window.grab();
        otherPlayer.push_back(Ms(Clock::now() - choose));

        auto* operation = window.findChild<QComboBox*>();
        const auto change = Clock::now();
        operation->setCurrentIndex((operation->currentIndex() + 1) % 3);
        window.grab();
        otherOperation.push_back(Ms(Clock::now() - change));
    }
    std::vector<double> figures;
    std::vector<double> opened;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        record::OpenRecord(file, QDateTime::currentMSecsSinceEpoch());
        opened.push_back(Ms(Clock::now() - start));
    }
    {
        record::Store store(file, 5000, record::Store::Access::ReadOnly);
        record::Figures read(store);
        const std::vector<record::Player> players = read.Players();
        const QDate today = QDate::currentDate();
        for (int run = 0; run < runs; ++run) {
            const record::Player& player = players[std::size_t(run) % players.size()];
            const auto start = Clock::now();
            const record::Overview overview =
                read.OverviewOf(player.id, player.settings.operation, today.addDays(-29), today, 3000);
            figures.push_back(Ms(Clock::now() - start));
            if (overview.facts.empty()) std::fprintf(stderr, "parents_view: no facts read\n");
        }
    }
    Report("window shown, first player's figures", shown);
    Report("another player chosen", otherPlayer);
    Report("another operation chosen", otherOperation);
    Report("the record opened and checked", opened);
    Report("a player's figures read", figures);
    return 0;
}
