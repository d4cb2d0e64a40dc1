#include "frames.h"

#include "hero.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace datagen {

namespace {

// The cheer after a right answer plays frames 2 to 9 and comes back to 1, one every 100 ms: a
// crouch, a jump along one parabola with its top at frame 5, a squashy landing and a little
// rebound. A star pops out at the top of the jump and fades as the character lands.
constexpr double JumpHeight = 56.0;

double JumpLift(int frame) {
    // Off the ground between frames 2 and 3, back on it between 7 and 8.
    const double t = (frame - 5) / 2.75;
    return std::max(0.0, JumpHeight * (1.0 - t * t));
}

Effects::Twinkle Star(double x, double y, double radius, double degrees, double opacity = 1.0) {
    return {{x, y}, radius, opacity, true, degrees};
}

Effects::Twinkle Sparkle(double x, double y, double radius, double opacity = 1.0) {
    return {{x, y}, radius, opacity, false, 0};
}

void Cheer(int frame, Pose& pose, Effects& fx) {
    pose.lift = (frame >= 3 && frame <= 7) ? JumpLift(frame) : 0.0;
    switch (frame) {
    case 2:  // crouch
        pose.squash = 0.13;
        pose.armLeft = pose.armRight = 18;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Smile;
        break;
    case 3:  // take-off
        pose.squash = -0.12;
        pose.armLeft = pose.armRight = 108;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Sparkle(196, 110, 5, 0.8)};
        break;
    case 4:
        pose.squash = -0.06;
        pose.armLeft = pose.armRight = 142;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Star(196, 96, 11, -12), Sparkle(216, 118, 6)};
        break;
    case 5:  // top of the jump
        pose.squash = 0.0;
        pose.armLeft = pose.armRight = 154;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Star(198, 88, 19, -4), Sparkle(222, 116, 7), Sparkle(172, 64, 5)};
        break;
    case 6:
        pose.squash = -0.02;
        pose.armLeft = pose.armRight = 152;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Star(199, 86, 21, 6), Sparkle(226, 112, 8), Sparkle(170, 60, 6), Sparkle(58, 78, 5)};
        break;
    case 7:
        pose.squash = -0.08;
        pose.armLeft = pose.armRight = 128;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Star(200, 87, 18, 16, 0.85), Sparkle(228, 110, 6, 0.9), Sparkle(168, 58, 7), Sparkle(56, 76, 6)};
        break;
    case 8:  // landing
        pose.squash = 0.14;
        pose.armLeft = pose.armRight = 60;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        fx.twinkles = {Star(201, 89, 12, 26, 0.55), Sparkle(168, 60, 4, 0.8), Sparkle(54, 76, 5, 0.8)};
        break;
    case 9:  // rebound
        pose.squash = -0.04;
        pose.armLeft = pose.armRight = 44;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Smile;
        fx.twinkles = {Sparkle(201, 90, 5, 0.6), Sparkle(52, 78, 3, 0.5)};
        break;
    default:
        throw std::logic_error("no cheer frame " + std::to_string(frame));
    }
}

void Celebration(int frame, Pose& pose, Effects& fx) {
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Grin;
    fx.confetti = 70;
    switch (frame) {
    case 10:  // a big star jump
        pose.lift = 78;
        pose.shift = -10;
        pose.squash = -0.08;
        pose.armLeft = 150;
        pose.armRight = 150;
        pose.armLength = 0.80;
        pose.feet = Feet::Spread;
        fx.confettiSeed = 10;
        fx.twinkles = {Star(38, 118, 14, -10), Star(218, 120, 16, 12), Sparkle(60, 150, 6), Sparkle(196, 160, 7),
                       Sparkle(128, 30, 7)};
        break;
    case 11:  // on the ground again, holding the trophy high
        pose.armLeft = 145;
        pose.armRight = 138;
        pose.armLength = 0.74;
        pose.squash = -0.02;
        pose.shift = -22;
        fx.trophy = true;
        fx.confetti = 55;
        fx.confettiSeed = 11;
        fx.twinkles = {Star(36, 116, 13, -12), Star(226, 50, 11, 10), Sparkle(230, 128, 7),
                       Sparkle(60, 150, 5),    Sparkle(174, 40, 8),   Sparkle(98, 96, 5)};
        break;
    case 12:  // waving under the fireworks, a medal on the chest
        pose.armLeft = 35;
        pose.armRight = 150;
        pose.look = {0.04, 0};
        pose.mouth = Mouth::Smile;
        fx.medal = true;
        fx.fireworks = true;
        fx.confetti = 40;
        fx.confettiSeed = 12;
        fx.twinkles = {Sparkle(212, 150, 6), Sparkle(44, 150, 5)};
        break;
    default:
        throw std::logic_error("no celebration frame " + std::to_string(frame));
    }
}

