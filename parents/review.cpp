/*
 * Goes over the figures twice, first for the player's mean time, then to part the missed facts
 * from the slow ones, and words each fact kept by the reason it was kept for.
 */
#include "review.h"

#include "words.h"

#include <algorithm>

namespace parents {

namespace {

int MissedFirstTime(const record::FactStats& fact) {
    return fact.Missed();
}

}  // namespace

std::vector<ReviewItem> ToReview(const std::vector<record::FactStats>& facts, std::size_t count) {
    std::vector<ReviewItem> missed;
    std::vector<ReviewItem> slow;
    std::int64_t totalMs = 0;
    std::int64_t tries = 0;
    for (const record::FactStats& fact : facts) {
        totalMs += fact.totalMs;
        tries += fact.firstTries;
    }
    // Weighted by tries, not a mean of the facts' means: 40000 ms over 20 tries give 2000, so a
    // fact is slow from 3000 ms.
    const double usualMs = tries > 0 ? double(totalMs) / double(tries) : 0.0;
    for (const record::FactStats& fact : facts) {
        // A missed fact is not listed as slow too. With no time recorded, usualMs is 0 and no fact
        // is slow.
        if (MissedFirstTime(fact) > 0)
            missed.push_back({fact, ReviewItem::Why::Missed});
        else if (fact.firstTries > 0 && fact.MeanMs() >= 1.5 * usualMs && usualMs > 0)
            slow.push_back({fact, ReviewItem::Why::Slow});
    }
    std::stable_sort(missed.begin(), missed.end(), [](const ReviewItem& x, const ReviewItem& y) {
        if (MissedFirstTime(x.fact) != MissedFirstTime(y.fact))
            return MissedFirstTime(x.fact) > MissedFirstTime(y.fact);
        if (x.fact.ShareRight() != y.fact.ShareRight()) return x.fact.ShareRight() < y.fact.ShareRight();
        return x.fact.MeanMs() > y.fact.MeanMs();
    });
    std::stable_sort(slow.begin(), slow.end(),
                     [](const ReviewItem& x, const ReviewItem& y) { return x.fact.MeanMs() > y.fact.MeanMs(); });
    // The cut falls on the slow facts first: 6 missed and 5 slow with a count of 8 keep the 2
    // slowest.
    missed.insert(missed.end(), slow.begin(), slow.end());
    if (missed.size() > count) missed.resize(count);
    return missed;
}

QString ReviewText(std::int32_t operation, const ReviewItem& item) {
    if (item.why == ReviewItem::Why::Slow) return words::SlowReview(operation, item.fact);
    return words::MissedReview(operation, item.fact, MissedFirstTime(item.fact));
}

}  // namespace parents
