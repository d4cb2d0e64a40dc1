/*
 * Checks the random generator from fixed seeds, then the problems that are drawn with it.
 * Everything runs on the global game::RandomSeed: the tests with fixed expectations set it, draw,
 * and compare both the numbers and the seed left behind, so a draw too many or too few is caught
 * even when the numbers look right. The problem tests first call FreshProcess, which puts the
 * settings at their defaults, so they change settings and seed only after it. The operands are
 * read back from the texts of the fake window's boxes.
 */
#include "game/random.h"
#include "fake_window.h"
#include "game/rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

// The expected draws below were worked out by hand from the generator's definition
// (seed := seed * 134775813 + 1 mod 2^32; draw := upper half of seed * (unsigned) n), not by
// running the game's code.

namespace {

using game::Addition;
using game::Multiplication;
using game::Subtraction;

// The result is signed although the bound is taken as unsigned: the 32 bits drawn are handed back
// as they are, so a negative bound can yield a negative number.
struct Draw {
    std::uint32_t seed;
    std::int32_t bound;
    std::int32_t result;
    std::uint32_t seedAfter;
};

// From seed 4294967295 the next seed is 4160191484. Bound 5 gives 4160191484 * 5 = 20800957420,
// whose upper half is 4. Bound -1 counts as 4294967295 and gives 4160191483, which reads as
// -134775813 when signed. Rows with the same seed end on the same seedAfter, since the bound has
// no part in the step.
const Draw Draws[] = {
    {0, 0, 0, 1},
    {0, 2147483647, 0, 1},
    {1, 5, 0, 134775814},
    {1, 2147483647, 67387906, 134775814},
    {1, -1, 134775813, 134775814},
    {43200000, 0, 0, 1620567553},
    {43200000, 1, 0, 1620567553},
    {43200000, 5, 1, 1620567553},
    {43200000, 2147483647, 810283776, 1620567553},
    {43200000, -1, 1620567552, 1620567553},
    {43200000, -5, 1620567551, 1620567553},
    {43200000, -2147483647 - 1, 810283776, 1620567553},
    {4294967295u, 0, 0, 4160191484u},
    {4294967295u, 1, 0, 4160191484u},
    {4294967295u, 5, 4, 4160191484u},
    {4294967295u, 2147483647, 2080095741, 4160191484u},
    {4294967295u, -1, -134775813, 4160191484u},
    {4294967295u, -5, -134775817, 4160191484u},
    {4294967295u, -2147483647 - 1, 2080095742, 4160191484u},
    {86399999, 5, 3, 3106359292u},
    {86399999, 2147483647, 1553179645, 3106359292u},
    {86399999, -5, -1188608008, 3106359292u},
};

TEST(RandomBelow, DrawsFromKnownSeeds) {
    for (const Draw& d : Draws) {
        game::RandomSeed = d.seed;
        EXPECT_EQ(game::RandomBelow(d.bound), d.result) << "seed " << d.seed << " bound " << d.bound;
        EXPECT_EQ(game::RandomSeed, d.seedAfter) << "seed " << d.seed << " bound " << d.bound;
    }
}

TEST(RandomBelow, RunOfDrawsFromSeedZero) {
    // The first draw moves the seed from 0 to 1, and 1 * 10 has an upper half of 0, hence the 0
    // that opens the run.
    game::RandomSeed = 0;
    std::vector<std::int32_t> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(game::RandomBelow(10));
    EXPECT_EQ(drawn, (std::vector<std::int32_t>{0, 0, 8, 2, 2, 6, 3, 1}));
    EXPECT_EQ(game::RandomSeed, 694906232u);
}

TEST(SeedRandom, TakesTheTimeOfDayInMilliseconds) {
    FakeWindow window;
    FreshProcess(window, 86399999);
    // A leftover seed, which must be replaced by the time of day and not mixed into it.
    game::RandomSeed = 5;
    game::SeedRandom();
    EXPECT_EQ(game::RandomSeed, 86399999u);
}

TEST(SeedRandom, SystemTimeOfDayIsMillisecondsSinceMidnightUtc) {
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr) % 86400);
    const std::uint32_t ms = game::SystemTimeOfDay();
    ASSERT_LT(ms, 86400000u);
    // Within a second of the calendar time, allowing for the day turning in between.
    const std::int64_t apart = (static_cast<std::int64_t>(ms / 1000) - before + 86400) % 86400;
    // If before is 86399 and the clock then passes midnight, ms / 1000 is 0 and (0 - 86399 +
    // 86400) % 86400 gives 1, not a whole day.
    EXPECT_LE(apart, 1);
}

struct ProblemCase {
    const char* name;
    std::int32_t operation;
    std::int32_t maxNumber;
    std::int32_t constantOn;
    std::int32_t constantValue;
    std::uint32_t seed;
    const char* first;
    const char* second;
    std::uint32_t seedAfter;  // two draws, or three for subtraction
};

