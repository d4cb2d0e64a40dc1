#include "bravo.h"

#include "data/embedded.h"
#include "game/state.h"
#include "platform/core/guard.h"
#include "platform/core/timer.h"
#include "platform/pictures/builtin.h"
#include "platform/widgets/picturebox.h"

#include <QImage>

#include <algorithm>
#include <cmath>

TForm5* Form5 = nullptr;
std::int32_t ZoomTick = 0;
double ZoomFactor = 0;

TForm5::TForm5()
    : platform::Form(QStringLiteral("BRAVO"), QSize(262, 229), Frame::None, Placement::Designed, QPoint(223, 241)) {
    move(223, 241);
    Image1 = new platform::PictureBox(this, true);
    Image1->setGeometry(rect());
    Image1->GetPicture().SetGraphic(std::make_unique<platform::BuiltInGraphic>(
        QString::fromLatin1(embedded::Reward), QSize(262, 229), QString::fromLatin1(embedded::RewardAt2x)));
    Client()->hide();

    Timer1 = new platform::Timer(this, 100, [this] { Timer1Timer(); });
    OnActivate = [this] { FormActivate(); };
    platform::Guard([this] { FormActivate(); });
}

void TForm5::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    Image1->setGeometry(rect());
}

int TForm5::Grow(int size, int limit) {
    // The product is truncated from extended precision: rounded to a double first it would
    // give 38 instead of 37 at the third step. A window that failed to reset after a good
    // activation grows on from its last size; it stops at the screen's side, so repeated
    // failures never make a window larger than the screen.
    const long double product = static_cast<long double>(size) * static_cast<long double>(ZoomFactor);
    const long double truncated = std::trunc(product);
    if (!(truncated >= 0)) return 0;
    const int largest = std::clamp(limit, 0, QWIDGETSIZE_MAX);
    if (truncated > largest) return largest;
    return static_cast<int>(truncated);
}

void TForm5::FormActivate() {
    ZoomTick = 1;
    Image1->LoadFromFile(QString::fromStdString(game::RewardPicture));
    ZoomFactor = 1.9;
    resize(6, height());
    resize(width(), 4);
    move(x(), platform::ScreenHeight() / 2);
    move(platform::ScreenWidth() / 2 - 30, y());
    KeepOnScreen();
    Image1->hide();
}

void TForm5::KeepOnScreen() {
    // The zoom moves the window up and to the left of the middle: on a low screen its last
    // steps, and every step after loads that failed (the window then grows on from where it
    // was), would take its top off the screen.
    const int left = std::clamp(x(), 0, std::max(0, platform::ScreenWidth() - width()));
    const int top = std::clamp(y(), 0, std::max(0, platform::ScreenHeight() - height()));
    if (QPoint(left, top) != pos()) move(left, top);
}

void TForm5::Timer1Timer() {
    ZoomTick = game::WrapAdd(ZoomTick, 1);
    if (ZoomTick <= 25 || ZoomTick >= 33) return;
    Image1->show();
    move(x(), y() - 40);
    move(x() - 40, y());
    resize(Grow(width(), platform::ScreenWidth()), height());
    resize(width(), Grow(height(), platform::ScreenHeight()));
    KeepOnScreen();
}
