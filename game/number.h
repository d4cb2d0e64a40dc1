#pragma once
// Numbers as the game shows and reads them.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// The conversion error: "'<text>' n'est pas une valeur entière correcte".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// Decimal digits, a leading "-" for negative values, no grouping, no plus sign.
std::string FormatInteger(std::int32_t value);

// Accepts leading spaces (not tabs), then either an optionally signed decimal number within
// the 32-bit range, or one of the prefixes "$", "x", "X", "0x", "0X" followed by at most
// 32 bits of hexadecimal digits, taken as two's complement. Nothing may follow the digits.
// Anything else throws ConversionError quoting the whole text unchanged.
std::int32_t ParseInteger(std::string_view text);

// The same reading, with no value for a text that is not a number.
std::optional<std::int32_t> TryParseInteger(std::string_view text);

}  // namespace game
