#include "problems.h"
#include "telling.h"

#include <algorithm>
#include <optional>

namespace game {

ProblemSource* Problems = nullptr;

namespace {

std::uint32_t showing = 0;
// The source's problem on screen, since when, and whether an answer to it has been told.
std::optional<Problem> asked;
Milliseconds askedAt = 0;
bool told = false;

}  // namespace

void BeginShowing() {
    ++showing;
}

std::uint32_t CurrentShowing() {
    return showing;
}

Problem AskSource() {
    const Milliseconds now = EventClock();
    asked = Problems->Next(now);
    askedAt = now;
    told = false;
    return *asked;
}

void TellSourceJudged(bool right) {
    // A problem drawn by the rules is none of the source's; an answer after the first one (the
    // problem stayed on screen because the judgement stopped at a failing cue) is no new try.
    if (!Problems || !asked || told) return;
    told = true;
    const Milliseconds now = EventClock();
    // The system clock may be set back while a problem is on screen.
    Problems->Judged(*asked, right, std::max<Milliseconds>(0, now - askedAt), now);
}

void ResetSourceState() {
    showing = 0;
    asked.reset();
    askedAt = 0;
    told = false;
}

}  // namespace game
