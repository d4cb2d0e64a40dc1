#pragma once
// The reward window: a borderless picture that comes up as a speck in the middle of the screen
// and, two and a half seconds later, grows in seven steps of 100 ms.

#include "platform/core/form.h"

#include <cstdint>

namespace platform {
class PictureBox;
class Timer;
}  // namespace platform

// Zoom ticks since the last activation, plus 1. It wraps round after about seven years of
// ticking, like any 32-bit counter, without undefined behaviour.
extern std::int32_t ZoomTick;
// The growth factor of one zoom step: 1.9 once an activation has loaded the picture.
extern double ZoomFactor;

class TForm5 : public platform::Form {
    Q_OBJECT
public:
    TForm5();

    platform::PictureBox* Image1;
    platform::Timer* Timer1;

    // Puts the window back to its starting speck; runs at creation and at every activation.
    void FormActivate();
    // One zoom step on the ticks that make the seven steps. The window always lies wholly on
    // the screen: a step that would take it past an edge leaves it against that edge.
    void Timer1Timer();

    // One zoom step of a size: the product with ZoomFactor in extended precision, truncated,
    // and never beyond limit (the screen's side in that direction).
    static int Grow(int size, int limit);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepOnScreen();
};

extern TForm5* Form5;
