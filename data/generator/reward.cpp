/*
 * Paints the reward picture: a furry animal waving in front of a sunburst, under an arched title.
 * RenderReward makes the canvas, fills it with the sunburst in output coordinates, then sets a
 * transform that fits the 600 x 400 scene into the requested size. DrawScene paints the rest in
 * scene coordinates, with the animal in its own smaller coordinates centred on its head.
 * Everything is layered from back to front, so the order of the calls decides what hides what.
 * Helpers leave their last pen and brush set, so each drawing step has to choose its own or
 * knowingly inherit them.
 */
#include "reward.h"

#include "paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

// The scene is drawn in a 600 x 400 box.
constexpr double SceneWidth = 600.0;
// DrawScene places things by literal numbers within this box, so changing its size means moving
// them as well.
constexpr double SceneHeight = 400.0;

const QColor Fur{0x8E, 0xA0, 0xBC};
const QColor FurDark{0x6E, 0x80, 0x9E};
const QColor FurLight{0xEE, 0xF2, 0xF8};
const QColor Pink{0xF7, 0xB0, 0xC0};
const QColor NoseColour{0x2E, 0x2A, 0x36};
const QColor MouthInside{0x9C, 0x2F, 0x3A};
const QColor Tongue{0xFF, 0x7F, 0x8A};

// Width of the main outlines, in the animal's coordinates; DrawScene's scale of 0.92 makes them
// slightly thinner.
constexpr double Line = 4.0;

void DrawSunburst(QPainter& p, const QRectF& area, QPointF centre) {
    p.fillRect(area, QColor(0xFF, 0xD7, 0x6A));
    // Longer than the diagonal, so the rays run past every corner as long as the centre lies
    // inside the area.
    const double reach = std::hypot(area.width(), area.height()) * 1.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE6, 0x96));
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        // Each ray is 10 degrees wide and followed by a gap of 10: ray 1 runs from 20 to 30
        // degrees. The even and odd multiples of pi / rays fill the circle exactly once.
        const double a0 = (i * 2.0) * std::numbers::pi / rays;
        const double a1 = (i * 2.0 + 1.0) * std::numbers::pi / rays;
        QPainterPath ray;
        ray.moveTo(centre);
        ray.lineTo(centre + QPointF(std::cos(a0), std::sin(a0)) * reach);
        ray.lineTo(centre + QPointF(std::cos(a1), std::sin(a1)) * reach);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    // The radius is in output units, as the scene's scale is not yet set here. Past it the last,
    // fully transparent colour continues, so filling the whole area changes nothing there.
    QRadialGradient glow(centre, 260);
    glow.setColorAt(0.0, QColor(255, 255, 240, 230));
    glow.setColorAt(0.5, QColor(255, 250, 220, 90));
    glow.setColorAt(1.0, QColor(255, 250, 220, 0));
    p.setBrush(glow);
    p.drawRect(area);
    // Warmer towards the edges, so the middle shines.
    QRadialGradient edge(centre, reach * 0.5);
    // Clear up to 0.6 of the gradient's radius. At 600 x 400 the reach is about 865, so the tint
    // starts some 260 from the centre and is strongest from 433 on.
    edge.setColorAt(0.6, QColor(255, 150, 40, 0));
    edge.setColorAt(1.0, QColor(255, 150, 40, 110));
    p.setBrush(edge);
    p.drawRect(area);
}

// Draws two arcs, the outer one 12 units further out. Angles start at three o'clock and run
// counterclockwise. The outer arc begins 6 degrees later and is 12 shorter, so both share a
// middle: from -20, they cover -20 to 20 and -14 to 14, facing right.
void DrawMotionArcs(QPainter& p, QPointF centre, double radius, double fromDegrees) {
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(3.2, QColor(0x5B, 0x3A, 0x29, 170)));
    const QRectF inner(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QRectF outer = inner.adjusted(-12, -12, 12, 12);
    // Qt counts arc angles in sixteenths of a degree.
    p.drawArc(inner, static_cast<int>(fromDegrees * 16), 40 * 16);
    p.drawArc(outer, static_cast<int>((fromDegrees + 6) * 16), 28 * 16);
}

void DrawTail(QPainter& p) {
    QPainterPath tail;
    tail.moveTo(-80, 170);
    tail.cubicTo(-170, 170, -236, 80, -206, -8);
    tail.cubicTo(-176, 40, -128, 92, -60, 112);
    tail.closeSubpath();
    p.setPen(OutlinePen(Line));
    p.setBrush(Fur);
    p.drawPath(tail);
    p.save();
    // The pale tip is a plain ellipse larger than the tail's end, so the clip cuts it to the
    // tail's shape.
    p.setClipPath(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(FurLight);
    p.drawEllipse(QPointF(-206, 4), 30, 40);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(Line));
    // The tip has covered the inner half of the outline, so the outline is drawn again on top.
    p.drawPath(tail);
    DrawMotionArcs(p, QPointF(-200, 20), 48, 100);
}

