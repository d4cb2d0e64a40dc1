#include "review.h"

#include <QLocale>

#include <algorithm>

namespace parents {

namespace {

int MissedFirstTime(const record::FactStats& fact) {
    return fact.firstTries - fact.rightFirstTime;
}

QLocale French() {
    return QLocale(QLocale::French, QLocale::France);
}

}  // namespace

std::vector<ReviewItem> ToReview(const std::vector<record::FactStats>& facts, std::size_t count) {
    std::vector<ReviewItem> missed;
    std::vector<ReviewItem> slow;
    std::int64_t totalMs = 0;
    std::int64_t answers = 0;
    for (const record::FactStats& fact : facts) {
        totalMs += fact.totalMs;
        answers += fact.answers;
    }
    const double usualMs = answers > 0 ? double(totalMs) / double(answers) : 0.0;
    for (const record::FactStats& fact : facts) {
        if (MissedFirstTime(fact) > 0)
            missed.push_back({fact, ReviewItem::Why::Missed});
        else if (fact.answers > 0 && fact.MeanMs() >= 1.5 * usualMs && usualMs > 0)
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
    missed.insert(missed.end(), slow.begin(), slow.end());
    if (missed.size() > count) missed.resize(count);
    return missed;
}

QString FactText(std::int32_t operation, std::int32_t a, std::int32_t b) {
    const QString sign = operation == 1   ? QStringLiteral("\u2212")
                         : operation == 2 ? QStringLiteral("\u00d7")
                                          : QStringLiteral("+");
    return QStringLiteral("%1 %2 %3").arg(a).arg(sign).arg(b);
}

QString Plural(int count) {
    return count > 1 ? QStringLiteral("s") : QString();
}

QString PercentText(double share) {
    return QStringLiteral("%1\u00a0%").arg(qRound(share * 100.0));
}

QString SecondsText(double milliseconds) {
    return French().toString(milliseconds / 1000.0, 'f', 1) + QStringLiteral("\u00a0s");
}

QString PlayedText(std::int64_t milliseconds) {
    const std::int64_t minutes = milliseconds / 60000;
    if (minutes < 1) return QStringLiteral("moins d'une minute");
    if (minutes < 60) return QStringLiteral("%1\u00a0min").arg(minutes);
    return QStringLiteral("%1\u00a0h\u00a0%2\u00a0min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString FactDescription(std::int32_t operation, const record::FactStats& fact) {
    return QStringLiteral("%1 : %2 juste%3 du premier coup sur %4 (%5), temps moyen %6")
        .arg(FactText(operation, fact.a, fact.b))
        .arg(fact.rightFirstTime)
        .arg(Plural(fact.rightFirstTime))
        .arg(fact.firstTries)
        .arg(PercentText(fact.ShareRight()))
        .arg(SecondsText(fact.MeanMs()));
}

QString UnplayedDescription(std::int32_t operation, std::int32_t a, std::int32_t b) {
    return QStringLiteral("%1 : pas encore joué").arg(FactText(operation, a, b));
}

QString ReviewText(std::int32_t operation, const ReviewItem& item) {
    const QString fact = FactText(operation, item.fact.a, item.fact.b);
    if (item.why == ReviewItem::Why::Slow)
        return QStringLiteral("%1 : juste, mais lent (%2 en moyenne)").arg(fact).arg(SecondsText(item.fact.MeanMs()));
    const int missed = MissedFirstTime(item.fact);
    return QStringLiteral("%1 : %2 erreur%3 sur %4, %5 en moyenne")
        .arg(fact)
        .arg(missed)
        .arg(Plural(missed))
        .arg(item.fact.firstTries)
        .arg(SecondsText(item.fact.MeanMs()));
}

}  // namespace parents
