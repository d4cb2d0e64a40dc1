// The longest pause a judged answer causes on the game's thread in a player's game: the rules
// judging it and telling the record, which queues it for its writer. Measured while the writer
// commits every answer to a real SQLite file (synchronous=FULL), answers given back to back
// (the worst case: the queue is never empty) and at a quick child's pace, and without a record
// for comparison. Also: how long the first game waits for the player's settings.
//
//     answer_pause [FOLDER [ANSWERS]]
//
// FOLDER holds the record file (a temporary folder unless given: give one on the disk the
// game's data folder is on to measure that disk).

#include "game/events.h"
#include "game/rules.h"
#include "record/recorder.h"
#include "record/store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The main window's operations, doing nothing but keep the boxes' texts.
class BareWindow : public game::MainWindow {
public:
    std::map<game::Box, std::string> text;
    void SetText(game::Box box, const std::string& value) override { text[box] = value; }
    std::string Text(game::Box box) override { return text[box]; }
    void SetSign(const std::string&) override {}
    void ShowBanner(bool) override {}
    void LoadPicture(const std::string&) override {}
    void LoadGlyph(const std::string&) override {}
    void FocusAnswer() override {}
    void PlayCue(game::Cue) override {}
    void ShowReward() override {}
    void ShowPlayAgain() override {}
    bool ShowResult(const std::string&, const std::string&) override { return true; }
};

struct Pauses {
    double medianUs, p99Us, maxUs;
};

// Judges `answers` answers, one every `pace`, and returns the time each judgement took.
Pauses Judge(BareWindow& window, int answers, std::chrono::milliseconds pace) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(answers));
    for (int i = 0; i < answers; ++i) {
        const std::int32_t a = game::ParseInteger(window.text[game::Box::Edit1]);
        const std::int32_t b = game::ParseInteger(window.text[game::Box::edit2]);
        window.text[game::Box::edit3] = std::to_string(a + b + (i % 4 == 0 ? 1 : 0));
        const auto start = Clock::now();
        game::JudgeAnswer(window);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (pace.count() > 0) std::this_thread::sleep_for(pace);
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

void StartPlaying(BareWindow& window) {
    game::ResetProcessState();
    game::FormCreate(window);
    // A game that never ends: every answer is judged the same way.
    game::OperationsToWin = 1 << 30;
    game::MaxErrors = 1 << 30;
    game::MaxNumber = 10;
    game::StartGame(window);
}

void Print(const char* what, int answers, const Pauses& p) {
    std::printf("%-44s %6d answers   median %7.1f us   p99 %7.1f us   longest %7.1f us\n", what, answers, p.medianUs,
                p.p99Us, p.maxUs);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const int answers = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int paced = std::max(1, answers / 10);

    BareWindow window;
    StartPlaying(window);
    Print("no record, back to back", answers, Judge(window, answers, {}));

    const auto writeStart = Clock::now();
    {
        record::Recorder recorder(record::RecordFile(folder), QStringLiteral("Banc d'essai"));
        recorder.PlayerSettings(std::chrono::seconds(10));
        std::printf("the player's settings were read %.1f ms after the record was opened\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - writeStart).count());
        game::Events = &recorder;
        StartPlaying(window);
        Print("record, back to back", answers, Judge(window, answers, {}));
        Print("record, one answer every 20 ms", paced, Judge(window, paced, std::chrono::milliseconds(20)));
        game::Events = nullptr;
        recorder.Flush();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - writeStart).count();
    std::printf("the writer committed %d answers in %.2f s (%.0f answers a second)\n", answers + paced, seconds,
                (answers + paced) / seconds);
    return 0;
}