// The flat lower edge at 220 lands at 274 + 0.92 * 220, about 476 in the scene, so it falls below
// the 400 high box. Raising the animal or shrinking it could bring that edge into view.
void DrawBody(QPainter& p) {
    QPainterPath body;
    body.moveTo(-96, 60);
    body.cubicTo(-150, 90, -165, 150, -168, 220);
    body.lineTo(168, 220);
    body.cubicTo(165, 150, 150, 90, 96, 60);
    body.closeSubpath();
    p.setPen(OutlinePen(Line));
    p.setBrush(Fur);
    p.drawPath(body);

    // A fluffy white chest.
    QPainterPath chest;
    chest.moveTo(-62, 70);
    chest.lineTo(62, 70);
    chest.lineTo(70, 110);
    chest.lineTo(48, 104);
    chest.lineTo(56, 140);
    chest.lineTo(30, 128);
    chest.lineTo(22, 168);
    chest.lineTo(0, 148);
    chest.lineTo(-22, 168);
    chest.lineTo(-30, 128);
    chest.lineTo(-56, 140);
    chest.lineTo(-48, 104);
    chest.lineTo(-70, 110);
    chest.closeSubpath();
    p.setPen(OutlinePen(3.0));
    p.setBrush(FurLight);
    p.drawPath(chest);
}