// The constant rows with seed 43200000 end on the same seed as the first row and show the same
// second operand: the first operand is still drawn, then the constant takes its place. Subtraction
// bounds its last draw by the first operand shown. In the third row the last seed is 2865176684,
// and times 5 its upper half is 3. A constant of -3 counts as the bound 4294967293, which gives
// -1958017769.
const ProblemCase Problems[] = {
    {"addition", Addition, 5, 0, 0, 43200000, "1", "2", 1838678534u},
    {"multiplication", Multiplication, 10, 0, 0, 10, "3", "3", 1409029376u},
    {"subtraction draws the second below the first", Subtraction, 10, 0, 0, 17, "5", "3", 2865176684u},
    {"constant first operand, addition", Addition, 5, 1, 7, 43200000, "7", "2", 1838678534u},
    {"constant first operand, multiplication", Multiplication, 5, 1, 7, 43200000, "7", "2", 1838678534u},
    {"constant first operand, subtraction", Subtraction, 5, 1, 9, 2, "9", "4", 2336949529u},
    {"constant 0, subtraction gives 0 - 0", Subtraction, 5, 1, 0, 999, "0", "0", 223397866u},
    {"negative constant, subtraction", Subtraction, 5, 1, -3, 2, "-3", "-1958017769", 2336949529u},
    {"MaxNumber 0", Addition, 0, 0, 0, 31, "0", "0", 3225968397u},
    {"MaxNumber 1", Multiplication, 1, 0, 0, 31, "0", "0", 3225968397u},
    {"negative MaxNumber", Addition, -1, 0, 0, 16, "-2138554288", "1314588053", 1314588054u},
    {"negative MaxNumber, subtraction", Subtraction, -7, 0, 0, 23, "-1195123602", "-2074561909", 3076467546u},
};

void PrintTo(const ProblemCase& c, std::ostream* os) {
    *os << c.name;
}

class NewProblemDraws : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(NewProblemDraws, ShowsTheDrawnOperands) {
    const ProblemCase& c = GetParam();
    FakeWindow window;
    FreshProcess(window);
    game::Operation = c.operation;
    game::MaxNumber = c.maxNumber;
    game::ConstantOn = c.constantOn;
    game::ConstantValue = c.constantValue;
    game::RandomSeed = c.seed;
    // Setting up the process writes to the boxes as well, and those lines would fail the check on
    // the log below.
    window.log.clear();

    game::NewProblem(window);

    EXPECT_EQ(window.text[game::Box::Edit1], c.first);
    EXPECT_EQ(window.text[game::Box::edit2], c.second);
    EXPECT_EQ(game::RandomSeed, c.seedAfter);
    // Nothing else is touched: no focus, no frame, no sign.
    for (const std::string& line : window.log)
        EXPECT_TRUE(line.rfind("SetText Edit1 ", 0) == 0 || line.rfind("SetText edit2 ", 0) == 0) << line;
}

INSTANTIATE_TEST_SUITE_P(Settings, NewProblemDraws, ::testing::ValuesIn(Problems), [](const auto& info) {
    std::string name;
    // Googletest takes only letters, digits and underscores in a test name, so any other character
    // becomes an underscore. The names must still differ from one another after that.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(NewProblem, SmallBoundsAlwaysDrawZero) {
    FakeWindow window;
    FreshProcess(window, 123456);
    for (const std::int32_t maxNumber : {0, 1}) {
        game::MaxNumber = maxNumber;
        std::uint32_t seed = game::RandomSeed;
        for (int i = 0; i < 20; ++i) {
            game::NewProblem(window);
            EXPECT_EQ(window.text[game::Box::Edit1], "0");
            EXPECT_EQ(window.text[game::Box::edit2], "0");
            EXPECT_NE(game::RandomSeed, seed) << "the generator advances even for a bound of 0 or 1";
            seed = game::RandomSeed;
        }
    }
}

TEST(NewProblem, SubtractionNeverGoesBelowZero) {
    FakeWindow window;
    FreshProcess(window, 777);
    game::Operation = game::Subtraction;
    game::MaxNumber = 10;
    for (int i = 0; i < 200; ++i) {
        game::NewProblem(window);
        const std::int32_t first = window.Operand(game::Box::Edit1);
        const std::int32_t second = window.Operand(game::Box::edit2);
        ASSERT_GE(first, 0);
        ASSERT_LT(first, 10);
        // A first operand of 0 passes 0 on as the bound, so the second is 0 too. Only above 0 can
        // the second be strictly smaller.
        if (first == 0) {
            EXPECT_EQ(second, 0);
        } else {
            EXPECT_GE(second, 0);
            EXPECT_LT(second, first);
        }
    }
}

TEST(NewProblem, SameMillisecondOfTheDaySameFirstProblem) {
    std::string firstRun[2];
    for (int run = 0; run < 2; ++run) {
        FakeWindow window;
        FreshProcess(window, 43200000);
        game::RandomSeed = run == 0 ? 0u : 987654321u;  // whatever the earlier history was
        game::StartGame(window);
        firstRun[run] = window.text[game::Box::Edit1] + " + " + window.text[game::Box::edit2];
    }
    // Seed 43200000 with the default bound of 5 gives 1 and 2, as in the first row of Problems.
    EXPECT_EQ(firstRun[0], "1 + 2");
    EXPECT_EQ(firstRun[1], "1 + 2");
}

}  // namespace
