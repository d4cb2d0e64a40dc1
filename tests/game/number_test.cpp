#include <gtest/gtest.h>

#include "game/number.h"

TEST(FormatInteger, WritesPlainDecimal) {
    EXPECT_EQ(game::FormatInteger(0), "0");
    EXPECT_EQ(game::FormatInteger(-2147483647 - 1), "-2147483648");
}
