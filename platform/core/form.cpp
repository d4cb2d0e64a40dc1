#include "form.h"

#include "application.h"
#include "guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

Qt::WindowFlags FlagsFor(Form::Frame frame) {
    switch (frame) {
    case Form::Frame::Sizeable:
        return Qt::Window;
    // A dialog window has a title, a system menu and a close box, and no minimise or maximise
    // box: a minimised modal dialog would leave a game that takes no input and nothing to
    // click, and a maximised one is a grey screen with its controls in a corner.
    // Said outright, not left to Qt's defaults, so that the window manager is told which
    // boxes the frame has and offers no other.
    case Form::Frame::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    // A tool window, tied to the main window, stays out of the task bar.
    case Form::Frame::None:
        return Qt::Tool | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

}  // namespace

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

Form::Form(const QString& caption, QSize outer, Frame frameKind, Placement where, QPoint designed)
    : QWidget(nullptr, FlagsFor(frameKind)),
      outerSize(outer),
      frame(frameKind),
      placement(where),
      designedPosition(designed),
      accessibleRole(frameKind == Frame::Dialog ? QAccessible::Dialog : QAccessible::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (frame == Frame::None) setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(caption);
    setAutoFillBackground(true);

    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    client = new QWidget;
    client->setAutoFillBackground(true);
    scroller->setWidget(client);

    const int chromeWidth = frame != Frame::None ? 2 * BorderWidth : 0;
    const int chromeHeight = frame != Frame::None ? 2 * BorderWidth + CaptionHeight : 0;
    resize(outerSize.width() - chromeWidth, outerSize.height() - chromeHeight);
    ApplyClientGeometry();

    Application::Instance().AddForm(this);
}

Form::~Form() = default;

void Form::SetMenuBar(QMenuBar* bar) {
    const bool first = !menuBar;
    menuBar = bar;
    menuBar->setParent(this);
    ApplyClientGeometry();
    if (first) {
        menuBar->installEventFilter(this);
        connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, &Form::ToggleMenuBarKeyboard);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now != menuBar && now->window() == this) lastControl = now;
        });
    }
}

void Form::ToggleMenuBarKeyboard() {
    if (menuBar->hasFocus() && menuBar->activeAction()) {
        LeaveMenuBar();
        return;
    }
    // As Alt does, F10 lights the first command and gives the menu bar the keys: the arrows
    // move along it, Enter chooses, Escape or F10 again goes back to where the keys were.
    QWidget* keys = QApplication::focusWidget();
    keysBeforeMenu = keys == menuBar ? lastControl.data() : keys;
    menuBar->setFocus(Qt::MenuBarFocusReason);
    for (QAction* command : menuBar->actions()) {
        if (command->isVisible() && command->isEnabled()) {
            menuBar->setActiveAction(command);
            break;
        }
    }
}

