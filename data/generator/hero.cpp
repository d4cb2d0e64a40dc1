/*
 * Paints the game's round character in a meadow and returns the finished picture as an image.
 * RenderFrame lays the picture down from back to front, and DrawHero turns a Pose and the Effects
 * into painter transforms and then calls one small painter for each part. The body parts are
 * measured in multiples of the radius r, with the origin at the centre of the body and y running
 * down, so they also serve the lone heads at other sizes. Parts overlap on purpose, so the calling
 * order decides which ends are hidden. The helpers share one QPainter and may leave its pen and
 * brush changed, so each step sets its own before drawing.
 */
#include "hero.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace datagen {

namespace {

// The palette of the character.
const QColor BodyLight{0xFF, 0xCB, 0x8A};
const QColor BodyMid{0xFF, 0xA5, 0x52};
const QColor BodyDark{0xF0, 0x86, 0x33};
const QColor Belly{0xFF, 0xE6, 0xC4};
const QColor EarInside{0xFF, 0xB0, 0xA0};
const QColor FootColour{0xEE, 0x7F, 0x2E};
const QColor EyeColour{0x3B, 0x24, 0x17};
const QColor MouthInside{0x9C, 0x2F, 0x3A};
const QColor Tongue{0xFF, 0x7F, 0x8A};
// The alpha of 140 lets the shading of the body show through the cheeks.
const QColor Cheek{0xFF, 0x6E, 0x78, 140};

// Both are in the units of the FrameWidth x FrameHeight area, not in output pixels; RenderFrame's
// scale turns them into pixels.
constexpr double BaseGround = 276.0;
constexpr double BaseRadius = 50.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The gradient is placed around the painter's origin, so a caller must first move the origin to
// the centre of the head. The light spot sits up and to the left; the far lower right edge is
// about 1.54 r away from it, past the 1.45 r radius, and so takes the plain dark colour.
QBrush BodyBrush(double r) {
    QRadialGradient fill(QPointF(-0.3 * r, -0.45 * r), 1.45 * r);
    fill.setColorAt(0.0, BodyLight);
    fill.setColorAt(0.5, BodyMid);
    fill.setColorAt(1.0, BodyDark);
    return fill;
}

// A limb or a tuft: a thick rounded stroke with an outline around it.
void DrawCapsule(QPainter& p, QPointF from, QPointF to, double width, const QColor& colour, double outline) {
    // The wider stroke goes first and the coloured one covers its middle, which leaves a border of
    // exactly `outline` on both sides and around the round ends. The ends reach half the stroke
    // width beyond `from` and `to`.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink::Outline, width + 2 * outline, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// The angle is counted from straight down and outwards: 0 hangs, 90 points sideways, 180 points
// up. With r 50, length 0.8 and 150 degrees on the right, the shoulder is at (43, 0) and the tip
// at 43 + 0.5 * 40 = 63 across and 0.866 * 40 = 34.6 up. It is separate from DrawArm because
// DrawHero needs the same point to place the trophy.
QPointF ArmTip(bool right, double degrees, double length, double r) {
    const double side = right ? 1.0 : -1.0;
    const QPointF shoulder(side * 0.86 * r, 0.0);
    return shoulder + QPointF(side * std::sin(Radians(degrees)), std::cos(Radians(degrees))) * (length * r);
}

void DrawArm(QPainter& p, bool right, double degrees, double length, double r, double outline) {
    const double side = right ? 1.0 : -1.0;
    const QPointF shoulder(side * 0.86 * r, 0.0);
    DrawCapsule(p, shoulder, ArmTip(right, degrees, length, r), 0.28 * r, BodyMid, outline);
}

// The centres lie about 0.99 r from the middle of the head, practically on its edge, so the head
// must be painted afterwards to cover the inner half of the ears.
void DrawEars(QPainter& p, double r, double outline) {
    for (double side : {-1.0, 1.0}) {
        const QPointF centre(side * 0.58 * r, -0.80 * r);
        p.setPen(OutlinePen(outline));
        p.setBrush(BodyMid);
        p.drawEllipse(centre, 0.25 * r, 0.25 * r);
        p.setPen(Qt::NoPen);
        p.setBrush(EarInside);
        p.drawEllipse(centre + QPointF(-side * 0.02 * r, 0.02 * r), 0.13 * r, 0.13 * r);
    }
}

void DrawTuft(QPainter& p, double r, double outline) {
    // Three soft locks of hair on top of the head, their roots hidden by the body.
    const std::array<std::array<double, 3>, 3> locks{{{-24, 0.34, -0.10}, {8, 0.42, 0.02}, {38, 0.30, 0.12}}};
    // A lock holds its lean in degrees from straight up (positive to the right), its length and
    // the x of its root, the last two in multiples of r. For r 50 the middle one runs from (1,
    // -43) to about (3.9, -63.8).
    for (const auto& lock : locks) {
        const QPointF root(lock[2] * r, -0.86 * r);
        const QPointF tip = root + QPointF(std::sin(Radians(lock[0])), -std::cos(Radians(lock[0]))) * (lock[1] * r);
        DrawCapsule(p, root, tip, 0.13 * r, BodyMid, outline);
    }
}

// `base` is the middle of the plinth's underside and h the height from there to the centre of the
// rim; the rim's ellipse rises another 0.07 h above that.
void DrawTrophy(QPainter& p, QPointF base, double h, double outline) {
    p.save();
    p.translate(base);
    QLinearGradient gold(QPointF(-0.45 * h, 0), QPointF(0.45 * h, 0));
    gold.setColorAt(0.0, QColor(0xFF, 0xF2, 0xA6));
    gold.setColorAt(0.4, QColor(0xFF, 0xD4, 0x3B));
    gold.setColorAt(1.0, QColor(0xE3, 0x9A, 0x14));

    // Handles first, so the cup covers their inner ends.
    for (double side : {-1.0, 1.0}) {
        QPainterPath handle;
        handle.moveTo(side * 0.30 * h, -0.95 * h);
        handle.cubicTo(side * 0.62 * h, -0.98 * h, side * 0.62 * h, -0.62 * h, side * 0.22 * h, -0.58 * h);
        p.setBrush(Qt::NoBrush);
        // The same two strokes as in DrawCapsule, here along a curve: a wide dark one, then the
        // coloured one on top.
        p.setPen(QPen(ink::Outline, 0.11 * h + 2 * outline, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handle);
        p.setPen(QPen(QColor(0xF5, 0xC0, 0x2E), 0.11 * h, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handle);
    }
    p.setPen(OutlinePen(outline));
    // Plinth and stem.
    p.setBrush(QColor(0x9A, 0x5E, 0x3A));
    p.drawRoundedRect(QRectF(-0.34 * h, -0.16 * h, 0.68 * h, 0.16 * h), 0.04 * h, 0.04 * h);
    p.setBrush(gold);
    // The pieces overlap by 0.01 to 0.02 h, foot over plinth, stem over foot and cup over stem, so
    // that no background shows between them.
    p.drawRoundedRect(QRectF(-0.24 * h, -0.26 * h, 0.48 * h, 0.11 * h), 0.03 * h, 0.03 * h);
    p.drawRect(QRectF(-0.07 * h, -0.46 * h, 0.14 * h, 0.21 * h));
    // Cup.
    QPainterPath cup;
    cup.moveTo(-0.40 * h, -1.0 * h);
    cup.lineTo(0.40 * h, -1.0 * h);
    cup.cubicTo(0.40 * h, -0.62 * h, 0.22 * h, -0.44 * h, 0, -0.44 * h);
    cup.cubicTo(-0.22 * h, -0.44 * h, -0.40 * h, -0.62 * h, -0.40 * h, -1.0 * h);
    cup.closeSubpath();
    p.drawPath(cup);
    // The darker ellipse across the top edge becomes the opening of the cup, so it has to follow
    // the cup.
    p.setBrush(QColor(0xC9, 0x86, 0x10));
    p.drawEllipse(QPointF(0, -1.0 * h), 0.40 * h, 0.07 * h);
    // Shine and emblem.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(QRectF(-0.30 * h, -0.90 * h, 0.07 * h, 0.30 * h), 0.035 * h, 0.035 * h);
    p.restore();
    // The move to `base` has been undone by now, so the star's place is counted from `base`
    // itself.
    DrawStar(p, base + QPointF(0.04 * h, -0.72 * h), 0.13 * h, 0);
}

// Drawn in body coordinates. The two ribbons cross, the red one over the blue one, and the disc
// comes last because it hides their lower ends: they stop at 0.62 to 0.66 r, while the disc spans
// 0.59 to 0.93 r.
void DrawMedal(QPainter& p, double r, double outline) {
    p.setPen(OutlinePen(outline * 0.8));
    QPainterPath left;
    left.moveTo(-0.34 * r, 0.30 * r);
    left.lineTo(-0.20 * r, 0.30 * r);
    left.lineTo(0.04 * r, 0.62 * r);
    left.lineTo(-0.08 * r, 0.66 * r);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(0.34 * r, 0.30 * r);
    right.lineTo(0.20 * r, 0.30 * r);
    right.lineTo(-0.04 * r, 0.62 * r);
    right.lineTo(0.08 * r, 0.66 * r);
    right.closeSubpath();
    p.setBrush(QColor(0x3F, 0x8C, 0xFF));
    p.drawPath(left);
    p.setBrush(QColor(0xFF, 0x4F, 0x5E));
    p.drawPath(right);
    QRadialGradient gold(QPointF(-0.05 * r, 0.68 * r), 0.22 * r);
    gold.setColorAt(0.0, QColor(0xFF, 0xF2, 0xA6));
    gold.setColorAt(1.0, QColor(0xF0, 0xA8, 0x1C));
    p.setPen(OutlinePen(outline));
    p.setBrush(gold);
    p.drawEllipse(QPointF(0, 0.76 * r), 0.17 * r, 0.17 * r);
    DrawStar(p, QPointF(0, 0.77 * r), 0.10 * r, 0);
}

// `side` is -1 for the eye on the left of the picture and 1 for the one on the right. It places
// the eye and mirrors the sad lid; the other shapes are the same on both sides, so their
// highlights fall the same way.
void DrawEye(QPainter& p, Eyes eyes, double side, double r, double outline) {
    const QPointF centre(side * 0.30 * r, -0.18 * r);
    p.save();
    p.translate(centre);
    switch (eyes) {
    case Eyes::Open:
    case Eyes::Wide: {
        // Wide is the open eye enlarged about its own centre, highlights included: at r 50 its
        // half height goes from 7.5 to about 8.6.
        const double grow = eyes == Eyes::Wide ? 1.15 : 1.0;
        p.setPen(Qt::NoPen);
        p.setBrush(EyeColour);
        p.drawEllipse(QPointF(0, 0), 0.105 * r * grow, 0.15 * r * grow);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.035 * r, -0.06 * r) * grow, 0.045 * r * grow, 0.045 * r * grow);
        p.drawEllipse(QPointF(-0.035 * r, 0.06 * r) * grow, 0.02 * r * grow, 0.02 * r * grow);
        break;
    }
    case Eyes::Sad: {
        // Eyes cast down, the upper lids sloping towards the outside.
        QPainterPath eye;
        eye.addEllipse(QPointF(0, 0.02 * r), 0.10 * r, 0.13 * r);
        QPainterPath lid;
        // Despite its name, `lid` outlines the part of the eye that stays visible. Its upper edge
        // is at -0.02 r on the outer side and -0.14 r on the inner side, so the intersection takes
        // more off the outer top of the eye.
        lid.moveTo(side * 0.2 * r, -0.02 * r);
        lid.lineTo(-side * 0.2 * r, -0.14 * r);
        lid.lineTo(-side * 0.2 * r, 0.3 * r);
        lid.lineTo(side * 0.2 * r, 0.3 * r);
        lid.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(EyeColour);
        p.drawPath(eye.intersected(lid));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(-side * 0.03 * r, 0.07 * r), 0.035 * r, 0.035 * r);
        break;
    }
    case Eyes::Happy: {
        QPainterPath arc;
        arc.moveTo(-0.11 * r, 0.05 * r);
        // A quadratic curve goes only halfway towards its control point: with ends at 0.05 r and
        // control at -0.16 r, the arch peaks at -0.055 r. Closed eyes use the same form bent
        // downwards.
        arc.quadTo(0, -0.16 * r, 0.11 * r, 0.05 * r);
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(0.065 * r, EyeColour));
        p.drawPath(arc);
        break;
    }
    case Eyes::Closed: {
        QPainterPath arc;
        arc.moveTo(-0.11 * r, -0.02 * r);
        arc.quadTo(0, 0.11 * r, 0.11 * r, -0.02 * r);
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(0.06 * r, EyeColour));
        p.drawPath(arc);
        break;
    }
    }
    p.restore();
    (void)outline;
}

