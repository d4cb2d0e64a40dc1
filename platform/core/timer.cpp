#include "timer.h"

#include "guard.h"

#include <QTimerEvent>

namespace platform {

bool Timer::simulatedTime = false;

Timer::Timer(QObject* owner, int interval, std::function<void()> tickHandler)
    : QObject(owner), intervalMs(interval), handler(std::move(tickHandler)) {
    timerId = startTimer(intervalMs);
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId) return;
    // Qt does not deliver a timer's event again while one of its events is still being
    // handled; a tick that opens a modal dialog must still see later ticks inside it, so each
    // tick re-arms the timer under a fresh id before it runs the handler.
    killTimer(timerId);
    timerId = startTimer(intervalMs);
    if (!simulatedTime) Tick();
}

void Timer::SetSimulatedTime(bool simulated) {
    simulatedTime = simulated;
}

void Timer::Tick() {
    GuardRetried(this, handler);
}

}  // namespace platform
