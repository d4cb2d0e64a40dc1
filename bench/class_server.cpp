// A class writing to a school's server at once: WRITERS class machines, each a process of its
// own, each sending one answer every INTERVAL milliseconds for SECONDS, as a class machine's
// sender sends it (its own connection through libpq, one transaction of the server's per
// answer, through the functions the machines' role is given, the game first; the pupils are on
// the class's list). Prints the slowest write of each machine and of the class, the
// class's median and 99th percentile, and how many writes took 50 ms or more (the goal: none).
//
//     class_server CONNINFO [WRITERS [SECONDS [INTERVAL_MS]]]     (30 machines, 600 s, 2000 ms)
//
// CONNINFO is a libpq connection string as vostrel.conf gives it (the password in ~/.pgpass or
// $PGPASSFILE); bench/run-class-server starts a server of its own and runs this against it.

#include "record/config.h"
#include "record/names.h"
#include "record/server_link.h"
#include "record/store.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double GoalMs = 50;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

QString Number(std::int64_t n) {
    return QString::number(n);
}

// One machine: prints each write's time in milliseconds, one a line.
int Writer(const record::ServerAddress& server, const QString& name, int seconds, int intervalMs, int delayMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    try {
        record::ServerLink link(server, record::ServerLink::Clock::now() + std::chrono::seconds(30));
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words);
        const QString secret =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
        const QString host = QStringLiteral("banc");
        QString game;
        link.InTransaction("starting", [&] {
            game = link.Exec(
                           "SELECT vostrel_start_game($1, $2, $3, 0, 10, 0, 0, 0, 0, 3, 10, 1, 0, 3000, 0, $4, $5,"
                           " $6)",
                           {name, record::NameKey(name), Number(game::SystemEventClock()), host,
                            record::Origin::Here().uid, secret},
                           "adding a game")
                       .front()
                       .front();
        });
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        auto next = Clock::now();
        for (int i = 1; Clock::now() < end; ++i) {
            const auto start = Clock::now();
            link.InTransaction("sending to the server", [&] {
                link.Exec("SELECT vostrel_add_answer($1, $2, $3, 0, $4, $5, $6, 'right', 1500, $7, $8)",
                          {game, secret, Number(game::SystemEventClock()), Number(i % 10), Number(i % 7),
                           Number(i % 10 + i % 7), host, record::Origin::Here().uid},
                          "adding an answer");
            });
            std::printf("%.3f\n", Ms(Clock::now() - start));
            std::fflush(stdout);
            next += std::chrono::milliseconds(intervalMs);
            std::this_thread::sleep_until(next);
        }
        return 0;
    } catch (const record::StoreError& error) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(name), error.what());
        return 1;
    }
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 7 && arguments[1] == QLatin1String("--writer")) {
        const auto server = record::ParseConnectionString(arguments[2]);
        if (!std::holds_alternative<record::ServerAddress>(server)) return 2;
        return Writer(std::get<record::ServerAddress>(server), arguments[3], arguments[4].toInt(), arguments[5].toInt(),
                      arguments[6].toInt());
    }
    if (arguments.size() < 2 || arguments.size() > 5) {
        std::fputs("usage: class_server CONNINFO [WRITERS [SECONDS [INTERVAL_MS]]]\n", stderr);
        return 2;
    }
    const QString conninfo = arguments[1];
    const int writers = arguments.size() > 2 ? arguments[2].toInt() : 30;
    const int seconds = arguments.size() > 3 ? arguments[3].toInt() : 600;
    const int intervalMs = arguments.size() > 4 ? arguments[4].toInt() : 2000;

    // The machines start spread over one interval, as a class does.
    std::mt19937 random(12345);
    std::vector<std::unique_ptr<QProcess>> machines;
    for (int i = 0; i < writers; ++i) {
        auto machine = std::make_unique<QProcess>();
        machine->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        machine->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--writer"), conninfo, QStringLiteral("Élève %1").arg(i + 1), QString::number(seconds),
             QString::number(intervalMs), QString::number(std::uniform_int_distribution<int>(0, intervalMs)(random))});
        machines.push_back(std::move(machine));
    }
    std::printf("%d machines, one answer every %d ms each, for %d s\n", writers, intervalMs, seconds);
    std::vector<double> all;
    bool failed = false;
    for (int i = 0; i < writers; ++i) {
        QProcess& machine = *machines[std::size_t(i)];
        machine.waitForFinished(-1);
        failed = failed || machine.exitCode() != 0;
        std::vector<double> times;
        for (const QByteArray& line : machine.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) times.push_back(line.toDouble());
        const double slowest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        std::printf("  machine %2d: %zu writes, slowest %.1f ms\n", i + 1, times.size(), slowest);
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms >= GoalMs; });
    std::printf("class: %zu writes, median %.2f ms, 99th percentile %.2f ms, slowest %.1f ms; %td at %.0f ms or more\n",
                all.size(), Percentile(all, 0.5), Percentile(all, 0.99), all.empty() ? 0 : all.back(), over, GoalMs);
    std::printf("goal (slowest write under %.0f ms): %s\n", GoalMs, !failed && over == 0 ? "met" : "NOT met");
    return failed ? 1 : 0;
}