void DrawBrows(QPainter& p, Brows brows, double r) {
    if (brows == Brows::None) {
        return;
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(0.045 * r, EyeColour));
    for (double side : {-1.0, 1.0}) {
        QPainterPath brow;
        if (brows == Brows::Raised) {
            brow.moveTo(side * 0.40 * r, -0.42 * r);
            brow.quadTo(side * 0.30 * r, -0.52 * r, side * 0.19 * r, -0.45 * r);
        } else {
            // The sad brow: its inner end, at -0.47 r, is higher than its outer end, at -0.36 r.
            // This branch takes whatever is neither None nor Raised, so a new kind of brow needs
            // its own case.
            brow.moveTo(side * 0.42 * r, -0.36 * r);
            brow.quadTo(side * 0.30 * r, -0.38 * r, side * 0.18 * r, -0.47 * r);
        }
        p.drawPath(brow);
    }
}

void DrawMouth(QPainter& p, Mouth mouth, double r, double outline) {
    p.save();
    // The mouth shapes below are measured from this point, 0.10 r under the centre of the face.
    p.translate(0, 0.10 * r);
    switch (mouth) {
    case Mouth::Smile: {
        QPainterPath smile;
        smile.moveTo(-0.16 * r, 0.06 * r);
        smile.quadTo(0, 0.24 * r, 0.16 * r, 0.06 * r);
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(0.06 * r, EyeColour));
        p.drawPath(smile);
        break;
    }
    case Mouth::Grin: {
        QPainterPath grin;
        grin.moveTo(-0.21 * r, 0.04 * r);
        grin.quadTo(0, 0.10 * r, 0.21 * r, 0.04 * r);
        grin.cubicTo(0.20 * r, 0.32 * r, 0.08 * r, 0.42 * r, 0, 0.42 * r);
        grin.cubicTo(-0.08 * r, 0.42 * r, -0.20 * r, 0.32 * r, -0.21 * r, 0.04 * r);
        grin.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(MouthInside);
        p.drawPath(grin);
        p.save();
        // The tongue reaches down to 0.51 r but the mouth ends at 0.42 r, so the clip cuts it to
        // the mouth's shape. The clip must be gone before the outline is drawn, or the outer half
        // of that line would be lost; the outline comes last to cover the cut edge.
        p.setClipPath(grin);
        p.setBrush(Tongue);
        p.drawEllipse(QPointF(0.01 * r, 0.40 * r), 0.14 * r, 0.11 * r);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(outline * 0.9, EyeColour));
        p.drawPath(grin);
        break;
    }
    case Mouth::Oh: {
        p.setPen(OutlinePen(outline * 0.8, EyeColour));
        p.setBrush(MouthInside);
        p.drawEllipse(QPointF(0, 0.15 * r), 0.075 * r, 0.095 * r);
        break;
    }
    case Mouth::Frown: {
        QPainterPath frown;
        frown.moveTo(-0.12 * r, 0.22 * r);
        frown.quadTo(0, 0.10 * r, 0.12 * r, 0.22 * r);
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(0.055 * r, EyeColour));
        p.drawPath(frown);
        break;
    }
    case Mouth::Wobbly: {
        QPainterPath wave;
        wave.moveTo(-0.15 * r, 0.18 * r);
        wave.quadTo(-0.075 * r, 0.10 * r, 0, 0.17 * r);
        wave.quadTo(0.075 * r, 0.24 * r, 0.15 * r, 0.16 * r);
        p.setBrush(Qt::NoBrush);
        p.setPen(OutlinePen(0.05 * r, EyeColour));
        p.drawPath(wave);
        break;
    }
    }
    p.restore();
}

