#include "game/number.h"
#include "names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Every accepted form of a number with the value it reads as, and every rejected form, which
// raises the conversion error quoting the text exactly as it was given.
struct ParseCase {
    const char* text;
    std::optional<std::int32_t> value;  // empty: rejected
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

const std::nullopt_t Rejected = std::nullopt;

const ParseCase ParseCases[] = {
    // Decimal: leading spaces, a sign, leading zeros, the range limits.
    {"0", 0},
    {"7", 7},
    {"   7", 7},
    {"+7", 7},
    {"-7", -7},
    {"  -12", -12},
    {"-0", 0},
    {"0007", 7},
    {"-0000000000000000002147483648", Int32Min},
    {"2147483647", 2147483647},
    {"+2147483647", 2147483647},
    {"-2147483648", Int32Min},
    // Hexadecimal: the five prefixes, either case of digit, 32 bits taken as two's complement.
    {"$7", 7},
    {"x7", 7},
    {"X7", 7},
    {"0x7", 7},
    {"0X7", 7},
    {"  $1f", 31},
    {"$aBcD", 0xABCD},
    {"$FFFFFFFF", -1},
    {"0xffffffff", -1},
    {"x80000000", Int32Min},
    {"X7FFFFFFF", 2147483647},
    {"$00000000000000000010", 16},
    {"0x0", 0},
    // Nothing, blanks only, or a blank that is not a leading space.
    {"", Rejected},
    {" ", Rejected},
    {"   ", Rejected},
    {"\t7", Rejected},
    {"7 ", Rejected},
    {" 7 ", Rejected},
    {"7\t", Rejected},
    // A sign or a prefix alone, a sign before a prefix, two signs.
    {"+", Rejected},
    {"-", Rejected},
    {"+-7", Rejected},
    {"- 7", Rejected},
    {"$", Rejected},
    {"x", Rejected},
    {"X", Rejected},
    {"0x", Rejected},
    {"0X", Rejected},
    {"$ 7", Rejected},
    {"-$7", Rejected},
    {"+0x7", Rejected},
    {"-x7", Rejected},
    {"$-1", Rejected},
    // Out of range.
    {"2147483648", Rejected},
    {"-2147483649", Rejected},
    {"99999999999999999999", Rejected},
    {"$100000000", Rejected},
    {"0x1FFFFFFFF", Rejected},
    // Anything else.
    {"$G", Rejected},
    {"0xg1", Rejected},
    {"7a", Rejected},
    {"1e3", Rejected},
    {"7.0", Rejected},
    {"00x7", Rejected},
    {"é", Rejected},
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsTheValueOrRaisesTheConversionError) {
    const ParseCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(game::ParseInteger(c.text), *c.value);
        return;
    }
    try {
        const std::int32_t value = game::ParseInteger(c.text);
        FAIL() << "accepted as " << value;
    } catch (const game::ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + std::string(c.text) + "' n'est pas une valeur entière correcte");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Parse, ::testing::ValuesIn(ParseCases));

TEST(ConversionError, MessageForAnEmptyTextHasTwoQuoteMarks) {
    EXPECT_STREQ(game::ConversionError("").what(), "'' n'est pas une valeur entière correcte");
    EXPECT_STREQ(game::ConversionError("  7 ").what(), "'  7 ' n'est pas une valeur entière correcte");
}

TEST(FormatInteger, WritesPlainDecimal) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1000, "1000"},
        {1234567, "1234567"},
        {2147483647, "2147483647"},
        {-1, "-1"},
        {Int32Min, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::FormatInteger(c.value), c.text);
        EXPECT_EQ(game::ParseInteger(game::FormatInteger(c.value)), c.value) << c.text;
    }
}

}  // namespace
