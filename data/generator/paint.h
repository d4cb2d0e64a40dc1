#pragma once
// The shared drawing style of every picture: one outline colour, rounded strokes, the same
// stars, sparkles, clouds and confetti everywhere, and text drawn as outlines.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace datagen {

namespace ink {
inline const QColor Outline{0x5B, 0x3A, 0x29};
inline const QColor Gold{0xFF, 0xD4, 0x3B};
inline const QColor GoldDark{0xF0, 0xA2, 0x1C};
inline const QColor White{0xFF, 0xFF, 0xFF};
}  // namespace ink

// A blank canvas, fully transparent, ready for antialiased drawing.
QImage NewCanvas(int width, int height);
// A painter with antialiasing and smooth transforms switched on.
void PrepareFor(QPainter& painter);

// A round-capped, round-joined pen of the outline colour (or another colour).
QPen OutlinePen(double width, const QColor& colour = ink::Outline);

// A small deterministic generator for scattering confetti and flowers.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state(seed) {}
    // A number in [0, 1).
    double Next();
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state;
};

// A five-pointed star, its points rounded by the outline.
QPainterPath StarPath(QPointF centre, double outerRadius, double innerRadius, double degrees);
// A golden star with outline and shine; opacity 0..1.
void DrawStar(QPainter& painter, QPointF centre, double radius, double degrees, double opacity = 1.0);
// A four-pointed twinkle, soft white-yellow.
void DrawSparkle(QPainter& painter, QPointF centre, double radius, double opacity = 1.0);
// A fluffy cloud made of overlapping circles, its width about `width`.
void DrawCloud(QPainter& painter, QPointF centre, double width, double opacity = 1.0);
// Confetti scattered in area, skipping the ellipse `keepClear`; `amount` pieces.
void DrawConfetti(QPainter& painter, const QRectF& area, int amount, std::uint32_t seed,
                  const QRectF& keepClear = QRectF());

// The family used for every text: the first installed of a fixed list of rounded, friendly
// families, so the choice never depends on anything but the installed fonts.
QString TextFamily();
// A text as an outline path, its baseline starting at origin, at the given pixel size.
QPainterPath TextPath(const QString& text, double pixelSize, QPointF origin, bool bold = true);

}  // namespace datagen