void DrawFace(QPainter& p, const Pose& pose, double r, double outline) {
    p.save();
    // `look` is a share of r and shifts cheeks, eyes, brows and mouth together, which makes the
    // head seem to turn. For r 50 a look of (-0.03, 0.06) moves the face 1.5 left and 3 down.
    p.translate(pose.look * r);
    p.setPen(Qt::NoPen);
    p.setBrush(Cheek);
    for (double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(side * 0.53 * r, 0.06 * r), 0.13 * r, 0.085 * r);
    }
    DrawEye(p, pose.eyes, -1.0, r, outline);
    DrawEye(p, pose.eyes, 1.0, r, outline);
    DrawBrows(p, pose.brows, r);
    DrawMouth(p, pose.mouth, r, outline);
    p.restore();
}

// Positive degrees turn the foot clockwise on the screen, about its own centre. The pair 28 and
// -28 for spread feet therefore lifts the outer end of both.
void DrawFoot(QPainter& p, QPointF centre, double degrees, double r, double outline, bool sole) {
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    p.setPen(OutlinePen(outline));
    p.setBrush(FootColour);
    if (sole) {
        // Seen from below: a round sole with a soft pad and three toe beans.
        p.drawEllipse(QPointF(0, 0), 0.22 * r, 0.20 * r);
        p.setPen(Qt::NoPen);
        p.setBrush(EarInside);
        p.drawEllipse(QPointF(0, 0.05 * r), 0.10 * r, 0.08 * r);
        for (int toe = -1; toe <= 1; ++toe) {
            // The outer toes sit 0.02 r lower than the middle one, at -0.07 r against -0.09 r, so
            // the three form a slight arch.
            p.drawEllipse(QPointF(toe * 0.09 * r, -0.09 * r + std::abs(toe) * 0.02 * r), 0.04 * r, 0.04 * r);
        }
    } else {
        p.drawEllipse(QPointF(0, 0), 0.27 * r, 0.15 * r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QPointF(-0.06 * r, -0.05 * r), 0.12 * r, 0.05 * r);
    }
    p.restore();
}

