// Division, a player's operation: exact problems drawn from the generator as the settings
// allow, shown dividend first, and judged by their quotient.

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

// The generator's next state, as the game-start rules give it.
std::uint32_t Next(std::uint32_t seed) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator's state relies on: 0 gives 1, and
    // 1 gives 134775814.
    return seed * 134775813u + 1u;
}
std::int32_t Below(std::uint32_t seed, std::int32_t n) {
    // Takes the high half of a 64-bit product, so for positive n the result lies in 0 to n - 1: a
    // state of 2147483648 with n = 10 gives 5. Without the widening that half would be lost.
    return static_cast<std::int32_t>((std::uint64_t{seed} * static_cast<std::uint32_t>(n)) >> 32);
}

struct DivisionCase {
    const char* name;
    std::int32_t maxNumber;
    std::int32_t constantOn;
    std::int32_t constantValue;
    int draws;  // 2: quotient and divisor; 1: the quotient, the constant dividing; 0: 0 / 1
};

void PrintTo(const DivisionCase& c, std::ostream* os) {
    *os << c.name;
}

const DivisionCase Divisions[] = {
    {"Drawn", 10, 0, 0, 2},
    {"ByTheConstant", 10, 1, 3, 1},
    {"ConstantOffKeepsDrawing", 10, 0, 3, 2},
    {"LargestNumberTwo", 2, 0, 0, 2},
    {"LargeNumbersWrap", 2000000000, 0, 0, 2},
    {"ByAConstantUnderALargestNumberOfOne", 1, 1, 4, 1},
    {"NoDivisorBelowTwo", 1, 0, 0, 0},
    {"NoDivisorAtZero", 0, 0, 0, 0},
    {"NoDivisorWhenNegative", -5, 0, 0, 0},
    {"ConstantZero", 10, 1, 0, 0},
    {"ConstantNegative", 10, 1, -2, 0},
};

class DivisionDraws : public GameTest, public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(DivisionDraws, AreExactAndNeverByZero) {
    const DivisionCase& c = GetParam();
    game::Operation = game::Division;
    game::MaxNumber = c.maxNumber;
    game::ConstantOn = c.constantOn;
    game::ConstantValue = c.constantValue;
    std::set<std::int32_t> quotients, divisors;
    for (int i = 0; i < 200; ++i) {
        // Kept so that the draws can be replayed below on a copy of the state.
        const std::uint32_t seed = game::RandomSeed;
        window.log.clear();
        game::NewProblem(window);
        std::int32_t quotient = 0, divisor = 1;
        std::uint32_t after = seed;
        // The quotient is drawn before the divisor, each from the state the last draw left. With
        // maxNumber 10 they fall in 0 to 9 and 1 to 9; with 2 the divisor can only be 1, yet its
        // draw still advances the state.
        if (c.draws >= 1) quotient = Below(after = Next(after), c.maxNumber);
        if (c.draws == 2) divisor = 1 + Below(after = Next(after), c.maxNumber - 1);
        if (c.draws == 1) divisor = c.constantValue;
        // With draws at 0 the copy never moved, so this also requires that the fixed 0 / 1 spends
        // no state.
        ASSERT_EQ(game::RandomSeed, after) << "draws";
        ASSERT_EQ(window.log,
                  (std::vector<std::string>{"SetText Edit1 " + game::FormatInteger(game::WrapMul(quotient, divisor)),
                                            "SetText edit2 " + game::FormatInteger(divisor)}));
        quotients.insert(quotient);
        divisors.insert(divisor);
        // The child's answer is the quotient.
        window.Type(game::FormatInteger(quotient));
        // Zeroed in each round so that one right answer gives exactly 1 and the 1000 needed to win
        // is never reached.
        game::CorrectCount = game::ErrorCount = 0;
        game::OperationsToWin = 1000;
        // With 2000000000 the product can wrap, and dividing the wrapped dividend need not give
        // the drawn quotient back.
        if (c.maxNumber < 100) {
            game::JudgeAnswer(window);
            ASSERT_EQ(game::CorrectCount, 1);
        }
    }
    EXPECT_GE(*divisors.begin(), 1);
    if (c.draws == 2 && c.maxNumber < 100) {
        // In 200 rounds every possible value has to turn up: for maxNumber 10, ten quotients and
        // nine divisors.
        EXPECT_EQ(quotients.size(), static_cast<std::size_t>(c.maxNumber));
        EXPECT_EQ(divisors.size(), static_cast<std::size_t>(c.maxNumber - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, DivisionDraws, ::testing::ValuesIn(Divisions),
                         [](const ::testing::TestParamInfo<DivisionCase>& info) { return info.param.name; });

TEST_F(GameTest, ADivisionGameShowsItsSignAndItsFirstProblem) {
    game::Operation = game::Division;
    game::MaxNumber = 10;
    game::StartGame(window);
    EXPECT_EQ(window.sign, "\u00f7");
    const std::int32_t dividend = window.Operand(game::Box::Edit1);
    const std::int32_t divisor = window.Operand(game::Box::edit2);
    // ASSERT ends the test here, since the remainder below is undefined for a zero divisor.
    ASSERT_GE(divisor, 1);
    EXPECT_EQ(dividend % divisor, 0);
    AnswerRight(window);
    EXPECT_EQ(game::CorrectCount, 1);
}

}  // namespace
