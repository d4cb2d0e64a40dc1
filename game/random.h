#pragma once
// The game's random generator: one 32-bit linear congruential state for the whole process.

#include <cstdint>

namespace game {

extern std::uint32_t RandomSeed;

// Milliseconds since midnight, UTC. Replaceable so that tests can fix the time of day.
using TimeOfDaySource = std::uint32_t (*)();
extern TimeOfDaySource TimeOfDay;
std::uint32_t SystemTimeOfDay();

// RandomSeed := milliseconds since midnight (UTC); the date plays no part.
void SeedRandom();

// Advances the generator and returns the upper 32 bits of seed * n, both taken as unsigned:
// 0 ... n - 1 for a positive n, 0 for n = 0, and for a negative n a draw below 2^32 + n that
// reads as negative from 2^31 on.
std::int32_t RandomBelow(std::int32_t n);

}  // namespace game