void DrawWobbleLines(QPainter& p, int count, double r) {
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(0.04 * r, QColor(0x5B, 0x3A, 0x29, 150)));
    // The arcs are centred on the body at 1.22 and 1.38 r, clear of its edge. The left pair is
    // centred on 165 degrees and the right pair on 15, mirror images of one another; a count of 1
    // gives the left pair alone, and anything above gives both.
    const QRectF inner(-1.22 * r, -1.22 * r, 2.44 * r, 2.44 * r);
    const QRectF outer(-1.38 * r, -1.38 * r, 2.76 * r, 2.76 * r);
    // Qt measures arcs counter-clockwise from three o'clock, in sixteenths of a degree.
    p.drawArc(inner, 150 * 16, 30 * 16);
    p.drawArc(outer, 155 * 16, 20 * 16);
    if (count > 1) {
        p.drawArc(inner, 0, 30 * 16);
        p.drawArc(outer, 5 * 16, 20 * 16);
    }
}

// Two bubbles of growing size lead up and to the right from the mouth to the cloud.
void DrawSigh(QPainter& p, QPointF mouth, double r) {
    p.setPen(OutlinePen(0.03 * r, QColor(0xA9, 0xC4, 0xDC)));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(mouth + QPointF(0.66 * r, -0.14 * r), 0.07 * r, 0.07 * r);
    p.drawEllipse(mouth + QPointF(0.90 * r, -0.34 * r), 0.10 * r, 0.10 * r);
    DrawCloud(p, mouth + QPointF(1.28 * r, -0.72 * r), 0.85 * r);
}

