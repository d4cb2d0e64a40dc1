#pragma once
// A window of the game. Controls are placed at fixed client positions; the window's outer size
// is given as with a classic frame (4 px borders all round and a 19 px caption, so 23 px above
// the client area), and the client area is what remains: the bottom bands of the dialogs then
// sit exactly at their designed places. Forms are created hidden, once, and only hidden when closed.

#include <QAccessible>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QEventLoop;
class QKeyEvent;
class QMenuBar;
class QScrollArea;

namespace platform {

enum class ModalResult { None, Cancel };

class Form : public QWidget {
    Q_OBJECT
public:
    // Sizeable: the main form's frame, with the minimise and maximise boxes. Dialog: a sizeable
    // frame with only the close box, for the windows that belong to the main form; the window
    // manager keeps them above it and out of the task bar. None: no frame at all, and out of
    // the task bar too.
    enum class Frame { Sizeable, Dialog, None };
    enum class Placement { Designed, ScreenCenter };

    static constexpr int BorderWidth = 4;
    static constexpr int CaptionHeight = 19;

    // outerSize is the window's size with its frame; designedPosition its place on the screen
    // at the first showing when placement is Designed.
    Form(const QString& caption, QSize outerSize, Frame frame, Placement placement, QPoint designedPosition = {});
    ~Form() override;

    // The area that holds the controls, below the menu bar if there is one.
    QWidget* Client() const { return client; }
    // Puts a menu bar above the client area; it takes its height from the outer size. F10
    // takes the keyboard to it and back, as the Alt key does.
    void SetMenuBar(QMenuBar* menuBar);

    // Visible, to the front, focused; the activation rule applies at once. A form that is
    // visible but disabled under a modal dialog only comes to the front. A borderless form
    // leaves the keyboard where it is in the window system, and the record names it all the
    // same.
    void Show();
    void Hide();
    // Opens the form modally and returns once it has closed: the forms visible now are
    // disabled, the form is recorded as focused, and a nested loop runs (timers keep ticking)
    // until a modal result is set and the running handler has returned. Then the form hides,
    // the others are enabled again and the record goes back to what it was, without an event.
    // A form already visible is not made modal again, and none opens once the application is
    // ending: the call returns at once.
    void ShowModal();
    // Modal: ends the dialog with ModalResult::Cancel. The main form: ends the application.
    // Any other form: hides it.
    void Close();
    bool IsModal() const { return modalLoop != nullptr; }
    // A form under a modal dialog takes no input, but keeps its look: its controls are not
    // greyed, as a window disabled by a dialog never was.
    bool IsBlocked() const { return blocked; }
    void SetBlocked(bool value) { blocked = value; }
    void SetModalResult(ModalResult result);
    ModalResult Result() const { return modalResult; }

    // The activation event: the focus entered the form while the application's record named
    // another form or none. Runs OnActivate through the guard.
    void Activated();
    std::function<void()> OnActivate;

    // The form a widget belongs to, or null for windows that are not forms.
    static Form* Of(QWidget* widget);

    // Where the form is placed at its first showing, from its placement and the screen: the
    // designed place, or the centre, moved as little as keeps the window on the screen.
    QPoint FirstPlace() const;

    // Runs work just before the form's first showing, or at once if it has been shown: what
    // needs the fonts of a window's texts (a control fitted to its caption) waits for it, so a
    // window that is never shown loads none of them, and the game's start none but its own.
    void AtFirstShowing(std::function<void()> work);

    // What the form is for a screen reader: a frame (QAccessible::Window) for the main form
    // and a borderless one, a dialog for a dialog, unless the form says otherwise (an alert
    // for a question that asks for an answer at once).
    QAccessible::Role AccessibleRole() const { return accessibleRole; }
    void SetAccessibleRole(QAccessible::Role role) { accessibleRole = role; }

    // Escape closes a dialog as its close box does, unless every one of its buttons is an
    // answer and none cancels: there a stray Escape does nothing.
    void SetEscapeCloses(bool value) { escapeCloses = value; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The client area keeps its designed size; the window only shows more or less of it.
    void resizeEvent(QResizeEvent* event) override;
    // In a dialog, Escape does what the close box does (see SetEscapeCloses).
    void keyPressEvent(QKeyEvent* event) override;
    // Enter and Escape on the menu bar reached with F10.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceForShowing();
    // A dialog or a borderless form belongs to the main form: transient for it, so that the
    // window manager treats it as the main window's own.
    void BelongToMainForm();
    // F10: gives the keys to the menu bar with its first command lit, or takes them back.
    void ToggleMenuBarKeyboard();
    void LeaveMenuBar();
    void FocusOnShowing();
    void ApplyClientGeometry();
    // Places the menu bar and the scrolled client area over the window; returns the menu's
    // height.
    int LayOutFrame();

    QSize outerSize;
    Frame frame;
    Placement placement;
    QPoint designedPosition;
    bool shownBefore = false;
    std::vector<std::function<void()>> firstShowing;
    QMenuBar* menuBar = nullptr;
    // Where the keys were before F10 gave them to the menu bar; null when it has not.
    QPointer<QWidget> keysBeforeMenu;
    // The last of the form's own controls that had the keys (never the menu bar): where they
    // go back when the menu bar would keep them after its keyboard mode ended behind a dialog.
    QPointer<QWidget> lastControl;
    QScrollArea* scroller = nullptr;
    QWidget* client = nullptr;
    QEventLoop* modalLoop = nullptr;
    ModalResult modalResult = ModalResult::None;
    bool blocked = false;
    bool escapeCloses = true;
    QAccessible::Role accessibleRole;
};

// While it lives, the forms that were visible and took input when it was made take none: a
// dialog is open over them. Once released, they take input again, and each gets back the
// control that had its focus.
class FormsBlocked {
public:
    explicit FormsBlocked(const Form* except = nullptr);
    ~FormsBlocked() { Release(); }
    FormsBlocked(const FormsBlocked&) = delete;
    FormsBlocked& operator=(const FormsBlocked&) = delete;
    void Release();

private:
    std::vector<std::pair<QPointer<Form>, QPointer<QWidget>>> forms;
};

// Runs a dialog that is not a form (the error box, the file dialog) the way the forms' own
// dialogs run: the forms visible now take no input until it closes, the timers tick in its
// nested loop, and the window that was active gets the keys back. It is not modal in Qt's
// sense, which would drop the window system's request to close the main form while it is
// open: that request ends the game, and this loop with it. Returns the dialog's result, or
// QDialog::Rejected at once when the application is ending.
int ExecOverForms(QDialog& dialog);

// The primary screen's size in pixels.
int ScreenWidth();
int ScreenHeight();

}  // namespace platform
