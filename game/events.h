#pragma once
// What happened in a game, told to whoever keeps a record of it: a game started with its
// settings, a problem shown, an answer judged, a game ended, the settings a parent applied and
// the sound switched. The rules tell these only when a listener is set (Events); a game started
// without a player has none, and then nothing here runs at all.
//
// Every call comes on the thread that runs the rules, in the order things happened. A listener
// must return at once and never throw: the child's game never waits on it.

#include "game/state.h"

#include <cstdint>
#include <string>

namespace game {

// Every value of the settings dialog, the sound, and a player's practice. The defaults are the
// game's at start-up.
struct Settings {
    std::int32_t operation = Addition;
    std::int32_t maxNumber = 5;
    bool constantOn = false;
    std::int32_t constantValue = 0;
    bool clockOn = true;
    std::int32_t timeLimit = 1000;
    std::int32_t maxErrors = 3;
    std::int32_t operationsToWin = 2;
    bool soundOn = true;
    Practice practice = Practice::Random;
    std::int32_t thresholdMs = DefaultThreshold;  // or NoThreshold
    bool locked = false;

    bool operator==(const Settings&) const = default;
};

// A problem as shown: for division, the dividend first and the divisor second.
struct Problem {
    std::int32_t operation = Addition;
    std::int32_t first = 0;
    std::int32_t second = 0;

    bool operator==(const Problem&) const = default;
};

// What an answer was: the result of the problem, another number, or no number at all.
enum class Outcome { Right, Wrong, NotANumber };

// How a game ended; Left is a game given up: a new game started before it ended, or the
// program closed during it.
enum class Ending { Won, LostOnErrors, LostOnTime, Left };

// Milliseconds since 1970-01-01 00:00 UTC.
using Milliseconds = std::int64_t;

class GameEvents {
public:
    virtual ~GameEvents() = default;

    virtual void GameStarted(const Settings& settings, Milliseconds at) = 0;
    virtual void ProblemShown(const Problem& problem, Milliseconds at) = 0;
    // tookMs: from the problem appearing to the answer being judged (never negative).
    virtual void AnswerJudged(const Problem& problem, const std::string& typed, Outcome outcome, Milliseconds tookMs,
                              Milliseconds at) = 0;
    virtual void GameEnded(Ending ending, Milliseconds at) = 0;
    // The settings dialog's "OK" applied these.
    virtual void SettingsApplied(const Settings& settings) = 0;
    // The sound command switched the sound on or off.
    virtual void SoundSwitched(bool on) = 0;
};

// The listener, or none. Set once before the first game; the game never owns it.
extern GameEvents* Events;

// The time of the events. Replaceable so that tests decide when things happen.
using EventClockSource = Milliseconds (*)();
extern EventClockSource EventClock;
Milliseconds SystemEventClock();

// The settings in force, read from the game state.
Settings CurrentSettings();

// Told by the windows: the settings dialog's "OK" has applied its values; the sound command
// has switched the sound.
void TellSettingsApplied();
void TellSoundSwitched();

// The program is ending: a game still being played is left.
void LeaveGame();

}  // namespace game