// `amount` sets both strength and size: at 0.35 the puffs are drawn at 35 per cent opacity and at
// 0.35 of their full radii. Above 1 the opacity stops growing but the size does not.
void DrawDust(QPainter& p, QPointF ground, double r, double amount) {
    if (amount <= 0) {
        return;
    }
    p.save();
    p.setOpacity(std::min(1.0, amount));
    p.setPen(OutlinePen(0.03 * r, QColor(0xC8, 0xB8, 0x9A)));
    p.setBrush(QColor(0xF6, 0xEE, 0xDD));
    for (double side : {-1.0, 1.0}) {
        const QPointF base = ground + QPointF(side * 1.05 * r, -0.10 * r);
        p.drawEllipse(base, 0.16 * r * amount, 0.12 * r * amount);
        // The outer puffs close in on the first as the dust shrinks, because their offsets are
        // scaled by `amount` too; the first puff keeps its distance from the character.
        p.drawEllipse(base + QPointF(side * 0.22 * r, -0.08 * r) * amount, 0.11 * r * amount, 0.09 * r * amount);
        p.drawEllipse(base + QPointF(side * 0.36 * r, 0.02 * r) * amount, 0.07 * r * amount, 0.06 * r * amount);
    }
    p.restore();
}

// The bursts have fixed places in frame units, whatever the pose, so the caller's scale must
// already be set.
void DrawFireworks(QPainter& p) {
    struct Burst {
        QPointF at;
        double radius;
        QColor colour;
    };
    const std::array<Burst, 3> bursts{{
        {{62, 58}, 26, QColor(0xFF, 0x5A, 0x9E)},
        {{196, 96}, 22, QColor(0x6A, 0x7B, 0xFF)},
        {{150, 34}, 17, QColor(0x2E, 0xC4, 0x8A)},
    }};
    for (const Burst& burst : bursts) {
        for (int ray = 0; ray < 12; ++ray) {
            // Twelve rays at 30 degrees make a full turn; the extra 8 degrees keep them off the
            // exact horizontal and vertical.
            const double angle = Radians(ray * 30.0 + 8.0);
            const QPointF dir(std::cos(angle), std::sin(angle));
            p.setPen(QPen(burst.colour, 2.4, Qt::SolidLine, Qt::RoundCap));
            // The ray leaves a gap at both ends: for radius 26 it runs from 9.1 to 20.8, with a
            // sparkle in the middle and a dot at 26.
            p.drawLine(burst.at + dir * (burst.radius * 0.35), burst.at + dir * (burst.radius * 0.8));
            p.setPen(Qt::NoPen);
            p.setBrush(ray % 2 == 0 ? burst.colour : ink::Gold);
            p.drawEllipse(burst.at + dir * burst.radius, 2.3, 2.3);
        }
        DrawSparkle(p, burst.at, burst.radius * 0.3);
    }
}

}  // namespace

