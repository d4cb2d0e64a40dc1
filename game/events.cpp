#include "events.h"
#include "telling.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace game {

GameEvents* Events = nullptr;
EventClockSource EventClock = &SystemEventClock;

namespace {

// A game has started and not yet ended.
bool playing = false;
// The problem on screen, since when.
std::optional<Problem> shown;
Milliseconds shownAt = 0;

}  // namespace

Milliseconds SystemEventClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Settings CurrentSettings() {
    Settings settings;
    settings.operation = Operation;
    settings.maxNumber = MaxNumber;
    settings.constantOn = ConstantOn == 1;
    settings.constantValue = ConstantValue;
    settings.clockOn = ClockOn;
    settings.timeLimit = TimeLimit;
    settings.maxErrors = MaxErrors;
    settings.operationsToWin = OperationsToWin;
    settings.soundOn = SoundOn;
    settings.practice = PracticeMode;
    settings.thresholdMs = Threshold;
    settings.locked = SettingsLocked;
    return settings;
}

void TellGameStarted() {
    if (!Events) return;
    const Milliseconds now = EventClock();
    // A new game while one is being played gives the first one up.
    if (playing) Events->GameEnded(Ending::Left, now);
    playing = true;
    Events->GameStarted(CurrentSettings(), now);
}

void TellProblemShown(std::int32_t first, std::int32_t second) {
    if (!Events) return;
    shown = Problem{Operation, first, second};
    shownAt = EventClock();
    Events->ProblemShown(*shown, shownAt);
}

void TellAnswerJudged(const std::string& typed, Outcome outcome) {
    if (!Events || !shown) return;
    const Milliseconds now = EventClock();
    // The system clock may be set back while a problem is on screen.
    Events->AnswerJudged(*shown, typed, outcome, std::max<Milliseconds>(0, now - shownAt), now);
}

void TellGameEnded(Ending ending) {
    if (!Events || !playing) return;
    playing = false;
    Events->GameEnded(ending, EventClock());
}

void TellSettingsApplied() {
    if (Events) Events->SettingsApplied(CurrentSettings());
}

void TellSoundSwitched() {
    if (Events) Events->SoundSwitched(SoundOn);
}

void LeaveGame() {
    TellGameEnded(Ending::Left);
}

void ResetEventState() {
    playing = false;
    shown.reset();
    shownAt = 0;
}

}  // namespace game
