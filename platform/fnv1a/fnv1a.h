#pragma once
// FNV-1a, 32 bits: the mark that ties a picture's double-size twin to the exact bytes of its
// ordinary file. The game computes the same hash over the ordinary file it finds and uses the
// twin only when the two agree, so a picture a parent put in place of ours never gets our twin.

#include <cstdint>
#include <span>

namespace datagen {

inline constexpr std::uint32_t Fnv1aOffsetBasis = 0x811C9DC5u;
inline constexpr std::uint32_t Fnv1aPrime = 0x01000193u;

constexpr std::uint32_t Fnv1a(std::span<const unsigned char> bytes) {
    std::uint32_t hash = Fnv1aOffsetBasis;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= Fnv1aPrime;
    }
    return hash;
}

}  // namespace datagen