// Sets up its own scale from frame units to width x height and undoes it at the end, so it must be
// called with a painter that is not yet scaled to the frame. The two directions scale separately,
// so another aspect ratio stretches the scene.
void DrawMeadow(QPainter& p, double width, double height) {
    p.save();
    p.scale(width / FrameWidth, height / FrameHeight);

    QLinearGradient sky(QPointF(0, 0), QPointF(0, 240));
    sky.setColorAt(0.0, QColor(0x6F, 0xC0, 0xF0));
    sky.setColorAt(1.0, QColor(0xD6, 0xF2, 0xFF));
    p.fillRect(QRectF(0, 0, FrameWidth, FrameHeight), sky);

    // The sun, top left, away from where the stars of a cheer appear.
    const QPointF sun(34, 38);
    QRadialGradient glow(sun, 46);
    glow.setColorAt(0.0, QColor(255, 246, 190, 200));
    // The same colour at zero alpha lets the glow fade out exactly at the edge of its circle, with
    // no visible rim.
    glow.setColorAt(1.0, QColor(255, 246, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 46, 46);
    p.setBrush(QColor(0xFF, 0xE0, 0x70));
    for (int ray = 0; ray < 12; ++ray) {
        // Each ray starts again from the saved state; otherwise the moves and turns would add up
        // from ray to ray.
        p.save();
        p.translate(sun);
        p.rotate(ray * 30.0 + 15.0);
        p.drawRoundedRect(QRectF(-2.6, -31, 5.2, 9), 2.6, 2.6);
        p.restore();
    }
    QRadialGradient disc(sun + QPointF(-5, -6), 22);
    disc.setColorAt(0.0, QColor(0xFF, 0xF8, 0xC0));
    disc.setColorAt(1.0, QColor(0xFF, 0xCC, 0x33));
    p.setPen(OutlinePen(1.6, QColor(0xF0, 0xA8, 0x30)));
    p.setBrush(disc);
    p.drawEllipse(sun, 17, 17);

    DrawCloud(p, QPointF(204, 44), 66);
    DrawCloud(p, QPointF(58, 118), 44, 0.95);

    // Far hills with two round bushes.
    QPainterPath far;
    far.moveTo(0, 214);
    far.cubicTo(40, 196, 80, 200, 118, 214);
    far.cubicTo(150, 226, 190, 196, 255, 200);
    // The far hills reach down to 270, well below the meadow's edge at 246 or higher, so the
    // meadow painted later hides their base and no sky shows between.
    far.lineTo(255, 270);
    far.lineTo(0, 270);
    far.closeSubpath();
    QLinearGradient farFill(QPointF(0, 196), QPointF(0, 250));
    farFill.setColorAt(0.0, QColor(0xB6, 0xE4, 0x8C));
    farFill.setColorAt(1.0, QColor(0x9C, 0xD6, 0x74));
    p.setPen(OutlinePen(1.5, QColor(0x7F, 0xBF, 0x5B)));
    p.setBrush(farFill);
    p.drawPath(far);
    for (const QPointF& bush : {QPointF(22, 205), QPointF(228, 198)}) {
        p.setBrush(QColor(0x6C, 0xBE, 0x52));
        p.setPen(OutlinePen(1.5, QColor(0x4E, 0x9A, 0x3C)));
        p.drawEllipse(bush, 13, 10);
        p.drawEllipse(bush + QPointF(10, 3), 9, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(bush + QPointF(-4, -4), 5, 3);
    }

    // The meadow the character stands on.
    QPainterPath near;
    near.moveTo(0, 246);
    near.cubicTo(60, 232, 190, 232, 255, 244);
    near.lineTo(255, FrameHeight);
    near.lineTo(0, FrameHeight);
    near.closeSubpath();
    QLinearGradient nearFill(QPointF(0, 234), QPointF(0, FrameHeight));
    nearFill.setColorAt(0.0, QColor(0x8E, 0xD8, 0x66));
    nearFill.setColorAt(1.0, QColor(0x58, 0xB0, 0x42));
    p.setPen(OutlinePen(1.8, QColor(0x5E, 0xA8, 0x44)));
    p.setBrush(nearFill);
    p.drawPath(near);

    // Tufts of grass.
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(1.6, QColor(0x4A, 0x98, 0x38)));
    for (const QPointF& tuft : {QPointF(66, 262), QPointF(190, 258), QPointF(152, 304), QPointF(88, 300),
                                QPointF(236, 286), QPointF(14, 290)}) {
        p.drawLine(tuft, tuft + QPointF(-4, -7));
        p.drawLine(tuft, tuft + QPointF(0, -9));
        p.drawLine(tuft, tuft + QPointF(4, -7));
    }

    // Flowers.
    struct Flower {
        QPointF at;
        QColor petals;
    };
    const std::array<Flower, 5> flowers{{
        {{24, 266}, QColor(0xFF, 0x8F, 0xB8)},
        {{232, 260}, QColor(255, 255, 255)},
        {{42, 304}, QColor(0xFF, 0xD8, 0x4A)},
        {{214, 302}, QColor(0xFF, 0x8F, 0xB8)},
        {{118, 310}, QColor(255, 255, 255)},
    }};
    for (const Flower& flower : flowers) {
        p.setPen(OutlinePen(1.4, QColor(0x3F, 0x8E, 0x30)));
        p.drawLine(flower.at, flower.at + QPointF(0, 8));
        p.setPen(OutlinePen(1.0, QColor(0, 0, 0, 60)));
        p.setBrush(flower.petals);
        for (int petal = 0; petal < 5; ++petal) {
            // The five petals are 72 degrees apart, and the -90 puts the first one straight up.
            // They cover the top of the stem, and the centre then covers their inner ends.
            const double angle = Radians(petal * 72.0 - 90.0);
            p.drawEllipse(flower.at + QPointF(std::cos(angle), std::sin(angle)) * 3.6, 2.8, 2.8);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xB3, 0x1A));
        p.drawEllipse(flower.at, 2.3, 2.3);
    }
    p.restore();
}

