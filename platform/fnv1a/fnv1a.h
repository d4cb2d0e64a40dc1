#pragma once
// FNV-1a, 32 bits: the mark that ties a picture's double-size twin to the exact bytes of its
// ordinary file. The data generator writes it into every twin it makes, and the game shows a
// twin only when its mark is that of the ordinary file it finds beside it, so a picture a parent
// put in place of ours never gets our twin. The C++ standard library only: the generator, which
// knows nothing of the platform, computes the mark with this very code.

#include <cstdint>
#include <span>

namespace platform {

inline constexpr std::uint32_t Fnv1aOffsetBasis = 0x811C9DC5u;
inline constexpr std::uint32_t Fnv1aPrime = 0x01000193u;

// The hash of a run of bytes; a QByteArray or a QByteArrayView converts to it by itself.
constexpr std::uint32_t Fnv1a(std::span<const char> bytes) {
    std::uint32_t hash = Fnv1aOffsetBasis;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= Fnv1aPrime;
    }
    return hash;
}

}  // namespace platform