void DrawWavingArm(QPainter& p) {
    const QPointF shoulder(108, 120);
    const QPointF paw(186, -26);
    p.setBrush(Qt::NoBrush);
    // A line has no separate outline, so the arm is stroked twice: 58 wide in ink, then 50 in fur,
    // which leaves a border of 4 on each side.
    p.setPen(QPen(ink::Outline, 50 + 2 * Line, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, paw);
    p.setPen(QPen(Fur, 50, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, paw);
    // The open paw, palm to the child.
    p.setPen(OutlinePen(Line));
    p.setBrush(Fur);
    p.drawEllipse(paw + QPointF(0, -10), 36, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(Pink);
    p.drawEllipse(paw + QPointF(0, 0), 17, 14);
    const std::array<QPointF, 4> toes{QPointF(-22, -22), QPointF(-8, -32), QPointF(8, -32), QPointF(22, -22)};
    for (const QPointF& toe : toes) {
        p.drawEllipse(paw + toe, 7, 7.5);
    }
    // The two pairs of arcs face right and left of the paw. Their radius of 52 keeps them clear of
    // the paw, which is 36 wide from its centre.
    DrawMotionArcs(p, paw + QPointF(0, -10), 52, -20);
    DrawMotionArcs(p, paw + QPointF(0, -10), 52, 150);
}

void DrawHead(QPainter& p) {
    // Ears.
    for (double side : {-1.0, 1.0}) {
        // The side factor of -1 or 1 mirrors the x values. Ears come before the head, which then
        // covers their lower ends.
        QPainterPath ear;
        ear.moveTo(side * 92, -30);
        ear.quadTo(side * 108, -118, side * 80, -160);
        ear.quadTo(side * 40, -128, side * 22, -74);
        ear.closeSubpath();
        p.setPen(OutlinePen(Line));
        p.setBrush(FurDark);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(side * 80, -50);
        inner.quadTo(side * 90, -110, side * 78, -134);
        inner.quadTo(side * 50, -112, side * 38, -74);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Pink);
        p.drawPath(inner);
    }

    // Head with fluffy cheeks.
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 98, 84);
    for (double side : {-1.0, 1.0}) {
        QPolygonF cheek;
        cheek << QPointF(side * 86, -28) << QPointF(side * 124, 20) << QPointF(side * 100, 22)
              << QPointF(side * 118, 52) << QPointF(side * 86, 50) << QPointF(side * 60, 60);
        QPainterPath fluff;
        fluff.addPolygon(cheek);
        // addPolygon does not close the shape by itself.
        fluff.closeSubpath();
        // Joining cheeks and tuft to the head gives one silhouette, so the outline runs around the
        // fur without seams across the face. The same path later serves as the clip for the mask.
        head = head.united(fluff);
    }
    QPolygonF fringe;
    fringe << QPointF(-40, -70) << QPointF(-22, -100) << QPointF(-10, -80) << QPointF(4, -106) << QPointF(16, -80)
           << QPointF(34, -96) << QPointF(40, -70);
    QPainterPath tuft;
    tuft.addPolygon(fringe);
    tuft.closeSubpath();
    head = head.united(tuft);

    QRadialGradient shade(QPointF(-30, -40), 150);
    shade.setColorAt(0.0, QColor(0xA8, 0xB8, 0xD0));
    shade.setColorAt(1.0, Fur);
    p.setPen(OutlinePen(Line));
    p.setBrush(shade);
    p.drawPath(head);

    // The pale mask around the eyes and the muzzle.
    p.save();
    // The muzzle ellipse reaches down to 86 while the head ends at 84, so without the clip it
    // would show below the chin.
    p.setClipPath(head);
    QPainterPath mask;
    // The three ellipses overlap; this rule keeps the overlaps filled when they are merged.
    mask.setFillRule(Qt::WindingFill);
    mask.addEllipse(QPointF(-38, -14), 36, 32);
    mask.addEllipse(QPointF(38, -14), 36, 32);
    mask.addEllipse(QPointF(0, 40), 70, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(FurLight);
    p.drawPath(mask.simplified());
    p.restore();

    // Eyes looking at the child, with a twinkle.
    for (double side : {-1.0, 1.0}) {
        const QPointF eye(side * 38, -18);
        p.setPen(OutlinePen(3.0));
        p.setBrush(Qt::white);
        p.drawEllipse(eye, 20, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3B, 0x24, 0x17));
        // The pupils move 2 units towards the nose, mirrored by side. The highlights add an offset
        // that is not mirrored, so the light falls from the same direction in both eyes: the large
        // ones sit at x 41 and -31, each 5 right of its pupil.
        p.drawEllipse(eye + QPointF(side * -2, 4), 13, 16);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + QPointF(side * -2 + 5, -3), 5.5, 5.5);
        p.drawEllipse(eye + QPointF(side * -2 - 4, 11), 2.5, 2.5);
        // Friendly raised brows.
        QPainterPath brow;
        brow.moveTo(eye + QPointF(-16, -34));
        brow.quadTo(eye + QPointF(0, -46), eye + QPointF(16, -34));
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(5.0, FurDark.darker(130)));
        p.drawPath(brow);
    }

    // Blush.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x7E, 0x95, 120));
    p.drawEllipse(QPointF(-70, 30), 15, 9);
    p.drawEllipse(QPointF(70, 30), 15, 9);

    // A wide open smile.
    QPainterPath mouth;
    mouth.moveTo(-48, 34);
    mouth.quadTo(0, 48, 48, 34);
    mouth.cubicTo(42, 92, -42, 92, -48, 34);
    mouth.closeSubpath();
    // The pen is still off from the blush, so this is only the fill. The outline waits until the
    // tongue is painted, which would otherwise cover part of it.
    p.setBrush(MouthInside);
    p.drawPath(mouth);
    p.save();
    // The tongue's ellipse goes down to 96, but the mouth ends at about 77, so the clip gives the
    // tongue its lower edge.
    p.setClipPath(mouth);
    p.setBrush(Tongue);
    p.drawEllipse(QPointF(2, 78), 26, 18);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(3.5));
    p.drawPath(mouth);
    // This short line joins the nose to the upper lip, whose middle is at 41. The nose is painted
    // afterwards and covers the line's upper end.
    p.drawLine(QPointF(0, 24), QPointF(0, 40));

    // Nose.
    QPainterPath nose;
    nose.moveTo(-22, 6);
    nose.quadTo(0, -4, 22, 6);
    nose.quadTo(20, 22, 0, 28);
    nose.quadTo(-20, 22, -22, 6);
    p.setPen(OutlinePen(2.0));
    p.setBrush(NoseColour);
    p.drawPath(nose);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(-7, 7), 6, 3.5);
}

