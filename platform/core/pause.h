#pragma once
// A wait of a given time with the event loop running, as in a modal dialog: timers tick, the
// windows take input, and dialogs open inside it. The application ending cuts it short.

#include <QObject>

#include <chrono>

class QEventLoop;

namespace platform {

class Pause : public QObject {
    Q_OBJECT
public:
    explicit Pause(QObject* owner);

    // Returns once the time has passed, or earlier when End is called or the application ends
    // (its main form closed). True when the whole time passed or End cut it short while the
    // application goes on; false when the application is ending.
    bool Run(std::chrono::milliseconds time);
    // Cuts the running pause short; it returns once the handlers running inside it have.
    void End();
    bool Running() const { return loop != nullptr; }

private:
    QEventLoop* loop = nullptr;
};

}  // namespace platform
