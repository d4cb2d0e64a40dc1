/*
 * Paints the small pictures with QPainter: two button glyphs, two icons built around the
 * character's head, and a round logo. Each Render function makes an image, prepares a painter,
 * draws from back to front and ends the painter before returning the image. The two icons keep
 * their drawing in separate Paint functions that take any painter, so the same shapes can also go
 * to a vector file. Lengths are multiples of a unit or share derived from the requested size, so a
 * double-size picture is drawn afresh rather than enlarged.
 */
#include "badges.h"

#include "hero.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace datagen {

namespace {

// The face of a glyph: a soft cushion, white at the top, with a thin outline. Returns the
// face's rectangle; everything outside it is the button's own colour.
QRectF DrawGlyphFace(QPainter& p, int width, int height, const QColor& tint) {
    // The glyph images are created with uninitialised pixels, so this fill must cover the whole
    // area before anything else is drawn.
    p.fillRect(QRectF(0, 0, width, height), ButtonFace);
    // The shorter side counts as 43 units: a 51 x 43 glyph has a unit of 1 pixel, and its 102 x 86
    // twin a unit of 2.
    const double unit = std::min(width, height) / 43.0;
    const QRectF face(1.5 * unit, 1.5 * unit, width - 3.0 * unit, height - 3.0 * unit);
    const double corner = 9.0 * unit;
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(1.0, tint);
    p.setPen(OutlinePen(1.3 * unit, tint.darker(160)));
    p.setBrush(fill);
    p.drawRoundedRect(face, corner, corner);
    return face;
}

}  // namespace

QImage RenderValidateGlyph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    PrepareFor(p);
    const QRectF face = DrawGlyphFace(p, width, height, QColor(0xD8, 0xF5, 0xD2));
    // Measured on the face, not the image: at 51 x 43 the face is 48 x 40, so the unit is again 1
    // pixel. Taking the shorter side keeps the tick inside on any shape.
    const double unit = std::min(face.width(), face.height()) / 40.0;
    const QPointF c = face.center();

    QPainterPath tick;
    tick.moveTo(c + QPointF(-11.5 * unit, 0.5 * unit));
    tick.lineTo(c + QPointF(-3.5 * unit, 8.5 * unit));
    tick.lineTo(c + QPointF(12.5 * unit, -9.5 * unit));

    // Dark edge, green body, a lighter stripe along the top for a glossy look.
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(11.5 * unit, QColor(0x1E, 0x6E, 0x2A)));
    // The three strokes follow the same path, each narrower than the one beneath, so their order
    // matters. The dark one sits slightly lower, which makes the edge thicker below, and the light
    // one is shifted up and left.
    p.drawPath(tick.translated(0, 0.8 * unit));
    p.setPen(OutlinePen(8.5 * unit, QColor(0x35, 0xB5, 0x45)));
    p.drawPath(tick);
    p.setPen(OutlinePen(2.6 * unit, QColor(0xA8, 0xEE, 0x9E)));
    p.drawPath(tick.translated(-0.6 * unit, -1.6 * unit));
    p.end();
    return image;
}

QImage RenderRetryGlyph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    PrepareFor(p);
    const QRectF face = DrawGlyphFace(p, width, height, QColor(0xFF, 0xE6, 0xC8));
    const double unit = std::min(face.width(), face.height()) / 40.0;
    const QPointF c = face.center() + QPointF(-0.5 * unit, 1.5 * unit);
    const double radius = 10.0 * unit;

    // Most of a circle, turning clockwise, with an arrow head at its end.
    const QRectF ring(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // Qt counts angles anticlockwise from three o'clock, so the negative sweep turns clockwise,
    // from 5 to 5 - 285 = -280 degrees, which is the same as 80. Without the move to the start, a
    // line would join the path's origin to the arc.
    arc.arcMoveTo(ring, 5);
    arc.arcTo(ring, 5, -285);
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(7.4 * unit, QColor(0xA8, 0x4A, 0x0A)));
    p.drawPath(arc);
    p.setPen(OutlinePen(4.8 * unit, QColor(0xFF, 0x8C, 0x1A)));
    p.drawPath(arc);

    // The arrow head at the end of the arc, pointing on clockwise.
    const double end = 80.0 * std::numbers::pi / 180.0;
    const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
    // The clockwise tangent at the arc's end, with y growing downwards; at 80 degrees it is about
    // (0.98, 0.17), to the right and slightly down. The vector after it points outwards from the
    // centre, at right angles to this one.
    const QPointF along(std::sin(end), std::cos(end));
    const QPointF across(std::cos(end), -std::sin(end));
    QPainterPath head;
    // A triangle reaching 8.5 units ahead of the arc's end and 2 behind it, so its base overlaps
    // the stroke and leaves no gap.
    head.moveTo(tip + along * (8.5 * unit));
    head.lineTo(tip - along * (2.0 * unit) + across * (7.5 * unit));
    head.lineTo(tip - along * (2.0 * unit) - across * (7.5 * unit));
    head.closeSubpath();
    p.setPen(OutlinePen(1.6 * unit, QColor(0xA8, 0x4A, 0x0A)));
    p.setBrush(QColor(0xFF, 0x8C, 0x1A));
    p.drawPath(head);

    p.end();
    return image;
}

QImage RenderIcon(int size) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    PrepareFor(p);
    PaintIcon(p, size);
    p.end();
    return image;
}