void DrawTitle(QPainter& p) {
    const QString text = QStringLiteral("BRAVO !");
    // One colour for each character of the text, counted by position. The black one belongs to the
    // space, which is not drawn. A longer text needs more colours here, as the index is not
    // checked.
    const std::array<QColor, 7> colours{
        QColor(0xFF, 0x4F, 0x5E), QColor(0xFF, 0x9A, 0x1C), QColor(0x33, 0xB8, 0x55), QColor(0x3F, 0x8C, 0xFF),
        QColor(0xB4, 0x6B, 0xFF), QColor(0, 0, 0),          QColor(0xFF, 0x4F, 0xA3),
    };
    const double size = 118;
    // Family, size, weight and hinting match what TextPath sets, so the advances measured here fit
    // the outlines it returns.
    QFont font(TextFamily());
    font.setPixelSize(static_cast<int>(size));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const double spacing = 4;
    double total = 0;
    for (QChar c : text) {
        total += metrics.horizontalAdvance(c) + spacing;
    }
    // No spacing follows the last letter; leaving it in would push the title off centre to the
    // left.
    total -= spacing;

    // The letters sit on a gentle arch, each turned to follow it.
    const double radius = 900;
    // The baseline follows the top of a circle of radius 900 that peaks at y 118 in the middle of
    // the scene.
    const QPointF arcCentre(SceneWidth / 2, 118 + radius);
    double x = -total / 2;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const double advance = metrics.horizontalAdvance(c);
        if (c != QLatin1Char(' ')) {
            // Distance along the arc divided by the radius gives the angle in radians. A letter
            // whose middle is 180 right of centre gets 0.2, about 11.5 degrees, and its baseline
            // sits near (479, 136), some 18 lower than at the peak.
            const double angle = (x + advance / 2) / radius;
            // Starting half an advance to the left puts the middle of the letter's baseline at the
            // origin, so the rotation turns it around that point.
            QPainterPath glyph = TextPath(QString(c), size, QPointF(-advance / 2, 0));
            p.save();
            p.translate(arcCentre + QPointF(std::sin(angle), -std::cos(angle)) * radius);
            p.rotate(angle * 180.0 / std::numbers::pi);
            // A soft shadow, a white sticker edge, a dark outline and the colour.
            p.setBrush(Qt::NoBrush);
            p.setPen(OutlinePen(18, QColor(0x8A, 0x4B, 0x10, 70)));
            p.drawPath(glyph.translated(4, 6));
            // Strokes are centred on the letter's edge, so they must go from wide to narrow. The
            // ink reaches 8 outwards and the white 5, which leaves a dark rim of 3; the coloured
            // fill then covers the white inside the letter.
            p.setPen(OutlinePen(16, ink::Outline));
            p.drawPath(glyph);
            p.setPen(OutlinePen(10, Qt::white));
            p.drawPath(glyph);
            QLinearGradient fill(QPointF(0, -size * 0.75), QPointF(0, 0));
            const QColor colour = colours[static_cast<std::size_t>(i)];
            fill.setColorAt(0.0, colour.lighter(130));
            fill.setColorAt(1.0, colour);
            p.setPen(OutlinePen(2.5, colour.darker(150)));
            p.setBrush(fill);
            p.drawPath(glyph);
            p.restore();
        }
        // The space is not painted but still moves the position on.
        x += advance + spacing;
    }
}

void DrawScene(QPainter& p) {
    // Confetti comes first, so the animal is painted over it and no clear zone is needed. The
    // fixed seed repeats the same scatter in each picture size.
    DrawConfetti(p, QRectF(10, 120, 580, 270), 46, 2024);
    p.save();
    // The animal's origin, the centre of its head, lands at (300, 274).
    p.translate(300, 274);
    p.scale(0.92, 0.92);
    // Back to front: the body hides the root of the tail, the arm lies over the body, and the head
    // overlaps the shoulders.
    DrawTail(p);
    DrawBody(p);
    DrawWavingArm(p);
    DrawHead(p);
    p.restore();
    DrawStar(p, QPointF(46, 150), 20, -12);
    DrawStar(p, QPointF(560, 150), 17, 14);
    DrawSparkle(p, QPointF(92, 230), 10);
    DrawSparkle(p, QPointF(520, 330), 12);
    DrawSparkle(p, QPointF(570, 60), 9);
    DrawSparkle(p, QPointF(28, 40), 8);
    // Last, so that no star or sparkle covers a letter.
    DrawTitle(p);
}

}  // namespace

// Width and height set the layout, while pixelRatio only multiplies the pixels. A ratio of 2 draws
// the same composition with finer detail instead of enlarging a finished image.
QImage RenderReward(int width, int height, int pixelRatio) {
    QImage image = NewCanvas(width * pixelRatio, height * pixelRatio);
    QPainter p(&image);
    PrepareFor(p);
    if (pixelRatio != 1) {
        p.scale(pixelRatio, pixelRatio);
    }
    // The smaller ratio lets the whole scene fit, and the offset centres it. For 262 x 229 the
    // scale is about 0.437, leaving bands of about 27 above and below.
    const double scale = std::min(width / SceneWidth, height / SceneHeight);
    const QPointF offset((width - SceneWidth * scale) / 2, (height - SceneHeight * scale) / 2);
    // The sunburst fills the whole picture, bands included, so it is drawn before the scene's
    // transform. Its centre, (300, 250) in the scene, is therefore converted by hand: at 262 x 229
    // it becomes about (131, 136).
    DrawSunburst(p, QRectF(0, 0, width, height), offset + QPointF(300, 250) * scale);
    // Translation comes before scaling because the offset is in output units.
    p.translate(offset);
    p.scale(scale, scale);
    DrawScene(p);
    // Ends painting while the image still exists here, before it is handed back.
    p.end();
    return image;
}

}  // namespace datagen
