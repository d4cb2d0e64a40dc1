// The memory a player's record takes in the game's process over many answers, and once a long
// record is opened again: the recorder writes answers (ten a game) to a real SQLite file, and the
// process's resident heap is printed every few thousand answers.
//
//     record_memory [ANSWERS [FOLDER]]
//
// FOLDER holds the record file (a temporary folder unless given). Run it twice on the same
// folder to see what opening a long record costs: the first line of the second run.

#include "game/events.h"
#include "record/recorder.h"
#include "record/store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A line of /proc/self/status in kB, e.g. "RssAnon".
long StatusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(std::string(name) + ":", 0) == 0) return std::atol(line.c_str() + line.find(':') + 1);
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int answers = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const QString file = record::RecordFile(folder);

    record::Recorder recorder(file, QStringLiteral("Banc d'essai"));
    recorder.PlayerSettings(std::chrono::seconds(10));
    recorder.Flush();
    std::printf("%8s %10s %10s %12s\n", "answers", "RssAnon", "VmRSS", "file (kB)");
    const game::Settings settings;
    for (int i = 0; i <= answers; ++i) {
        if (i % 2000 == 0) {
            recorder.Flush();
            std::printf("%8d %7ld kB %7ld kB %12lld\n", i, StatusKb("RssAnon"), StatusKb("VmRSS"),
                        static_cast<long long>((QFile(file).size() + QFile(file + "-wal").size()) / 1024));
        }
        if (i % 10 == 0) recorder.GameStarted(settings, 1000 + i);
        recorder.AnswerJudged(game::Problem{game::Addition, i % 10, i % 7}, std::to_string(i % 17),
                              game::Outcome::Right, 900, 1000 + i);
        if (i % 10 == 9) recorder.GameEnded(game::Ending::Won, 1000 + i);
    }
    return 0;
}
