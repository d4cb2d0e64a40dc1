#pragma once
// The rules of play. Each runs on the UI thread against the main window's operations and the
// game state; none catches, so a failing operation ends it at that step with what it had
// already changed left in place.

#include "game/number.h"
#include "game/random.h"
#include "game/state.h"
#include "game/window.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// Starts a fresh game: the main window's activation. Resets the counters, fills the frame
// table, shows the first picture, seeds the generator and draws the first problem.
void StartGame(MainWindow& window);

// Draws the next problem into Edit1 and edit2; two draws, three for subtraction. A division
// shows the dividend and the divisor: a quotient drawn below MaxNumber times a divisor drawn
// from 1 to MaxNumber - 1 (two draws), or the constant (one draw); 0 / 1 with no draw when
// the settings leave no divisor. When a problem source is set (Problems), the operands are
// its, and nothing is drawn.
void NewProblem(MainWindow& window);

// Judges the answer in edit3: a step, the win, a wrong answer or the loss, then the next
// problem. The win and the loss wait inside the play-again dialog. With a problem source, the
// source is told the first answer that is a number at each of its problems, and a miss shows
// the right result for a moment (ShowResult) before the next problem or the play-again
// dialog; if the game is left during that moment (the clock ran out, a new game started, the
// program is ending) nothing more of the answer happens.
void JudgeAnswer(MainWindow& window);

// The 100 ms picture tick: the restart step when one is pending, then at most one frame.
void PictureTick(MainWindow& window);

// The 1 s clock tick: counts down, shows the time left and loses the game below zero.
void ClockTick(MainWindow& window);

// Label1 from Operation: "+", "-", "x" or "÷"; any other value leaves the sign as it is.
void ShowOperationSign(MainWindow& window);

// Plays a cue when the sound is on.
void PlayCueIfSoundOn(MainWindow& window, Cue cue);

// The play-again dialog's "OUI", its effect on the game: the counters back to zero and the
// one-frame restart sequence (ResetForNextGame), then the clock restored for the next game
// (RestoreClockForNextGame).
void ResetForNextGame();
void RestoreClockForNextGame();

// The names of the frame table at game start and the loss frames of slots 1 to 6.
const FrameTable& GameStartFrames();
const std::array<std::string, 6>& LossFrames();
void PutLossFrames();

// FrameEnd values of the sequence kinds.
inline constexpr std::int32_t GameStartEnd = 1;
inline constexpr std::int32_t StepEnd = 11;
inline constexpr std::int32_t WinEnd = 18;
inline constexpr std::int32_t WrongEnd = 1;
inline constexpr std::int32_t LossEnd = 7;
inline constexpr std::int32_t RestartEnd = 2;

inline const std::string GlyphPlaying = "bitmap\\btn1.bmp";
inline const std::string GlyphLost = "bitmap\\btn2.bmp";
inline const std::string FirstFrame = "bitmap\\vostrel1.bmp";

// Every picture the rules load, each name once: the frames, the loss frames, the glyphs and
// the default reward picture.
std::vector<std::string> PictureFiles();

}  // namespace game
