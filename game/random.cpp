/*
 * Draws numbers from one shared 32-bit state: SeedRandom sets it and each RandomBelow call
 * advances it, so the same seed and order of calls repeat the same draws.
 */
#include "random.h"

#include <chrono>

namespace game {

std::uint32_t RandomSeed = 0;
TimeOfDaySource TimeOfDay = &SystemTimeOfDay;

std::uint32_t SystemTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

void SeedRandom() {
    RandomSeed = TimeOfDay();
}

std::int32_t RandomBelow(std::int32_t n) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    // Needs 64 bits: a state of 2^31 with n = 5 gives 2.5 * 2^32, so the draw is 2.
    const std::uint64_t product =
        static_cast<std::uint64_t>(RandomSeed) * static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

}  // namespace game