// centreX and groundY give the spot on the ground below the character. `shift`, `lift` and
// `footLift` are in the painter's units, while `armLength` and `look` are multiples of r, so a
// different r alone does not scale a whole pose.
void DrawHero(QPainter& p, const Pose& pose, const Effects& fx, double centreX, double groundY, double r) {
    const double outline = 0.055 * r;
    const bool sitting = pose.feet == Feet::Sitting;
    const QPointF ground(centreX + pose.shift, groundY);

    // Shadow on the grass, smaller and fainter the higher the jump.
    {
        // A lift of 56 gives 0.35: the shadow's alpha drops from 70 to 45 and its size to 65 per
        // cent. A negative lift counts as 0, and the cap of 0.7, reached at 112, keeps some shadow
        // under the highest jump.
        const double away = std::clamp(pose.lift / 160.0, 0.0, 0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x6B, 0x22, static_cast<int>(70 * (1.0 - away))));
        const double spread = sitting ? 1.05 : 0.85;
        p.drawEllipse(ground + QPointF(0, 1), spread * r * (1.0 - away), 0.17 * r * (1.0 - away));
    }
    DrawDust(p, ground, r, fx.dust);

    p.save();
    // From here the origin is the point on the ground raised by the lift, so the tilt swings the
    // character about its feet. The shadow and dust were drawn before this and stay on the grass.
    p.translate(ground.x(), ground.y() - pose.lift);
    p.rotate(pose.tilt);

    // A standing body hangs 0.12 r above the ground to leave room for the feet; a sitting one
    // rests on it.
    const double bodyBottom = sitting ? 0.0 : -0.12 * r;
    // Positive squash widens the body by as much as it flattens it: 0.13 gives 1.13 across and
    // 0.87 down. Negative squash stretches it upwards.
    const double sx = 1.0 + pose.squash;
    const double sy = 1.0 - pose.squash;

    // Everything attached to the body squashes and stretches with it.
    p.save();
    // Scaling happens at the bottom of the body, and only then does the origin move up to its
    // centre, so squashing leaves the bottom in place. Standing with r 50 and squash 0.13, the
    // bottom stays at -6 while the top comes down from -106 to -93.
    p.translate(0, bodyBottom);
    p.scale(sx, sy);
    p.translate(0, -r);

    // The trophy follows the tip of the right arm, its base 0.40 r below it. It comes before the
    // arms so that the hand lies in front, and its glow comes before it.
    if (fx.trophy) {
        const QPointF hand = ArmTip(true, pose.armRight, pose.armLength, r);
        const QPointF cup = hand + QPointF(0, -0.55 * r);
        QRadialGradient glow(cup, 0.95 * r);
        glow.setColorAt(0.0, QColor(255, 250, 200, 230));
        glow.setColorAt(1.0, QColor(255, 250, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(cup, 0.95 * r, 0.95 * r);
        DrawTrophy(p, hand + QPointF(0, 0.40 * r), 1.25 * r, outline);
    }
    DrawArm(p, false, pose.armLeft, pose.armLength, r, outline);
    DrawArm(p, true, pose.armRight, pose.armLength, r, outline);
    DrawEars(p, r, outline);
    DrawTuft(p, r, outline);

    // The body goes over the arms, ears and tuft to hide where they join it.
    p.setPen(OutlinePen(outline));
    p.setBrush(BodyBrush(r));
    p.drawEllipse(QPointF(0, 0), r, r);
    {
        QPainterPath body;
        // The clip ends at the inner edge of the outline. The belly reaches 1.02 r down and would
        // otherwise paint over that line.
        body.addEllipse(QPointF(0, 0), r - outline / 2, r - outline / 2);
        p.save();
        p.setClipPath(body);
        p.setPen(Qt::NoPen);
        p.setBrush(Belly);
        p.drawEllipse(QPointF(0, 0.52 * r), 0.62 * r, 0.50 * r);
        // A soft shine on the upper left of the head.
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QPointF(-0.45 * r, -0.55 * r), 0.20 * r, 0.12 * r);
        p.restore();
    }
    if (fx.medal) {
        DrawMedal(p, r, outline);
    }
    if (fx.wobbleLines > 0) {
        DrawWobbleLines(p, fx.wobbleLines, r);
    }
    DrawFace(p, pose, r, outline);
    if (fx.sigh) {
        // DrawFace has undone its shift by `look`, so it is added again here to keep the bubbles
        // beside the mouth.
        DrawSigh(p, pose.look * r + QPointF(0.15 * r, 0.28 * r), r);
    }
    p.restore();

    // Feet stay their own size whatever the body does.
    const double footSpread = 0.40 * r * sx;
    switch (pose.feet) {
    case Feet::Standing:
        DrawFoot(p, QPointF(-footSpread, -0.15 * r), 0, r, outline, false);
        // The raised foot also turns its outer end up, by 0.8 degrees per unit: a footLift of 7
        // gives 5.6 degrees.
        DrawFoot(p, QPointF(footSpread, -0.15 * r - pose.footLift), -pose.footLift * 0.8, r, outline, false);
        break;
    case Feet::Spread:
        DrawFoot(p, QPointF(-0.62 * r, -0.18 * r), 28, r, outline, false);
        DrawFoot(p, QPointF(0.62 * r, -0.18 * r), -28, r, outline, false);
        break;
    case Feet::Slipping:
        DrawFoot(p, QPointF(-0.38 * r, -0.15 * r), 8, r, outline, false);
        DrawFoot(p, QPointF(0.86 * r, -0.55 * r), -46, r, outline, false);
        break;
    case Feet::Sitting:
        DrawFoot(p, QPointF(-0.46 * r, -0.16 * r), -14, r, outline, true);
        DrawFoot(p, QPointF(0.46 * r, -0.16 * r), 14, r, outline, true);
        break;
    }
    p.restore();
}

