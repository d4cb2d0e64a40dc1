/*
 * Drives the Qt event loop for tests, pumping it in place or polling a condition from a timer that
 * also fires inside nested modal loops.
 */
#include "events.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

void RunPending() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

void When(std::function<bool()> condition, std::function<void()> action, int ms) {
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, qApp,
                     [poll, clock, ms, condition = std::move(condition), action = std::move(action)] {
                         const bool ready = condition();
                         if (!ready && clock->elapsed() < ms) return;
                         // Polling ends before action runs, because action may enter an event loop
                         // itself, and another tick there would use the deleted clock and repeat
                         // the action.
                         poll->stop();
                         poll->deleteLater();
                         delete clock;
                         if (ready) action();
                     });
    poll->start(5);
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is tested before the clock, so it gets one check even when ms is 0.
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
