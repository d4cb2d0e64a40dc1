#pragma once
// Where a player's next problem comes from when the player's practice is "ciblé": a source that
// chooses it from the player's record. Plain games, and players whose practice is "au hasard",
// have none, and then the game draws every problem itself as it always has (same generator,
// same draws). The source is asked only for the operands; the rules show them and judge the
// answer as for any problem.

#include "game/events.h"

namespace game {

class ProblemSource {
public:
    virtual ~ProblemSource() = default;

    // The next problem to show, at `now`: its operation is the one in force, its operands lie
    // within the settings in force.
    virtual Problem Next(Milliseconds now) = 0;
    // The first answer that was a number at the problem last given by Next: right or not, and
    // how long it took from the problem appearing. Told before the next Next.
    virtual void Judged(const Problem& problem, bool right, Milliseconds tookMs, Milliseconds at) = 0;
};

// The source of a "ciblé" game, or none. Set before the game starts; the game never owns it.
extern ProblemSource* Problems;

}  // namespace game
