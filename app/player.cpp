#include "player.h"

#include "forms/windows.h"
#include "game/events.h"
#include "record/config.h"
#include "record/store.h"

#include <chrono>

namespace app {

namespace {

// The longest the first game waits for the player's settings: a file held by another program,
// or a slow disk, starts the game with the defaults rather than keep the child waiting.
constexpr std::chrono::milliseconds SettingsWait{1500};

}  // namespace

// On a class machine the school's setting names the server the record is sent to as well.
PlayerGame::PlayerGame(const QString& folder, const QString& name)
    : recorder(record::RecordFile(folder), name, record::SchoolServer()) {}

PlayerGame::~PlayerGame() {
    game::LeaveGame();
    game::Events = nullptr;
}

void PlayerGame::Begin() {
    if (const std::optional<game::Settings> settings = recorder.PlayerSettings(SettingsWait))
        forms::ApplySettings(*settings);
    game::Events = &recorder;
}

}  // namespace app
