#pragma once
// How the parents' view puts a player's record into words and numbers: the facts to go over
// again, a fact as the child saw it, times and shares as a French reader writes them.

#include "parents/export.h"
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

// "3 + 4", "7 − 2", "6 × 8".
QString FactText(std::int32_t operation, std::int32_t a, std::int32_t b);
// "s" after a count above one, as French plurals take it (0 and 1 take none).
QString Plural(int count);
// "83 %".
QString PercentText(double share);
// "2,4 s"; "0,8 s".
QString SecondsText(double milliseconds);
// "1 h 05 min", "12 min", "moins d'une minute".
QString PlayedText(std::int64_t milliseconds);
// What a cell of the facts' table says to a tooltip and a screen reader.
QString FactDescription(std::int32_t operation, const record::FactStats& fact);
// The same line for a fact never played.
QString UnplayedDescription(std::int32_t operation, std::int32_t a, std::int32_t b);
// One line of "À revoir".
QString ReviewText(std::int32_t operation, const ReviewItem& item);

}  // namespace parents
