#include "accessible.h"

#include "form.h"

#include <QAccessibleWidget>
#include <QMessageBox>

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

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::Form")) return new FormAccessible(static_cast<Form*>(object));
    if (className == QLatin1String("platform::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (className == QLatin1String("QMessageBox") && object->objectName() == QLatin1String("ErrorBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::Say(const QString& words) {
    // Shown again, it is heard again, even with the same words.
    hide();
    setAccessibleName(words);
    show();
}

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowFactory);
}

}  // namespace platform
