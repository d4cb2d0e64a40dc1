#pragma once
// All six windows created in their order of start-up, for the tests of the settings dialog,
// the picture chooser and the about box. Error boxes are taken down as they come and their
// texts kept in `errors`; a test that expects none leaves it empty, which TearDown checks.

#include "forms_fixture.h"

#include "forms/a_propos.h"
#include "forms/image.h"
#include "forms/param.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Clicks a radio button or a check box on its box, as a player does.
inline void Pick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Clicks into an edit and types text over whatever it held.
inline void Type(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

class DialogWindows : public GameWindows {
protected:
    void SetUp() override {
        GameWindows::SetUp();
        helpers = std::make_unique<QObject>();
        auto* errorWatch = new QTimer(helpers.get());
        QObject::connect(errorWatch, &QTimer::timeout, helpers.get(), [this] {
            if (OpenErrorBox()) errors.push_back(TakeErrorBox());
        });
        errorWatch->start(5);
        StartAll();
        // Every activation of the main window is a game start; tests count them from here.
        Form1->OnActivate = [this] {
            ++gameStarts;
            restartPendingAtStart = game::RestartPending;
            Form1->FormActivate();
        };
    }

    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << "unexpected error box: " << errors.front().toStdString();
        helpers.reset();
        for (platform::Form* dialog : {static_cast<platform::Form*>(Form3), static_cast<platform::Form*>(Form7)})
            if (dialog && dialog->IsModal()) dialog->SetModalResult(platform::ModalResult::Cancel);
        RunPending();
        while (OpenErrorBox()) TakeErrorBox();
        GameWindows::TearDown();
    }

    // Start-up as the program does it: the six windows in their order, then the main window
    // is shown and the first game starts; the keys then go to it, and what its taking the
    // focus set going has run.
    void StartAll() {
        Start();
        ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
        RunPending();
    }

    // Runs f from inside the modal loop of dialog as soon as it is open and active, and no
    // error box is in the way.
    void WhenOpen(platform::Form* dialog, std::function<void()> f) {
        auto* poll = new QTimer(helpers.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, dialog, f = std::move(f)] {
            if (!dialog->IsModal() || !dialog->isActiveWindow() || OpenErrorBox()) return;
            poll->stop();
            f();
            poll->deleteLater();
        });
        poll->start(5);
    }

    // Chooses the menu command; f runs while the modal dialog it opens is open. A dialog that
    // f leaves open is a failure, and is closed so that the test ends.
    void WhileOpen(QAction* command, platform::Form* dialog, std::function<void()> f) {
        WhenOpen(dialog, [dialog, f = std::move(f)] {
            f();
            if (StillOpen(dialog)) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->SetModalResult(platform::ModalResult::Cancel);
                Form1->Show();
            }
        });
        command->trigger();
    }

    // A modal dialog's loop ends only once the handler that closed it has returned; until then
    // the dialog counts as open while it has no result.
    static bool StillOpen(platform::Form* dialog) {
        return dialog->IsModal() && dialog->Result() == platform::ModalResult::None;
    }

    // Runs f on the open-file dialog once it is open.
    void WhenFileDialogOpen(std::function<void(QFileDialog*)> f) {
        auto* poll = new QTimer(helpers.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, f = std::move(f)] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                poll->stop();
                f(dialog);
                poll->deleteLater();
                return;
            }
        });
        poll->start(5);
    }

    std::vector<QString> TakeErrors() { return std::exchange(errors, {}); }

    std::unique_ptr<QObject> helpers;  // the test's timers, gone with the test
    int gameStarts = 0;
    std::int32_t restartPendingAtStart = -1;
};
