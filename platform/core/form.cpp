#include "form.h"

#include "application.h"
#include "guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <vector>

namespace platform {

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

Form::Form(const QString& caption, QSize outer, Frame frameKind, Placement where, QPoint designed)
    : QWidget(nullptr, frameKind == Frame::None ? Qt::Window | Qt::FramelessWindowHint : Qt::Window),
      outerSize(outer),
      frame(frameKind),
      placement(where),
      designedPosition(designed) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(caption);
    setAutoFillBackground(true);

    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    client = new QWidget;
    client->setAutoFillBackground(true);
    scroller->setWidget(client);

    const int chromeWidth = frame == Frame::Sizeable ? 2 * BorderWidth : 0;
    const int chromeHeight = frame == Frame::Sizeable ? 2 * BorderWidth + CaptionHeight : 0;
    resize(outerSize.width() - chromeWidth, outerSize.height() - chromeHeight);
    ApplyClientGeometry();

    Application::Instance().AddForm(this);
}

Form::~Form() = default;

void Form::SetMenuBar(QMenuBar* bar) {
    menuBar = bar;
    menuBar->setParent(this);
    ApplyClientGeometry();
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
    return designedPosition;
}

void Form::PlaceForShowing() {
    if (shownBefore) return;
    shownBefore = true;
    if (frame == Frame::Sizeable) move(FirstPlace());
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
    show();
    raise();
    Application::Instance().ExpectActivation(this);
    activateWindow();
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
    if (isVisible()) return;
    Application& app = Application::Instance();
    Form* previous = app.FocusedForm();

    // Each blocked form keeps the control that had its focus, to give it back afterwards.
    std::vector<std::pair<QPointer<Form>, QPointer<QWidget>>> blockedForms;
    for (Form* form : app.Forms()) {
        if (form != this && form->isVisible() && !form->IsBlocked()) {
            blockedForms.emplace_back(form, form->focusWidget());
            form->SetBlocked(true);
        }
    }
    app.SetFocusedForm(this);
    modalResult = ModalResult::None;

    PlaceForShowing();
    if (Form* main = app.MainForm(); main && main != this && main->windowHandle() && !windowHandle()) {
        create();
        windowHandle()->setTransientParent(main->windowHandle());
    }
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
    for (const auto& [form, focus] : blockedForms) {
        if (!form) continue;
        form->SetBlocked(false);
        if (focus && Form::Of(focus) == form && form->focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
    }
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
