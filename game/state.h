#pragma once
// The game state: one set of process-wide variables that every handler of every window reads
// and writes by name. They are zero, false or empty when the process starts; FormCreate gives
// the settings their defaults when the main window is created.

#include <array>
#include <cstdint>
#include <string>

namespace game {

class MainWindow;

// Slots 1 to 18 of the frame table; slot n lives at index n - 1.
inline constexpr std::int32_t FrameSlots = 18;
using FrameTable = std::array<std::string, FrameSlots>;

extern std::int32_t FrameIndex;      // slot that the picture player shows next
extern std::int32_t RestartPending;  // 1 when the restart step is due at the next picture tick
extern std::int32_t FrameEnd;        // the player shows slots while FrameIndex < FrameEnd
extern std::int32_t Answer;          // the child's last answer, as parsed
extern std::int32_t CorrectCount;
extern std::int32_t OperationsToWin;
extern std::int32_t ErrorCount;
extern std::int32_t TimeLimit;
extern std::int32_t MaxErrors;
extern std::int32_t Operation;  // one of the four below

// The values of Operation. The settings dialog's three buttons choose the first three;
// division is a player's, set by a parent.
inline constexpr std::int32_t Addition = 0;
inline constexpr std::int32_t Subtraction = 1;
inline constexpr std::int32_t Multiplication = 2;
inline constexpr std::int32_t Division = 3;
extern std::int32_t ConstantOn;  // 1 when the first operand is always ConstantValue
extern std::int32_t ConstantValue;
extern std::int32_t TimeLeft;
extern std::int32_t MaxNumber;
extern bool ClockOn;
extern bool ClockWasOn;
extern bool SoundOn;
extern bool ClockRunning;
extern std::string RewardPicture;
// The reward picture until the player chooses another.
inline const std::string DefaultRewardPicture = "bitmap\\wolf.jpg";
extern FrameTable Frames;

// A player's practice, set by a parent: problems drawn at random, as in every plain game, or
// chosen from the player's record (then a problem source gives them, game/problems.h).
enum class Practice { Random, Targeted };
extern Practice PracticeMode;
// The time within which a right answer counts as known, in milliseconds; NoThreshold counts
// the answer's correctness alone. The problem source reads it; the rules themselves do not.
extern std::int32_t Threshold;
inline constexpr std::int32_t NoThreshold = 0;
inline constexpr std::int32_t DefaultThreshold = 3000;
// The player's settings are a parent's alone: the main window offers no way to change them.
extern bool SettingsLocked;

// The file name in slot `slot` (1 to 18) of the frame table.
std::string& FrameSlot(std::int32_t slot);

// The rules' part of the main window's creation: the defaults of play, and the first (still
// zero) progress values shown in Edit5 and Edit6. The practice's defaults are given last; no
// window sees them.
void FormCreate(MainWindow& window);

// Puts every variable back to its value at process start. For tests, which run many games in
// one process; the game itself never calls it.
void ResetProcessState();

// Wrapping 32-bit arithmetic: the low 32 bits of the result, without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace game
