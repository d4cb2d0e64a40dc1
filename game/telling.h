#pragma once
// How the rules tell what happened: each call does nothing without a listener.

#include "game/events.h"

#include <string>

namespace game {

void TellGameStarted();
void TellProblemShown(std::int32_t first, std::int32_t second);
void TellAnswerJudged(const std::string& typed, Outcome outcome);
void TellGameEnded(Ending ending);

// Forgets the game being played and the problem shown (with the rest of the process state).
void ResetEventState();

}  // namespace game