// The loss: a wobble, a slip, a soft landing on the bottom, and a little sigh.
void Loss(int frame, Pose& pose, Effects& fx) {
    switch (frame) {
    case 100:  // wobbling on one foot
        pose.tilt = -9;
        pose.armLeft = 105;
        pose.armRight = 70;
        pose.footLift = 7;
        pose.eyes = Eyes::Wide;
        pose.mouth = Mouth::Oh;
        pose.brows = Brows::Raised;
        fx.wobbleLines = 2;
        break;
    case 101:  // the foot slides away
        pose.tilt = 19;
        pose.shift = -8;
        pose.lift = 4;
        pose.armLeft = 122;
        pose.armRight = 128;
        pose.feet = Feet::Slipping;
        pose.eyes = Eyes::Wide;
        pose.mouth = Mouth::Oh;
        pose.brows = Brows::Raised;
        break;
    case 102:  // down it goes, softly
        pose.tilt = 6;
        pose.lift = -4;
        pose.squash = -0.03;
        pose.armLeft = 125;
        pose.armRight = 115;
        pose.feet = Feet::Sitting;
        pose.eyes = Eyes::Closed;
        pose.mouth = Mouth::Oh;
        break;
    case 103:  // plop: sitting on the grass
        pose.squash = 0.12;
        pose.lift = -2;
        pose.armLeft = 58;
        pose.armRight = 58;
        pose.feet = Feet::Sitting;
        pose.eyes = Eyes::Closed;
        pose.mouth = Mouth::Wobbly;
        fx.dust = 1.0;
        break;
    case 104:  // a small sigh; it stays while the game asks to play again
        pose.squash = 0.05;
        pose.lift = -2;
        pose.tilt = -3;
        pose.armLeft = 22;
        pose.armRight = 22;
        pose.feet = Feet::Sitting;
        pose.eyes = Eyes::Sad;
        pose.brows = Brows::Sad;
        pose.mouth = Mouth::Frown;
        pose.look = {-0.03, 0.06};
        fx.dust = 0.35;
        fx.sigh = true;
        break;
    default:
        throw std::logic_error("no loss frame " + std::to_string(frame));
    }
}

}  // namespace

std::vector<int> FrameNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 12; ++n) {
        numbers.push_back(n);
    }
    for (int n = 100; n <= 104; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

QImage RenderNumberedFrame(int number, int scale) {
    Pose pose;
    Effects fx;
    if (number == 1) {
        // Resting, calm and attentive while the child thinks.
        pose.armLeft = pose.armRight = 30;
    } else if (number >= 2 && number <= 9) {
        Cheer(number, pose, fx);
    } else if (number >= 10 && number <= 12) {
        Celebration(number, pose, fx);
    } else if (number >= 100 && number <= 104) {
        Loss(number, pose, fx);
    } else {
        throw std::logic_error("no frame " + std::to_string(number));
    }
    return RenderFrame(pose, fx, FrameWidth * scale, FrameHeight * scale);
}

QImage RenderWelcome(int width, int height) {
    Pose pose;
    pose.armLeft = 30;
    pose.armRight = 150;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Grin;
    Effects fx;
    fx.twinkles = {Sparkle(206, 118, 6), Sparkle(186, 96, 4)};
    return RenderFrame(pose, fx, width, height);
}

}  // namespace datagen
