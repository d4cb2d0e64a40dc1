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
    if (className == QLatin1String("QMessageBox") && object->objectName() == QLatin1String("ErrorBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    QAccessible::installFactory(WindowFactory);
}

}  // namespace platform
