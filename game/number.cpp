/*
 * Turns 32-bit integers into text and back. TryParseInteger does the reading: it skips leading
 * spaces, picks hexadecimal or decimal from the prefix, and builds the value in 64 bits with a
 * range check after each digit. ParseInteger calls it and turns a missing value into a
 * ConversionError.
 */
#include "number.h"

namespace game {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' n'est pas une valeur entière correcte") {}

std::string FormatInteger(std::int32_t value) {
    return std::to_string(value);
}

namespace {

// Gives -1 for a character that is no hexadecimal digit; the caller then rejects the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t ParseInteger(std::string_view text) {
    const std::optional<std::int32_t> value = TryParseInteger(text);
    if (!value) throw ConversionError(text);
    return *value;
}

std::optional<std::int32_t> TryParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::string_view rest = text.substr(i);
    if (rest.empty()) return std::nullopt;

    std::size_t digitsAt = 0;
    bool hex = false;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        hex = true;
        digitsAt = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        digitsAt = 2;
    }

    if (hex) {
        const std::string_view digits = rest.substr(digitsAt);
        if (digits.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Tested at each digit, so the value never passes 2^32 - 1 before the next step and
            // the 64-bit sum cannot wrap, however long the text is.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        // "$FFFFFFFF" becomes 4294967295 and reads as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    std::size_t at = 0;
    // Signs are looked for only on the decimal path, so "-$5" fails at the "$".
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        at = 1;
    }
    const std::string_view digits = rest.substr(at);
    if (digits.empty()) return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned, because 2147483648 does not fit a signed 32-bit value; its bits stay
    // the same and read as the minimum.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace game
