#pragma once
// The timers of the windows.

#include <QObject>

#include <functional>

namespace platform {

// A timer that starts at once and runs its handler through the guard at every tick. Ticks are
// delivered in nested loops too, even inside a running tick of the same timer that opened a
// modal dialog.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* owner, int intervalMs, std::function<void()> handler);

    // Runs one tick now, exactly as the timer does.
    void Tick();

    // With simulated time the timers of the process no longer tick by themselves: only Tick
    // does, so that a test decides when time passes and a random run can be replayed.
    static void SetSimulatedTime(bool simulated);

private:
    static bool simulatedTime;
    int timerId = 0;
    int intervalMs;
    std::function<void()> handler;

protected:
    void timerEvent(QTimerEvent* event) override;
};

}  // namespace platform
