#include "accessible.h"

#include "form.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A form's role is read when it is asked for, so a form can set it after it was first seen.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(Form* form) : QAccessibleWidget(form), form(form) {}
    QAccessible::Role role() const override { return form->AccessibleRole(); }

private:
    Form* form;
};

// A radio button as Qt shows it, and with the key that chooses it: Qt names a button's
// shortcut only for a push button's press, and a radio button has no press, only a toggle.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton), button(button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button->accessibleName().isEmpty()) return Caption();
        if (kind == QAccessible::Accelerator) return button->shortcut().toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button->isChecked();
        state.pressed = button->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (button->isEnabled()) names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (button->isEnabled()) button->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == toggleAction() && !button->shortcut().isEmpty()) return {button->shortcut().toString()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The caption without the marks of a mnemonic: "&&" is a plain "&".
    QString Caption() const {
        QString caption = button->text();
        for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0 && at < caption.size();
             at = caption.indexOf(QLatin1Char('&'), at + 1))
            caption.remove(at, 1);
        return caption;
    }

    QAbstractButton* button;
};

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::Form")) return new FormAccessible(static_cast<Form*>(object));
    if (className == QLatin1String("platform::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (className == QLatin1String("QMessageBox") && object->objectName() == QLatin1String("ErrorBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    if (className == QLatin1String("QRadioButton"))
        return new RadioButtonAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

constexpr const char* QuietProperty = "vostrelQuietUnlessFocused";

// A change of a quiet control that does not have the focus.
bool Quiet(const QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::ValueChanged:
        break;
    default:
        return false;
    }
    const auto* control = qobject_cast<const QWidget*>(event->object());
    return control && control->property(QuietProperty).toBool() && !control->hasFocus();
}

// Whatever handled the events before the filter: nothing in the game, so the platform's
// screen reader bridge.
QAccessible::UpdateHandler next = nullptr;

void Filter(QAccessibleEvent* event);

void Forward(QAccessibleEvent* event) {
    // Qt gives an event to the platform's bridge only while no handler is installed: the
    // filter steps aside for this one event.
    QAccessible::installUpdateHandler(next);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Filter);
}

// An edit that takes the focus sets its caret and selects its text before Qt tells of the
// focus. A screen reader told of the caret first takes the edit for the place it already is,
// and does not name it when the focus comes: those events wait for the focus and follow it.
struct Waiting {
    QPointer<QObject> control;
    std::unique_ptr<QAccessibleEvent> event;
};
std::vector<Waiting> waiting;
// The control of the last focus event told.
QPointer<QObject> lastFocus;

std::unique_ptr<QAccessibleEvent> Copy(const QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextCaretMoved) {
        const auto* caret = static_cast<const QAccessibleTextCursorEvent*>(event);
        return std::make_unique<QAccessibleTextCursorEvent>(event->object(), caret->cursorPosition());
    }
    const auto* selection = static_cast<const QAccessibleTextSelectionEvent*>(event);
    auto copy = std::make_unique<QAccessibleTextSelectionEvent>(event->object(), selection->selectionStart(),
                                                                selection->selectionEnd());
    copy->setCursorPosition(selection->cursorPosition());
    return copy;
}

void TellWaiting() {
    for (Waiting& held : std::exchange(waiting, {}))
        if (held.control) Forward(held.event.get());
}

bool WaitForFocus(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextCaretMoved && event->type() != QAccessible::TextSelectionChanged)
        return false;
    const auto* control = qobject_cast<const QWidget*>(event->object());
    if (!control || !control->hasFocus() || control == lastFocus) return false;
    // A focus event that never comes (Qt has none for some controls) does not keep them.
    if (waiting.empty()) QTimer::singleShot(0, qApp, TellWaiting);
    waiting.push_back({event->object(), Copy(event)});
    return true;
}

void Filter(QAccessibleEvent* event) {
    if (Quiet(event) || WaitForFocus(event)) return;
    if (event->type() != QAccessible::Focus) {
        TellWaiting();
        Forward(event);
        return;
    }
    lastFocus = event->object();
    Forward(event);
    TellWaiting();
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::Say(const QString& words) {
    // Its coming up is what a screen reader speaks; it goes again at once.
    setAccessibleName(words);
    show();
    hide();
}

void QuietUnlessFocused(QWidget* control) {
    control->setProperty(QuietProperty, true);
}

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowFactory);
    if (const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Filter); previous != Filter)
        next = previous;
}

}  // namespace platform
