#include "player.h"

#include "forms/windows.h"
#include "game/problems.h"
#include "record/config.h"
#include "record/store.h"

#include <chrono>
#include <cstdint>

namespace app {

namespace {

// The longest the first game waits for the player's settings: a file held by another program,
// or a slow disk, starts the game with the defaults rather than keep the child waiting.
constexpr std::chrono::milliseconds SettingsWait{1500};

// The practice's ties are drawn from the time the game started.
std::uint32_t SeedFromClock() {
    const auto now = static_cast<std::uint64_t>(game::EventClock());
    return static_cast<std::uint32_t>(now ^ (now >> 32));
}

}  // namespace

// On a class machine the school's setting names the server the record is sent to as well.
PlayerGame::PlayerGame(const QString& folder, const QString& name)
    : recorder(record::RecordFile(folder), name, record::SchoolServer()) {}

PlayerGame::~PlayerGame() {
    game::LeaveGame();
    game::Events = nullptr;
    game::Problems = nullptr;
}

void PlayerGame::Begin() {
    if (const std::optional<game::Settings> settings = recorder.PlayerSettings(SettingsWait)) {
        forms::ApplySettings(*settings);
        if (settings->practice == game::Practice::Targeted) {
            practice = std::make_unique<PlayerPractice>(
                *settings, recorder.FirstTries(),
                [this](std::int32_t operation) { return recorder.PastTries(operation); }, MachineLocalDay(),
                SeedFromClock());
            game::Problems = practice.get();
        }
    }
    game::Events = this;
}

void PlayerGame::GameStarted(const game::Settings& settings, game::Milliseconds at) {
    recorder.GameStarted(settings, at);
}

void PlayerGame::ProblemShown(const game::Problem& problem, game::Milliseconds at) {
    recorder.ProblemShown(problem, at);
}

void PlayerGame::AnswerJudged(const game::Problem& problem, const std::string& typed, game::Outcome outcome,
                              game::Milliseconds tookMs, game::Milliseconds at) {
    recorder.AnswerJudged(problem, typed, outcome, tookMs, at);
}

void PlayerGame::GameEnded(game::Ending ending, game::Milliseconds at) {
    recorder.GameEnded(ending, at);
}

void PlayerGame::SettingsApplied(const game::Settings& settings) {
    recorder.SettingsApplied(settings);
    if (practice) practice->SettingsApplied(settings);
}

void PlayerGame::SoundSwitched(bool on) {
    recorder.SoundSwitched(on);
}

}  // namespace app
