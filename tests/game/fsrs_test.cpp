// FSRS-4.5's formulas against values worked out by hand from the published weights.

#include "game/fsrs.h"

#include <gtest/gtest.h>

namespace {

using game::fsrs::Rating;

TEST(Fsrs, RecallFallsToNinetyPercentAfterItsStability) {
    EXPECT_DOUBLE_EQ(game::fsrs::Retrievability(0, 2), 1.0);
    // The expected values fit (1 + 19/81 * t/S)^-0.5: at t = S that is (100/81)^-0.5 = 0.9, and at
    // t = 7 with S = 2 it is 1.820988^-0.5 = 0.741048.
    EXPECT_NEAR(game::fsrs::Retrievability(2, 2), 0.9, 1e-12);
    EXPECT_NEAR(game::fsrs::Retrievability(1, 0.4872), 0.821589, 1e-6);
    EXPECT_NEAR(game::fsrs::Retrievability(7, 2), 0.741048, 1e-6);
}

TEST(Fsrs, FirstReviewTakesTheWeightsOfItsRating) {
    struct Case {
        Rating rating;
        double stability, difficulty;
    };
    // From one rating to the next the first difficulty drops by the same 1.2298, for instance from
    // 7.6214 to 6.3916, while the stability rises.
    const Case cases[] = {{Rating::Again, 0.4872, 7.6214},
                          {Rating::Hard, 1.4003, 6.3916},
                          {Rating::Good, 3.7145, 5.1618},
                          {Rating::Easy, 13.8206, 3.932}};
    for (const Case& c : cases) {
        const auto memory = game::fsrs::First(c.rating);
        EXPECT_NEAR(memory.stability, c.stability, 1e-9) << static_cast<int>(c.rating);
        EXPECT_NEAR(memory.difficulty, c.difficulty, 1e-9) << static_cast<int>(c.rating);
    }
}

TEST(Fsrs, LaterReviewsGrowOrResetTheStability) {
    struct Case {
        Rating rating;
        double stability, difficulty;
    };
    // All four start from stability 2, difficulty 6 and a recall of 0.8: Again cuts the stability
    // to about 1.08, and the other ratings raise it.
    const Case cases[] = {{Rating::Again, 1.075900, 7.713371},
                          {Rating::Hard, 4.497703, 6.843693},
                          {Rating::Good, 12.993411, 5.974016},
                          {Rating::Easy, 33.611555, 5.104338}};
    for (const Case& c : cases) {
        const auto memory = game::fsrs::Review({2.0, 6.0}, 0.8, c.rating);
        EXPECT_NEAR(memory.stability, c.stability, 1e-5) << static_cast<int>(c.rating);
        EXPECT_NEAR(memory.difficulty, c.difficulty, 1e-6) << static_cast<int>(c.rating);
    }
    // The difficulty is held between 1 and 10: Again would push 9.9 above the top, and Easy would
    // pull 1.1 below the bottom.
    EXPECT_DOUBLE_EQ(game::fsrs::Review({2.0, 9.9}, 0.8, Rating::Again).difficulty, 10.0);
    EXPECT_DOUBLE_EQ(game::fsrs::Review({2.0, 1.1}, 0.8, Rating::Easy).difficulty, 1.0);
}

}  // namespace
