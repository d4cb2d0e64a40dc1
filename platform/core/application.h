#pragma once
// The application object: creates the forms in order (the first is the main form), holds the
// title and icon, keeps the record of the focused form and raises activation events, and runs
// the message loop until the main form is closed.

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QApplication;
class QWidget;
class QWindow;

namespace platform {

class Form;

class Application : public QObject {
    Q_OBJECT
public:
    // argv0: the name the program was started under; the title comes from it.
    explicit Application(const QString& argv0);
    ~Application() override;

    static Application& Instance();
    static QString Title();
    // File name without folder and without everything from its first "."; every character
    // after the first in lower case.
    static QString TitleFromProgramName(const QString& argv0);

    // The icon of every window; given before Run, it is put on the windows once the main form
    // is on the screen.
    void SetIcon(const QIcon& icon);

    // Creates a form, hidden, and stores its reference. The form's creation handler runs
    // inside its constructor and reaches its own window through `this`. The first form
    // created becomes the main form.
    template <typename T>
    void CreateForm(T*& reference) {
        reference = new T;
    }

    Form* MainForm() const { return mainForm; }

    // Shows the main form, then runs the message loop until Terminate; every window is hidden
    // when it returns.
    void Run();
    // Posts the quit request; the handlers now running finish first. It ends every modal loop
    // open (the forms' dialogs, an error box, the file dialog), and a dialog or error box that
    // a handler would open after it is not shown.
    void Terminate();
    bool Terminated() const { return terminated; }
    // Whether the application object exists and its end has been asked for.
    static bool Quitting() { return instance && instance->terminated; }

    // The modal dialog now open, the innermost one, or null.
    Form* ModalForm() const;
    // A dialog that is not a form opened over the forms (ExecOverForms), and its closing: a
    // click into a form under it brings it back to the front.
    void OpenedOverForms(QWidget* dialog) { overForms.emplace_back(dialog); }
    void ClosedOverForms(QWidget* dialog) { std::erase(overForms, dialog); }

    // The record of the focused form.
    Form* FocusedForm() const { return focusedForm; }

    // The activation rule: the focus enters form; if the record names another form (or none),
    // the record becomes form and its activation event runs.
    void FocusEntered(Form* form);
    // Sets the record without raising anything (modal dialogs open and close this way).
    void SetFocusedForm(Form* form) { focusedForm = form; }
    // A form was just activated by the program; the window system's notice of it comes later.
    // Until it comes (for a short while), focus notices about other forms are stale and
    // ignored, so they cannot raise an activation the player never caused.
    void ExpectActivation(Form* form);

    // Forms register themselves here when constructed.
    void AddForm(Form* form);
    const std::vector<Form*>& Forms() const { return forms; }

protected:
    // Input to a form under a modal dialog is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFocusWindowChanged(QWindow* window);
    // The form whose native window this is, or null.
    Form* FormOfWindow(const QObject* window) const;

    static Application* instance;
    QString title;
    Form* mainForm = nullptr;
    Form* focusedForm = nullptr;
    QPointer<Form> expectedActive;
    QElapsedTimer expectedSince;
    std::vector<Form*> forms;
    std::vector<QPointer<QWidget>> overForms;
    QIcon icon;
    bool running = false;
    bool terminated = false;
};

}  // namespace platform
