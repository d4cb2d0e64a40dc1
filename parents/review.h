#pragma once
// The facts a player should go over again, and how "À revoir" says each one.

#include "record/figures.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace parents {

struct ReviewItem {
    // Missed: answered wrong at the first try at least once. Slow: always right, but slower
    // than the player's usual pace.
    enum class Why { Missed, Slow };
    record::FactStats fact;
    Why why = Why::Missed;
};

// The facts most often missed at the first try (most misses first), then those answered
// slowest (at least half as slow again as the player's mean answer), `count` at most.
std::vector<ReviewItem> ToReview(const std::vector<record::FactStats>& facts, std::size_t count);

// One line of "À revoir".
QString ReviewText(std::int32_t operation, const ReviewItem& item);

}  // namespace parents
