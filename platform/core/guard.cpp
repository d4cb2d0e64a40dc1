/*
 * Catches whatever a handler throws, turns it into text and shows it in a message box, after which
 * the caller carries on. Both guards feed one display routine, which drops a report while the
 * application is quitting or a box is open. That routine records what it shows, and the retried
 * guard compares new failures with this record.
 */
#include "guard.h"

#include "log.h"

#include "application.h"
#include "form.h"

#include <QMessageBox>

#include <exception>

namespace platform {

Q_LOGGING_CATEGORY(LogCore, "vostrel.core", QtWarningMsg)

namespace {

bool errorBoxOpen = false;

// The last report shown, and the retried step that raised it (null for any other handler).
struct Report {
    const void* step = nullptr;
    QString message;
};
Report lastReport;

QString MessageOf(const std::exception_ptr& error) {
    try {
        // Rethrowing recovers the type; what() is read as UTF-8 because Error stores its QString
        // that way, so accents survive.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}

void Show(const void* step, const QString& message) {
    if (Application::Quitting()) {
        qCInfo(LogCore) << "the game is ending; not shown:" << message;
        return;
    }
    if (errorBoxOpen) {
        qCDebug(LogCore) << "an error box is open; not shown:" << message;
        return;
    }
    qCInfo(LogCore) << "error box:" << message;
    errorBoxOpen = true;
    // Recorded before the box opens, since ticks run in its nested loop and must already find
    // their failure here.
    lastReport = {step, message};
    QMessageBox box(QMessageBox::Critical, Application::Title(), ErrorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    ExecOverForms(box);
    errorBoxOpen = false;
}

}  // namespace

void Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        Show(nullptr, MessageOf(std::current_exception()));
    }
}

void GuardRetried(const void* step, const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        const QString message = MessageOf(std::current_exception());
        if (lastReport.step == step && lastReport.message == message) {
            qCDebug(LogCore) << "the same failure of a retried step again; not shown:" << message;
            return;
        }
        Show(step, message);
        return;
    }
    // Success clears only this step's own record, so its next failure shows again.
    if (lastReport.step == step) lastReport = {};
}

QString ErrorBoxText(const QString& message) {
    // Compares character codes: "Fin?" becomes "Fin?.", while "Fin!" and "Fin." stay unchanged.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void ShowError(const QString& message) {
    Show(nullptr, message);
}

}  // namespace platform
