/*
 * Turns exceptions from a handler into a modal error box, one at a time: the flag stays set while
 * exec runs its nested event loop, and reports arriving meanwhile are discarded.
 */
#include "guard.h"

#include "application.h"

#include <QMessageBox>

#include <exception>

namespace platform {

namespace {

bool errorBoxOpen = false;

}  // namespace

void Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Erreur inconnue"));
    }
}

QString ErrorBoxText(const QString& message) {
    // "." is 0x2E, so "Erreur 5" gains a full stop, while a final "!" (0x21) gets none.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

bool ErrorBoxOpen() {
    return errorBoxOpen;
}

void ShowError(const QString& message) {
    if (errorBoxOpen) return;
    errorBoxOpen = true;
    QMessageBox box(QMessageBox::Critical, Application::Title(), ErrorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    errorBoxOpen = false;
}

}  // namespace platform