void PaintIcon(QPainter& p, int size) {
    const double r = size * 0.39;
    const QPointF centre(size / 2.0, size * 0.57);
    // The choice depends on the size passed in, not on the painter's scale: a vector picture
    // painted at 256 keeps the full drawing however small it is shown.
    if (size <= 24) {
        DrawSmallHeroFace(p, centre, r, std::max(1.0, size / 22.0));
    } else {
        // The outline is a share of the size with a floor, so it does not fade on small icons: 32
        // pixels give about 1.23, 64 about 2.46.
        DrawHeroFace(p, centre, r, std::max(1.2, size / 26.0));
    }
}

QImage RenderParentsIcon(int size) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    PrepareFor(p);
    PaintParentsIcon(p, size);
    p.end();
    return image;
}

void PaintParentsIcon(QPainter& p, int size) {
    const bool small = size <= 24;
    const double r = size * (small ? 0.33 : 0.335);
    const QPointF centre(size * 0.39, size * 0.47);
    if (small) {
        DrawSmallHeroFace(p, centre, r, std::max(1.0, size / 22.0));
    } else {
        DrawHeroFace(p, centre, r, std::max(1.2, size / 26.0));
    }

    // The card: white, outlined, its corners rounded; the bars stand on its lower edge.
    const double outline = small ? std::max(1.0, size / 16.0) : std::max(1.2, size / 40.0);
    // The card is drawn after the head so that it covers part of it. It ends at 0.97 of the size
    // both ways, leaving a margin for its outline.
    const QRectF card(size * 0.53, size * 0.54, size * 0.44, size * 0.43);
    const double corner = size * 0.08;
    p.setPen(OutlinePen(outline));
    p.setBrush(ink::White);
    p.drawRoundedRect(card, corner, corner);

    struct Bar {
        double height;  // share of the card's inside
        QColor colour;
    };
    const std::vector<Bar> bars =
        small ? std::vector<Bar>{{0.45, QColor(0x3A, 0x9A, 0xE0)}, {0.85, QColor(0x35, 0xB5, 0x45)}}
              : std::vector<Bar>{
                    {0.35, QColor(0x3A, 0x9A, 0xE0)}, {0.60, ink::GoldDark}, {0.88, QColor(0x35, 0xB5, 0x45)}};
    // Leaves 0.30 of the size each way for the bars. At 64 pixels that is 19.2, so three bars get
    // steps of 6.4 each.
    const QRectF inside = card.adjusted(size * 0.07, size * 0.07, -size * 0.07, -size * 0.06);
    const double step = inside.width() / static_cast<double>(bars.size());
    const double gap = step * (small ? 0.22 : 0.18);
    // Small bars have no outline, as a stroke would take up much of a bar less than two pixels
    // wide at size 16.
    p.setPen(small ? QPen(Qt::NoPen) : OutlinePen(outline * 0.8, QColor(0x2E, 0x4A, 0x5E)));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double height = inside.height() * bars[i].height;
        // Half the gap on either side centres a bar in its step; since y grows downwards, its top
        // is the bottom less its height.
        const QRectF bar(inside.left() + step * static_cast<double>(i) + gap / 2, inside.bottom() - height, step - gap,
                         height);
        p.setBrush(bars[i].colour);
        p.drawRect(bar);
    }
}

QImage RenderLogo(int size) {
    QImage image = NewCanvas(size, size);
    QPainter p(&image);
    PrepareFor(p);
    const double u = size / 57.0;

    // A round sky-blue badge with a white rim.
    const QPointF centre(size / 2.0, size / 2.0);
    QRadialGradient sky(centre + QPointF(-8 * u, -10 * u), 34 * u);
    sky.setColorAt(0.0, QColor(0xA6, 0xE0, 0xFF));
    sky.setColorAt(1.0, QColor(0x3A, 0x9A, 0xE0));
    p.setPen(OutlinePen(1.4 * u));
    p.setBrush(Qt::white);
    // The white disc reaches 3 units beyond the blue one drawn over it, which leaves the rim. With
    // half its outline it extends to 28.3 units, just within the 28.5 available.
    p.drawEllipse(centre, 27.6 * u, 27.6 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(centre, 24.6 * u, 24.6 * u);

    // Drawn before the ribbon, whose upper edge rises to 33.5 units in the middle and so slightly
    // covers the bottom of the head, at 34.
    DrawHeroFace(p, QPointF(28.5 * u, 23.5 * u), 10.5 * u, 0.95 * u, Eyes::Happy, Mouth::Grin);

    // A ribbon across the lower part with the team's name.
    QPainterPath ribbon;
    ribbon.moveTo(2.5 * u, 36 * u);
    ribbon.quadTo(28.5 * u, 31 * u, 54.5 * u, 36 * u);
    ribbon.lineTo(54.5 * u, 49 * u);
    ribbon.quadTo(28.5 * u, 44 * u, 2.5 * u, 49 * u);
    ribbon.closeSubpath();
    p.setPen(OutlinePen(1.1 * u));
    p.setBrush(QColor(0xFF, 0x5A, 0x5F));
    p.drawPath(ribbon);

    // Builds the text at the origin, measures its real outline and shifts the middle of that to
    // the middle of the badge. Only the horizontal position is measured; the baseline is given in
    // badge units.
    const auto centred = [&](const QString& text, double pixelSize, double baseline) {
        QPainterPath path = TextPath(text, pixelSize * u, QPointF(0, 0));
        const QRectF bounds = path.boundingRect();
        return path.translated(size / 2.0 - bounds.center().x(), baseline * u);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(centred(QStringLiteral("Équipe"), 6.5, 40.2));
    p.drawPath(centred(QStringLiteral("Vostrel"), 9.0, 47.6));
    p.end();
    return image;
}

}  // namespace datagen
