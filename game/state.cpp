/*
 * Holds the variables that the rules share, with the two functions that set them in bulk.
 * FormCreate gives the settings their defaults but leaves the counters and frame table alone;
 * ResetProcessState returns to the values of process start, where even the settings are zero or
 * empty.
 */
#include "state.h"

#include "number.h"
#include "random.h"
#include "telling.h"
#include "window.h"

namespace game {

std::int32_t FrameIndex = 0;
std::int32_t RestartPending = 0;
std::int32_t FrameEnd = 0;
std::int32_t Answer = 0;
std::int32_t CorrectCount = 0;
std::int32_t OperationsToWin = 0;
std::int32_t ErrorCount = 0;
std::int32_t TimeLimit = 0;
std::int32_t MaxErrors = 0;
std::int32_t Operation = 0;
std::int32_t ConstantOn = 0;
std::int32_t ConstantValue = 0;
std::int32_t TimeLeft = 0;
std::int32_t MaxNumber = 0;
bool ClockOn = false;
bool ClockWasOn = false;
bool SoundOn = false;
bool ClockRunning = false;
std::string RewardPicture;
FrameTable Frames;
Practice PracticeMode = Practice::Random;
std::int32_t Threshold = 0;
bool SettingsLocked = false;

// Returns a reference, so assigning to it changes the table. Slot 18 is index 17; slot 0 wraps to
// a huge index, and at() throws for it as for 19.
std::string& FrameSlot(std::int32_t slot) {
    return Frames.at(static_cast<std::size_t>(slot - 1));
}

void FormCreate(MainWindow& window) {
    ClockOn = true;
    ClockRunning = true;
    MaxNumber = 5;
    Operation = Addition;
    MaxErrors = 3;
    // Shown before OperationsToWin gets its default, so Edit6 reads "0" until the first game.
    window.SetText(Box::Edit5, FormatInteger(CorrectCount));
    window.SetText(Box::Edit6, FormatInteger(OperationsToWin));
    OperationsToWin = 2;
    // StartGame does not set TimeLeft, so the first game's clock runs from this value.
    TimeLeft = 1000;
    SoundOn = true;
    ClockWasOn = false;
    TimeLimit = 1000;
    RewardPicture = DefaultRewardPicture;
    Threshold = DefaultThreshold;
}

// A variable added above needs its line here too, or its value leaks from one test into the next.
void ResetProcessState() {
    FrameIndex = RestartPending = FrameEnd = Answer = CorrectCount = OperationsToWin = 0;
    ErrorCount = TimeLimit = MaxErrors = Operation = ConstantOn = ConstantValue = 0;
    TimeLeft = MaxNumber = 0;
    ClockOn = ClockWasOn = SoundOn = ClockRunning = false;
    RewardPicture.clear();
    Frames = FrameTable{};
    PracticeMode = Practice::Random;
    Threshold = 0;
    SettingsLocked = false;
    RandomSeed = 0;
    ResetEventState();
    ResetSourceState();
}

}  // namespace game
