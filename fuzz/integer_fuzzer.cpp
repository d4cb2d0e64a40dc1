// The number reader of the answer and settings boxes, against a small reference reader written
// here from the rules: leading spaces only, then a decimal number with an optional sign within
// the 32-bit range, or "$", "x", "X", "0x" or "0X" and one or more hexadecimal digits worth at
// most FFFFFFFF, taken as two's complement; nothing after the digits.

#include "game/number.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int64_t> DigitsValue(std::string_view digits, int base, std::int64_t max) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int32_t> Reference(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const auto value = DigitsValue(text.substr(prefix.size()), 16, 0xFFFFFFFF);
            if (!value) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
        }
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto value = DigitsValue(text, 10, negative ? 2147483648LL : 2147483647LL);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "integer: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    std::optional<std::int32_t> actual;
    try {
        actual = game::ParseInteger(text);
    } catch (const game::ConversionError& error) {
        // what() ends at the first NUL the text may hold.
        std::string message = "'" + std::string(text) + "' n'est pas une valeur entière correcte";
        message = message.substr(0, message.find('\0'));
        if (error.what() != message) {
            Fail("unexpected message " + std::string(error.what()));
        }
    }
    if (actual != expected) {
        Fail("read as " + (actual ? std::to_string(*actual) : std::string("an error")) + ", expected " +
             (expected ? std::to_string(*expected) : std::string("an error")));
    }
    if (actual && game::ParseInteger(game::FormatInteger(*actual)) != *actual) {
        Fail("the formatted value reads back differently");
    }
    return 0;
}
