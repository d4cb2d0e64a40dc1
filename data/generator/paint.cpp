/*
 * Builds and paints the motifs that several pictures share: stars, sparkles, clouds, confetti and
 * text turned into outlines. The Draw functions work in the caller's coordinates and put the
 * painter's state back afterwards, so they can be called between other drawing steps. Shapes are
 * built as paths first and then filled with a gradient and edged with a pen from OutlinePen.
 * Confetti takes its places from a Scatter seeded by the caller, and text takes its family from
 * TextFamily.
 */
#include "paint.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QStringList>

#include <array>
#include <cmath>
#include <numbers>

namespace datagen {

// The pixels of a new QImage are uninitialised, so the fill is what makes the canvas transparent.
// Premultiplied ARGB is the format QPainter blends into fastest.
QImage NewCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void PrepareFor(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPen OutlinePen(double width, const QColor& colour) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

double Scatter::Next() {
    // Numerical Recipes' 32-bit linear congruential step; the top 24 bits make the fraction.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, so the largest result is 16777215 / 16777216, just under
    // 1. Callers that turn the fraction into an array index rely on it not reaching 1.
    return static_cast<double>(state >> 8) / 16777216.0;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The -90 puts the
// first point straight up, as y grows downwards, and a positive angle turns the star clockwise.
QPainterPath StarPath(QPointF centre, double outerRadius, double innerRadius, double degrees) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outerRadius : innerRadius;
        const double angle = (degrees - 90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void DrawStar(QPainter& painter, QPointF centre, double radius, double degrees, double opacity) {
    painter.save();
    // Multiplying keeps a fade the caller has already set: 0.5 on a painter at 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    const QPainterPath star = StarPath(centre, radius, radius * 0.5, degrees);
    QRadialGradient fill(centre - QPointF(radius * 0.25, radius * 0.3), radius * 1.1);
    fill.setColorAt(0.0, QColor(0xFF, 0xF4, 0xB0));
    fill.setColorAt(0.45, ink::Gold);
    fill.setColorAt(1.0, ink::GoldDark);
    // The edge grows with the star but stays at least 1 wide: radius 20 gives 3.2, radius 5 would
    // give 0.8 and gets 1.
    painter.setPen(OutlinePen(std::max(1.0, radius * 0.16), QColor(0xC9, 0x7A, 0x10)));
    painter.setBrush(fill);
    painter.drawPath(star);
    // A little shine on the upper left arm.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(centre + QPointF(-radius * 0.22, -radius * 0.28), radius * 0.13, radius * 0.19);
    painter.restore();
}

void DrawSparkle(QPainter& painter, QPointF centre, double radius, double opacity) {
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    QPainterPath path;
    // The control points sit close to the centre and pull each side inwards. Halfway along, a side
    // passes 0.36 of the radius from both axes, where a straight edge would pass at 0.5.
    const double waist = radius * 0.22;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(255, 255, 255));
    glow.setColorAt(0.5, QColor(0xFF, 0xF6, 0xA8));
    glow.setColorAt(1.0, QColor(0xFF, 0xE0, 0x4A));
    painter.setPen(OutlinePen(std::max(0.8, radius * 0.08), QColor(0xE8, 0xA8, 0x20)));
    painter.setBrush(glow);
    painter.drawPath(path);
    painter.restore();
}

void DrawCloud(QPainter& painter, QPointF centre, double width, double opacity) {
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // All cloud measures are in hundredths of the width. The puffs reach from -48 to 50 of these
    // units, so the cloud comes out 98 percent as wide as asked.
    const double u = width / 100.0;
    QPainterPath cloud;
    // With the default odd-even rule, places covered by two puffs would become holes.
    cloud.setFillRule(Qt::WindingFill);
    const std::array<std::array<double, 3>, 5> puffs{{
        {-30, 4, 18},
        {-12, -8, 24},
        {12, -12, 26},
        {32, 0, 18},
        {0, 6, 22},
    }};
    for (const auto& p : puffs) {
        cloud.addEllipse(centre + QPointF(p[0] * u, p[1] * u), p[2] * u, p[2] * u);
    }
    // A bar with fully rounded ends fills the gaps between the puffs along the bottom.
    cloud.addRoundedRect(QRectF(centre.x() - 44 * u, centre.y() - 2 * u, 88 * u, 22 * u), 11 * u, 11 * u);
    // Merging the pieces into one contour keeps the pen from drawing the circles' edges inside the
    // cloud.
    cloud = cloud.simplified();

    QLinearGradient fill(centre + QPointF(0, -38 * u), centre + QPointF(0, 20 * u));
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(0.7, QColor(255, 255, 255));
    fill.setColorAt(1.0, QColor(0xDD, 0xEB, 0xF7));
    painter.setPen(OutlinePen(std::max(1.0, 2.2 * u), QColor(0xB9, 0xD2, 0xE8)));
    painter.setBrush(fill);
    painter.drawPath(cloud);
    painter.restore();
}

void DrawConfetti(QPainter& painter, const QRectF& area, int amount, std::uint32_t seed, const QRectF& keepClear) {
    static const std::array<QColor, 7> colours{
        QColor(0xFF, 0x5A, 0x5F), QColor(0xFF, 0xC8, 0x2E), QColor(0x3F, 0xA7, 0xFF), QColor(0x4C, 0xD3, 0x7A),
        QColor(0xB4, 0x7C, 0xFF), QColor(0xFF, 0x7E, 0xB9), QColor(0xFF, 0x94, 0x2E),
    };
    Scatter scatter(seed);
    painter.save();
    int placed = 0;
    // The limit of 20 attempts for each piece ends the loop even when keepClear covers the whole
    // area; fewer pieces are then drawn than asked.
    for (int attempt = 0; placed < amount && attempt < amount * 20; ++attempt) {
        // Every random number of an attempt is drawn before the place is tested, so a rejected
        // attempt uses up as many as an accepted one. Changing keepClear therefore does not shift
        // the candidates that follow.
        const QPointF at(scatter.Between(area.left(), area.right()), scatter.Between(area.top(), area.bottom()));
        const auto colour = colours[static_cast<std::size_t>(scatter.Next() * colours.size())];
        const double kind = scatter.Next();
        const double angle = scatter.Between(0, 180);
        const double size = scatter.Between(0.8, 1.25);
        // The default null rectangle means no clear zone, and skipping it here avoids dividing by
        // its zero half-width.
        if (!keepClear.isNull()) {
            const QPointF d = at - keepClear.center();
            const double ex = d.x() / (keepClear.width() / 2);
            const double ey = d.y() / (keepClear.height() / 2);
            // The offset is measured in half-axes of the ellipse. In a 100 x 60 zone, a place 30
            // right and 15 below the centre gives 0.6 and 0.5, a sum of 0.61, and is rejected.
            if (ex * ex + ey * ey < 1.0) {
                continue;
            }
        }
        ++placed;
        painter.save();
        painter.translate(at);
        painter.rotate(angle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // About 55 percent of the pieces are paper strips, 25 percent dots and the rest streamers.
        if (kind < 0.55) {
            painter.drawRoundedRect(QRectF(-4.0 * size, -2.0 * size, 8.0 * size, 4.0 * size), 1.0, 1.0);
        } else if (kind < 0.8) {
            painter.drawEllipse(QPointF(0, 0), 2.6 * size, 2.6 * size);
        } else {
            // A curly streamer.
            QPainterPath curl;
            curl.moveTo(-6 * size, 0);
            curl.cubicTo(-3 * size, -5 * size, 0, 5 * size, 3 * size, 0);
            curl.cubicTo(4.5 * size, -2.5 * size, 6 * size, -2.5 * size, 7 * size, 0);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, 2.0 * size, Qt::SolidLine, Qt::RoundCap));
            painter.drawPath(curl);
        }
        painter.restore();
    }
    painter.restore();
}

// The font database needs a running QGuiApplication. When no listed family is installed, the first
// name is returned anyway and Qt substitutes a font of its own choice.
QString TextFamily() {
    static const QStringList preferred{"Comic Neue", "DejaVu Sans", "Liberation Sans"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            return family;
        }
    }
    return preferred.front();
}

QPainterPath TextPath(const QString& text, double pixelSize, QPointF origin, bool bold) {
    QFont font(TextFamily());
    // QFont takes whole pixels only, so a size of 11.5 becomes 12.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    // Hinting would bend the outlines to fit the pixel grid, and NoFontMerging keeps Qt from
    // borrowing missing characters from another family.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    QPainterPath path;
    path.addText(origin, font, text);
    return path;
}

}  // namespace datagen
