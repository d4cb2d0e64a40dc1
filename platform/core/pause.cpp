#include "pause.h"

#include "application.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

Pause::Pause(QObject* owner) : QObject(owner) {}

bool Pause::Run(std::chrono::milliseconds time) {
    if (loop || Application::Instance().Terminated()) return !Application::Instance().Terminated();
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    loop = &wait;
    timer.start(time);
    // A dialog opened inside the pause keeps it going until the dialog has closed.
    wait.exec(QEventLoop::DialogExec);
    loop = nullptr;
    return !Application::Instance().Terminated();
}

void Pause::End() {
    if (loop) loop->quit();
}

}  // namespace platform