QImage RenderFrame(const Pose& pose, const Effects& fx, int width, int height) {
    QImage image = NewCanvas(width, height);
    QPainter p(&image);
    PrepareFor(p);
    // The meadow scales itself, so the frame scale for everything else is set after it; the other
    // way round it would be scaled twice.
    DrawMeadow(p, width, height);
    p.scale(static_cast<double>(width) / FrameWidth, static_cast<double>(height) / FrameHeight);
    if (fx.fireworks) {
        DrawFireworks(p);
    }
    // Stars go behind the character, sparkles in front of it, hence two passes over the same list.
    for (const auto& t : fx.twinkles) {
        if (t.star) {
            DrawStar(p, t.at, t.radius, t.degrees, t.opacity);
        }
    }
    DrawHero(p, pose, fx, FrameWidth / 2.0, BaseGround, BaseRadius);
    for (const auto& t : fx.twinkles) {
        if (!t.star) {
            DrawSparkle(p, t.at, t.radius, t.opacity);
        }
    }
    if (fx.confetti > 0) {
        // An upright box around the figure, moved by lift and shift. A lift of 78 and a shift of
        // -10 give a top of 73 and a span from 47.5 to 187.5; a trophy widens it mostly up and to
        // the right, where the cup is held.
        const double top = BaseGround - pose.lift - 2.5 * BaseRadius;
        QRectF hero(FrameWidth / 2.0 + pose.shift - 1.4 * BaseRadius, top, 2.8 * BaseRadius, 2.6 * BaseRadius);
        if (fx.trophy) {
            hero.adjust(-0.1 * BaseRadius, -0.6 * BaseRadius, 1.3 * BaseRadius, 0);
        }
        DrawConfetti(p, QRectF(4, 4, FrameWidth - 8, BaseGround - 20), fx.confetti, fx.confettiSeed, hero);
    }
    // Ends the painting before the image is handed back.
    p.end();
    return image;
}

void DrawHeroFace(QPainter& p, QPointF centre, double r, double outline, Eyes eyes, Mouth mouth) {
    p.save();
    p.translate(centre);
    DrawEars(p, r, outline);
    DrawTuft(p, r, outline);
    p.setPen(OutlinePen(outline));
    p.setBrush(BodyBrush(r));
    p.drawEllipse(QPointF(0, 0), r, r);
    // Only eyes and mouth are chosen by the caller; gaze and brows keep the defaults of Pose.
    Pose pose;
    pose.eyes = eyes;
    pose.mouth = mouth;
    DrawFace(p, pose, r, outline);
    p.restore();
}

// A simpler head for small sizes: one lock of hair, no cheeks, and eyes and smile larger in
// proportion than those of DrawFace.
void DrawSmallHeroFace(QPainter& p, QPointF centre, double r, double outline) {
    p.save();
    p.translate(centre);
    // Below about 20 pixels an outlined ear is all outline: the tiniest head has plain, darker
    // ears instead.
    const bool tiny = r < 8.0;
    // Without a pen the ear loses the half line width that would lie outside its edge, so that
    // half is added to the radius: for r 6 and outline 1 it is 1.92 + 0.5 = 2.42.
    const double ear = 0.32 * r + (tiny ? outline / 2 : 0.0);
    p.setPen(tiny ? QPen(Qt::NoPen) : OutlinePen(outline));
    p.setBrush(tiny ? BodyDark : BodyMid);
    for (double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(side * 0.66 * r, -0.70 * r), ear, ear);
    }
    DrawCapsule(p, QPointF(0.02 * r, -0.84 * r), QPointF(0.10 * r, -1.14 * r), 0.24 * r, BodyMid, outline);
    p.setPen(OutlinePen(outline));
    p.setBrush(BodyBrush(r));
    p.drawEllipse(QPointF(0, 0), r, r);

    p.setPen(Qt::NoPen);
    p.setBrush(EyeColour);
    for (double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(side * 0.34 * r, -0.14 * r), 0.14 * r, 0.19 * r);
    }
    QPainterPath smile;
    smile.moveTo(-0.26 * r, 0.22 * r);
    smile.quadTo(0, 0.52 * r, 0.26 * r, 0.22 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(OutlinePen(0.12 * r, EyeColour));
    p.drawPath(smile);
    p.restore();
}

}  // namespace datagen
