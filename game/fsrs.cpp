/*
 * Computes how well a fact is remembered, as pure functions that keep no state. First turns the
 * first rating into a Memory, which the caller holds. For each later review, Retrievability's
 * result goes into Review, which returns a new Memory.
 */
#include "fsrs.h"

#include <algorithm>
#include <cmath>

namespace game::fsrs {

namespace {

double W(int i) {
    return Weights[static_cast<std::size_t>(i)];
}

double Grade(Rating rating) {
    return static_cast<double>(rating);
}

double InitialDifficulty(Rating rating) {
    return W(4) - (Grade(rating) - 3) * W(5);
}

double ClampDifficulty(double difficulty) {
    return std::clamp(difficulty, 1.0, 10.0);
}

// With difficulty at most 10 and r at most 1, growth is never negative; at r = 1 it is 0 and
// stability stays unchanged.
double StabilityAfterRecall(const Memory& m, double r, Rating rating) {
    const double hard = rating == Rating::Hard ? W(15) : 1.0;
    const double easy = rating == Rating::Easy ? W(16) : 1.0;
    const double growth = std::exp(W(8)) * (11 - m.difficulty) * std::pow(m.stability, -W(9)) *
                          (std::exp(W(10) * (1 - r)) - 1) * hard * easy;
    return m.stability * (growth + 1);
}

double StabilityAfterLapse(const Memory& m, double r) {
    return W(11) * std::pow(m.difficulty, -W(12)) * (std::pow(m.stability + 1, W(13)) - 1) * std::exp(W(14) * (1 - r));
}

}  // namespace

double Retrievability(double elapsedDays, double stability) {
    // Negative elapsed time counts as 0, giving 1; stability must be above 0.
    return std::pow(1 + 19.0 / 81.0 * std::max(elapsedDays, 0.0) / stability, -0.5);
}

Memory First(Rating rating) {
    // Good (3) takes W(2), 3.7145 days, and difficulty 5.1618.
    return {W(static_cast<int>(rating) - 1), ClampDifficulty(InitialDifficulty(rating))};
}

Memory Review(const Memory& memory, double retrievability, Rating rating) {
    // Good takes no step here, only a 3.1% pull towards 5.1618.
    const double difficulty =
        W(7) * InitialDifficulty(Rating::Good) + (1 - W(7)) * (memory.difficulty - W(6) * (Grade(rating) - 3));
    const double stability = rating == Rating::Again ? StabilityAfterLapse(memory, retrievability)
                                                     : StabilityAfterRecall(memory, retrievability, rating);
    return {stability, ClampDifficulty(difficulty)};
}

}  // namespace game::fsrs
