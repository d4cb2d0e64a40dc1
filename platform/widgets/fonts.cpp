/*
 * Turns a requested family name into a font that carries an ordered list of families, from which
 * Qt takes the first one installed.
 */
#include "fonts.h"

#include <QStringList>

namespace platform {

namespace {

QStringList LookAlikes(const QString& family) {
    // The comparison is exact and case-sensitive; other names, "MS Sans Serif" among them, get the
    // last list.
    if (family == QLatin1String("Comic Sans MS"))
        return {family, QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")};
    if (family == QLatin1String("News Gothic MT"))
        return {family, QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"),
                QStringLiteral("DejaVu Sans Condensed")};
    return {family, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
            QStringLiteral("DejaVu Sans")};
}

}  // namespace

QFont GameFont(const QString& family, int pixelHeight, Weight weight) {
    QFont font;
    font.setFamilies(LookAlikes(family));
    // Qt ignores a height of zero or less.
    font.setPixelSize(pixelHeight);
    font.setBold(weight == Weight::Bold);
    return font;
}

QFont WindowFont() {
    return GameFont(QStringLiteral("MS Sans Serif"), 11);
}

}  // namespace platform
