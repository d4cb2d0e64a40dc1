#include "application.h"

#include "accessible.h"
#include "form.h"
#include "french.h"
#include "guard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>

#include <map>
#include <utility>

namespace platform {

Application* Application::instance = nullptr;

namespace {

// The platform's look, with a menu bar made for a row of commands without submenus.
class GameStyle : public QProxyStyle {
public:
    // A menu bar fetches its overflow button's icon when it is built, and reading that icon
    // from its file makes Qt load all its image plug-ins at start-up. The game's menu always
    // fits on one row, so the button never shows.
    //
    // Every other icon is made once and given again at every call. Qt's style makes a new icon
    // from its files each time, and each new icon's drawings at a window's sizes are filed anew
    // in Qt's application-wide picture cache: the file dialog and the error box, made afresh at
    // every showing, would otherwise add some every time, until the cache's limit of 10 MB.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) return {};
        const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        const std::pair key(icon, rightToLeft);
        const auto found = icons.find(key);
        if (found != icons.end()) return found->second;
        return icons.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first->second;
    }

    // The item under the mouse or reached from the keyboard shows in the highlight. The style
    // keeps it for an item whose menu is open, and these commands open none.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected)) {
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Narrow items, so that the six commands share one row at the window font's size.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_MenuBarItem && !contents.isEmpty()) size.setWidth(contents.width() + 2 * MenuBarItemPadding);
        return size;
    }

    // Alt, and F10 after it, take the keyboard to the menu bar whatever the style says.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static constexpr int MenuBarItemPadding = 3;
    mutable std::map<std::pair<StandardPixmap, bool>, QIcon> icons;
};

}  // namespace

Application::Application(const QString& argv0) : title(TitleFromProgramName(argv0)) {
    instance = this;
    QApplication::setStyle(new GameStyle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(QString());
    // Qt's own dialogs (the file dialog, the message box buttons) speak French.
    UseFrench(this);
    InstallWindowAccessibility();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Application::OnFocusWindowChanged);
    qApp->installEventFilter(this);
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application& Application::Instance() {
    return *instance;
}

QString Application::Title() {
    return instance ? instance->title : QString();
}

QString Application::TitleFromProgramName(const QString& argv0) {
    QString name = argv0;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

void Application::SetIcon(const QIcon& windowIcon) {
    if (running)
        QApplication::setWindowIcon(windowIcon);
    else
        icon = windowIcon;
}

void Application::AddForm(Form* form) {
    if (!mainForm) mainForm = form;
    forms.push_back(form);
}

void Application::Run() {
    if (!mainForm) return;
    running = true;
    platform::Guard([this] { mainForm->Show(); });
    // The icon goes to the window system once the first problem is on the screen: made and
    // sent at every size, it would come before it.
    if (!icon.isNull())
        QMetaObject::invokeMethod(
            qApp, [windowIcon = std::exchange(icon, QIcon())] { QApplication::setWindowIcon(windowIcon); },
            Qt::QueuedConnection);
    if (!terminated) QApplication::exec();
    terminated = true;
    // Whatever was still open goes with the loop: the game may take a moment more to end (its
    // record is written to the end), and nothing on the screen would answer meanwhile.
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
}

void Application::Terminate() {
    if (terminated) return;
    terminated = true;
    // The forms' own dialogs end now, their ShowModal returning once the running handler has,
    // and so do the error box and the file dialog, as if cancelled.
    for (Form* form : forms)
        if (form->IsModal()) form->SetModalResult(ModalResult::Cancel);
    for (const QPointer<QWidget>& dialog : std::vector(overForms))
        if (auto* opened = qobject_cast<QDialog*>(dialog.data())) opened->reject();
    // Every loop then ends, the nested ones of the error box, the file dialog and any dialog
    // still to come included. Qt's own quit would first ask each window to close, and give up
    // while one stays open: a dialog that closes the game's way hides only once its loop has
    // returned, and the process would run on with no window at all.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void Application::FocusEntered(Form* form) {
    if (!form || focusedForm == form) return;
    focusedForm = form;
    form->Activated();
}

Form* Application::ModalForm() const {
    Form* innermost = nullptr;
    for (Form* form : forms)
        if (form->IsModal() && !form->IsBlocked()) innermost = form;
    return innermost;
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        // Caught at the window, before a click could move the focus inside the form, and at
        // the widgets, for input sent to them directly.
        if (watched->isWidgetType()) {
            if (Form* form = Form::Of(static_cast<QWidget*>(watched)); form && form->IsBlocked()) return true;
        } else if (watched->isWindowType()) {
            if (Form* form = FormOfWindow(watched); form && form->IsBlocked()) return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

Form* Application::FormOfWindow(const QObject* window) const {
    for (Form* form : forms)
        if (form->windowHandle() == window) return form;
    return nullptr;
}

void Application::ExpectActivation(Form* form) {
    expectedActive = form;
    expectedSince.start();
}

void Application::OnFocusWindowChanged(QWindow* window) {
    // The keyboard focus entering a window is its activation by the window system, whether or
    // not a control in it takes the focus. Leaving the application (no window) and windows
    // that are not forms (error boxes, file dialogs, the help viewer) change nothing in the
    // record.
    Form* form = window ? FormOfWindow(window) : nullptr;
    if (!form || terminated) return;
    if (expectedActive) {
        constexpr qint64 staleWindowMs = 500;
        if (form == expectedActive) {
            expectedActive = nullptr;
            return;
        }
        if (expectedSince.elapsed() < staleWindowMs) return;
        expectedActive = nullptr;
    }
    // A notice about a form that has been hidden since is stale as well.
    if (!form->isVisible()) return;
    if (form->IsBlocked()) {
        // A click into a window under a modal dialog brings the dialog back to the front: a
        // form's dialog that takes input is newer than any other window over the forms.
        QWidget* dialog = ModalForm();
        if (!dialog && !overForms.empty()) dialog = overForms.back();
        if (dialog) {
            dialog->raise();
            dialog->activateWindow();
        }
        return;
    }
    FocusEntered(form);
}

}  // namespace platform
