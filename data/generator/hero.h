#pragma once
// Vostrel, the little round creature of the main picture area, and the meadow it lives in.

#include <QImage>
#include <QPainter>
#include <QPointF>

#include <vector>

namespace datagen {

enum class Eyes { Open, Happy, Closed, Wide, Sad };
enum class Mouth { Smile, Grin, Oh, Frown, Wobbly };
enum class Brows { None, Raised, Sad };
enum class Feet { Standing, Spread, Slipping, Sitting };

// One attitude of the character. Lengths are in units of the body radius unless said otherwise.
struct Pose {
    double shift = 0;     // pixels, sideways from the middle of the frame
    double lift = 0;      // pixels, feet above the ground (negative sinks, for sitting)
    double squash = 0;    // > 0 squashed flat, < 0 stretched tall
    double tilt = 0;      // degrees, clockwise, around the point between the feet
    double armLeft = 30;  // degrees away from hanging straight down, outwards
    double armRight = 30;
    double armLength = 0.68;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    Brows brows = Brows::None;
    QPointF look{0, 0};  // where the face turns, in body radii
    Feet feet = Feet::Standing;
    double footLift = 0;  // pixels, the right foot raised (wobbling)
};

// Everything that happens around the character in one frame.
struct Effects {
    struct Twinkle {
        QPointF at;
        double radius;
        double opacity;
        bool star;  // a golden star rather than a sparkle
        double degrees = 0;
    };
    std::vector<Twinkle> twinkles;
    int confetti = 0;
    unsigned confettiSeed = 1;
    bool trophy = false;  // held high in the right hand
    bool medal = false;   // worn on the chest
    bool fireworks = false;
    int wobbleLines = 0;  // little motion arcs beside the body: 0, 1 (left) or 2 (both)
    double dust = 0;      // puffs of dust where it sat down, 0..1
    bool sigh = false;    // a small sigh cloud by the mouth
};

inline constexpr int FrameWidth = 255;
inline constexpr int FrameHeight = 319;

// Draws the shared background: sky, sun, clouds, hills, flowers, on a w x h area.
void DrawMeadow(QPainter& painter, double width, double height);
// Draws the character standing on the ground line of the meadow, centred at x = centreX.
void DrawHero(QPainter& painter, const Pose& pose, const Effects& effects, double centreX, double groundY,
              double radius);
// A whole frame: meadow, effects behind, character, effects in front.
QImage RenderFrame(const Pose& pose, const Effects& effects, int width = FrameWidth, int height = FrameHeight);
// The character's head alone (ears, tuft, face), for the icon and the logo.
void DrawHeroFace(QPainter& painter, QPointF centre, double radius, double outline, Eyes eyes = Eyes::Open,
                  Mouth mouth = Mouth::Smile);
// The same head with fewer, bolder details for the smallest icons, where the full drawing would
// blur into a brown smudge: plain ears, one lock, round dark eyes and a thick smile.
void DrawSmallHeroFace(QPainter& painter, QPointF centre, double radius, double outline);

}  // namespace datagen
