#pragma once
// How the rules tell what happened: each call does nothing without a listener.

#include "game/events.h"

#include <cstdint>
#include <string>

namespace game {

void TellGameStarted();
void TellProblemShown(std::int32_t first, std::int32_t second);
void TellAnswerJudged(const std::string& typed, Outcome outcome);
void TellGameEnded(Ending ending);

// Forgets the game being played and the problem shown (with the rest of the process state).
void ResetEventState();

// The showings of problems. A new one begins with each problem drawn or asked for, with each
// game start, and when the clock ends the game under the problem on screen; an answer that
// waited (a result shown after a miss) goes on only while its showing is still the current one.
void BeginShowing();
std::uint32_t CurrentShowing();

// The problem source's side (Problems, game/problems.h): the next problem, remembered with its
// time; and the first answer that is a number at it, told once.
Problem AskSource();
void TellSourceJudged(bool right);
void ResetSourceState();

}  // namespace game
