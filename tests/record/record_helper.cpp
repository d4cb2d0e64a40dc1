// A game's record in a process of its own, for the tests that kill it, run two at once, or
// limit the size of its files:
//
//     record_helper FILE PLAYER ANSWERS [--file-size-limit BYTES --lifted-after N]
//     record_helper --read FILE
//
// Plays one game of ANSWERS answers for PLAYER: answer i is to i % 10 + i % 7, typed right,
// except every fifth, typed wrong. Prints "settings read" or "settings none" once the
// record's settings are known, then "judged i" as each answer is told and "written i" once the
// writer has written it. With a file size limit, the record's files may not grow past BYTES
// until answer N has been written or given up (the record itself meets the limit: nothing here
// ignores its signal). With --read, reads the record as an export does and prints "answers N",
// or its failure on standard error with exit status 2.

#include "record/figures.h"
#include "record/recorder.h"
#include "record/store.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void SetFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::perror("setrlimit");
}

}  // namespace

int Read(const QString& file) {
    try {
        record::Store store(file, record::BusyTimeoutMs, record::Store::Access::ReadOnly);
        int answers = 0;
        record::Figures(store).ForEachAnswer(std::nullopt, [&](const record::ExportedAnswer&) { ++answers; });
        std::printf("answers %d\n", answers);
        return 0;
    } catch (const record::StoreError& error) {
        std::fprintf(stderr, "unreadable: %s\n", error.what());
        return 2;
    }
}

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return Read(QString::fromLocal8Bit(argv[2]));
    if (argc != 4 && argc != 8) {
        std::fputs("usage: record_helper FILE PLAYER ANSWERS [--file-size-limit BYTES --lifted-after N]\n", stderr);
        return 2;
    }
    const int answers = std::atoi(argv[3]);
    const bool limited = argc == 8;
    const long long limitBytes = limited ? std::atoll(argv[5]) : 0;
    const int liftedAfter = limited ? std::atoi(argv[7]) : 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    record::Recorder recorder(QString::fromLocal8Bit(argv[1]), QString::fromUtf8(argv[2]));
    const auto settings = recorder.PlayerSettings(std::chrono::seconds(10));
    std::printf("settings %s\n", settings ? "read" : "none");
    if (limited) SetFileSizeLimit(static_cast<rlim_t>(limitBytes));

    recorder.GameStarted(settings.value_or(game::Settings{}), game::SystemEventClock());
    for (int i = 1; i <= answers; ++i) {
        const game::Problem problem{game::Addition, i % 10, i % 7};
        const bool right = i % 5 != 0;
        const std::string typed = std::to_string(problem.first + problem.second + (right ? 0 : 1));
        recorder.AnswerJudged(problem, typed, right ? game::Outcome::Right : game::Outcome::Wrong, i,
                              game::SystemEventClock());
        std::printf("judged %d\n", i);
        recorder.Flush();
        if (limited && i == liftedAfter) SetFileSizeLimit(RLIM_INFINITY);
        std::printf("written %d\n", i);
    }
    recorder.GameEnded(game::Ending::Won, game::SystemEventClock());
    return 0;
}