void Form::LeaveMenuBar() {
    const QPointer<QWidget> back = std::exchange(keysBeforeMenu, nullptr);
    menuBar->setActiveAction(nullptr);
    if (back && menuBar->hasFocus()) back->setFocus(Qt::MenuBarFocusReason);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    // The menu bar's own keys for its keyboard mode give the focus back only when Alt
    // started it; after F10 the form does it.
    // A command chosen from the keyboard opens its dialog while the menu bar has the keys;
    // when the form comes back to the front they go back to the control that had them, so
    // that the child can type the answer again at once.
    if (watched == menuBar && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && !menuBar->activeAction() &&
        lastControl && lastControl->isEnabled() && lastControl->isVisible()) {
        lastControl->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    }
    if (watched == menuBar && keysBeforeMenu) {
        if (event->type() == QEvent::FocusOut) {
            keysBeforeMenu = nullptr;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                QAction* command = menuBar->activeAction();
                LeaveMenuBar();
                if (command) command->trigger();
                return true;
            }
            if (key == Qt::Key_Escape) {
                LeaveMenuBar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (frame == Frame::Dialog && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (escapeCloses) close();
        return;
    }
    QWidget::keyPressEvent(event);
}

int Form::LayOutFrame() {
    const int menuHeight = menuBar ? menuBar->sizeHint().height() : 0;
    if (menuBar) menuBar->setGeometry(0, 0, width(), menuHeight);
    scroller->setGeometry(0, menuHeight, width(), height() - menuHeight);
    return menuHeight;
}

void Form::ApplyClientGeometry() {
    const int menuHeight = LayOutFrame();
    // The designed client area: controls keep their places when the window is resized, and
    // scroll bars appear when it becomes smaller than them.
    client->setFixedSize(width(), height() - menuHeight);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutFrame();
}

Form* Form::Of(QWidget* widget) {
    return widget ? qobject_cast<Form*>(widget->window()) : nullptr;
}

QPoint Form::FirstPlace() const {
    if (placement == Placement::ScreenCenter) {
        return {std::max(0, (ScreenWidth() - outerSize.width()) / 2),
                std::max(0, (ScreenHeight() - outerSize.height()) / 2)};
    }
    // A place designed for a larger screen (the play-again question's, low on the left) would
    // put the window's lower part, its buttons, below a small screen's edge: it moves up, or
    // left, as far as it must.
    return {std::clamp(designedPosition.x(), 0, std::max(0, ScreenWidth() - outerSize.width())),
            std::clamp(designedPosition.y(), 0, std::max(0, ScreenHeight() - outerSize.height()))};
}

void Form::AtFirstShowing(std::function<void()> work) {
    if (shownBefore)
        work();
    else
        firstShowing.push_back(std::move(work));
}

void Form::PlaceForShowing() {
    if (shownBefore) return;
    shownBefore = true;
    for (const auto& work : std::exchange(firstShowing, {})) work();
    if (frame != Frame::None) move(FirstPlace());
}

void Form::BelongToMainForm() {
    Form* main = Application::Instance().MainForm();
    if (frame == Frame::Sizeable || !main || main == this) return;
    if (!main->windowHandle()) main->create();
    if (!windowHandle()) create();
    windowHandle()->setTransientParent(main->windowHandle());
}

void Form::FocusOnShowing() {
    // The control that had the focus when the form was last hidden keeps it; at the first
    // showing the focus goes to the first tab stop.
    if (QWidget* last = focusWidget(); last && last->isEnabled() && last->isVisibleTo(this)) {
        last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    QWidget* w = this;
    for (int guard = 0; guard < 1000; ++guard) {
        w = w->nextInFocusChain();
        if (w == this) break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) && Form::Of(w) == this) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::Show() {
    if (isVisible() && IsBlocked()) {
        raise();
        return;
    }
    PlaceForShowing();
    BelongToMainForm();
    show();
    raise();
    // A borderless form has no control to type into. Asked for the focus, the window system
    // would hand it over only once the window is on the screen, after the dialog that follows
    // the reward window has taken it, and the dialog would come up twice for a screen reader.
    if (frame != Frame::None) {
        Application::Instance().ExpectActivation(this);
        activateWindow();
    }
    FocusOnShowing();
    Application::Instance().FocusEntered(this);
}

void Form::Hide() {
    hide();
}

void Form::SetModalResult(ModalResult result) {
    modalResult = result;
    if (modalLoop && result != ModalResult::None) modalLoop->exit();
}

void Form::ShowModal() {
    Application& app = Application::Instance();
    if (isVisible() || app.Terminated()) return;
    Form* previous = app.FocusedForm();

    FormsBlocked blockedForms(this);
    app.SetFocusedForm(this);
    modalResult = ModalResult::None;

    PlaceForShowing();
    BelongToMainForm();
    show();
    raise();
    app.ExpectActivation(this);
    activateWindow();
    FocusOnShowing();

    QEventLoop loop;
    modalLoop = &loop;
    if (modalResult == ModalResult::None) loop.exec(QEventLoop::DialogExec);
    modalLoop = nullptr;

    hide();
    blockedForms.Release();
    app.SetFocusedForm(previous);

    if (app.Terminated()) return;
    // The window that was focused before the dialog gets the focus back without an
    // activation. When it has gone (the reward window closed by the dialog), the main form
    // takes the focus the way a click would, and the activation rule decides.
    if (previous && previous->isVisible() && !previous->IsBlocked()) {
        previous->raise();
        app.ExpectActivation(previous);
        previous->activateWindow();
    } else if (Form* main = app.MainForm(); main && main->isVisible()) {
        QPointer<Form> target = main;
        QMetaObject::invokeMethod(
            main,
            [target] {
                if (!target || !target->isVisible() || Application::Instance().Terminated()) return;
                target->activateWindow();
                if (!target->IsBlocked()) Application::Instance().FocusEntered(target);
            },
            Qt::QueuedConnection);
    }
}

FormsBlocked::FormsBlocked(const Form* except) {
    // Each blocked form keeps the control that had its focus, to give it back afterwards.
    for (Form* form : Application::Instance().Forms()) {
        if (form != except && form->isVisible() && !form->IsBlocked()) {
            forms.emplace_back(form, form->focusWidget());
            form->SetBlocked(true);
        }
    }
}

void FormsBlocked::Release() {
    for (const auto& [form, focus] : std::exchange(forms, {})) {
        if (!form) continue;
        form->SetBlocked(false);
        if (focus && Form::Of(focus) == form && form->focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
    }
}

int ExecOverForms(QDialog& dialog) {
    Application& app = Application::Instance();
    if (app.Terminated()) return QDialog::Rejected;
    const QPointer<QWidget> active = QApplication::activeWindow();
    FormsBlocked blocked;
    QEventLoop loop;
    const QMetaObject::Connection ended =
        QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(); });
    app.OpenedOverForms(&dialog);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(ended);
    app.ClosedOverForms(&dialog);
    // The quit request ends the loop with the dialog still open.
    if (dialog.isVisible()) dialog.hide();
    blocked.Release();
    if (!app.Terminated() && active && active->isVisible()) {
        if (Form* form = Form::Of(active)) app.ExpectActivation(form);
        active->raise();
        active->activateWindow();
    }
    return dialog.result();
}

void Form::Close() {
    if (modalLoop) {
        SetModalResult(ModalResult::Cancel);
        return;
    }
    Application& app = Application::Instance();
    if (app.MainForm() == this) app.Terminate();
    hide();
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box and the system menu's close command close the form the game's way.
    event->ignore();
    Guard([this] { Close(); });
}

void Form::Activated() {
    if (OnActivate) Guard(OnActivate);
}

}  // namespace platform
