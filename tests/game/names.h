#pragma once
// What the rules' tests call alike: the files of the pictures the rules show, and the smallest
// 32-bit integer.

#include <cstdint>
#include <string>

// Frame n of the little character.
inline std::string V(int n) {
    return "bitmap\\vostrel" + std::to_string(n) + ".bmp";
}

// The validate button's two glyphs.
inline const std::string Btn1 = "bitmap\\btn1.bmp";
inline const std::string Btn2 = "bitmap\\btn2.bmp";

inline constexpr std::int32_t Int32Min = -2147483647 - 1;
