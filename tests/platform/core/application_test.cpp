// The application object, forms and their modal loops, the activation rule and the error box.

#include "platform/core/application.h"
#include "platform/core/form.h"
#include "platform/core/guard.h"
#include "platform/core/timer.h"

#include "boxes.h"
#include "events.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using platform::Form;

namespace {

// A form that counts its activations, since most of the tests ask whether showing, closing or
// clicking activates a form once more or not.
class TestForm : public Form {
public:
    explicit TestForm(const QString& caption, QSize size = {200, 150})
        : Form(caption, size, Frame::Sizeable, Placement::ScreenCenter) {
        button = new QPushButton(QStringLiteral("OK"), Client());
        button->setGeometry(10, 10, 60, 25);
        // Every run of the activation handler counts, so a test can tell a second activation from
        // a mere change of focus.
        OnActivate = [this] { ++activations; };
    }
    QPushButton* button;
    int activations = 0;
};

class ApplicationTest : public ::testing::Test {
protected:
    // CreateForm stores the new form in the pointer it is given. The first form created becomes
    // the main form, so the order of these calls matters.
    void SetUp() override {
        app = std::make_unique<platform::Application>(QStringLiteral("/opt/games/VOSTREL.EXE"));
        app->CreateForm(main);
        app->CreateForm(dialog);
        app->CreateForm(other);
    }
    void TearDown() override {
        // Simulated time is a setting shared by all timers. It is put back here as well, in case a
        // test stops before doing so itself.
        platform::Timer::SetSimulatedTime(false);
        // The forms belong to the fixture and are deleted by hand, the last created first, while
        // the application object still exists.
        delete other;
        delete dialog;
        delete main;
        app.reset();
    }

    // Runs f inside the modal loop of dialog, once it runs.
    void InsideModalLoop(std::function<void()> f) {
        // ShowModal does not return before the dialog is closed, so f has to be registered before
        // that call and must itself close the dialog.
        When([this] { return dialog->IsModal(); }, std::move(f));
    }

    std::unique_ptr<platform::Application> app;
    // CreateForm gets nothing but the pointer, so each form needs a type of its own that can be
    // built without arguments.
    struct MainForm : TestForm {
        MainForm() : TestForm(QStringLiteral("main")) {}
    };
    struct DialogForm : TestForm {
        DialogForm() : TestForm(QStringLiteral("dialog")) {}
    };
    struct OtherForm : TestForm {
        OtherForm() : TestForm(QStringLiteral("other")) {}
    };
    MainForm* main = nullptr;
    DialogForm* dialog = nullptr;
    OtherForm* other = nullptr;
};

}  // namespace

TEST(ApplicationTitle, IsTheProgramNameWithoutFolderAndExtensionInLowerCase) {
    // The name is cut at its first dot, so "Vostrel.tar.gz" gives "Vostrel", while dots in the
    // folders do not count. Both kinds of slash separate folders. Only the letters after the first
    // are lowered: "VOSTREL" becomes "Vostrel" and "vOSTREL" becomes "vostrel".
    const struct {
        const char* argv0;
        const char* title;
    } cases[] = {
        {"vostrel", "vostrel"},
        {"./build/run/vostrel", "vostrel"},
        {"C:\\JEUX\\VOSTREL.EXE", "Vostrel"},
        {"/usr/bin/Vostrel.tar.gz", "Vostrel"},
        {"vOSTREL", "vostrel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Application::TitleFromProgramName(QString::fromUtf8(c.argv0)), QString::fromUtf8(c.title))
            << c.argv0;
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
    // The last character decides. Letters and digits come after the full stop in character order
    // and get one added, while "!" and ")" come before it and do not. A final full stop is not
    // doubled, and an empty message stays empty.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'' n'est pas une valeur entière correcte", "'' n'est pas une valeur entière correcte."},
        {"Erreur JPEG #42", "Erreur JPEG #42."},
        {"Extension de fichier graphique inconnue (.)", "Extension de fichier graphique inconnue (.)"},
        {"Déjà fini.", "Déjà fini."},
        {"Fini !", "Fini !"},
        {"Impossible d'ouvrir le fichier bitmap\\wolf.jpg", "Impossible d'ouvrir le fichier bitmap\\wolf.jpg."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST_F(ApplicationTest, FirstFormIsMainAndReferencesAreStored) {
    EXPECT_EQ(app->MainForm(), main);
    EXPECT_NE(dialog, nullptr);
    // Derived from the path handed to the application in SetUp, "/opt/games/VOSTREL.EXE".
    EXPECT_EQ(platform::Application::Title(), QStringLiteral("Vostrel"));
    // Creating a form does not show it, not even the main one.
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ApplicationTest, ShowingAFormActivatesItOnceAndCentresItAtTheFirstShowing) {
    main->Show();
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(app->FocusedForm(), main);
    EXPECT_EQ(main->pos(), main->FirstPlace());
    main->Show();
    // The window system may report the active window later than Show returns, so the test waits
    // for it before counting.
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    EXPECT_EQ(main->activations, 1) << "the focus staying in the same form changes nothing";

    // A place that differs from the centred one, so that centring the form a second time would be
    // noticed.
    main->move(5, 7);
    main->Hide();
    main->Show();
    EXPECT_EQ(main->pos(), QPoint(5, 7)) << "later showings keep the place";
}

TEST_F(ApplicationTest, ModalDialogOverAVisibleFormGivesItNoActivationWhenItCloses) {
    main->Show();
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    // Noted inside the dialog and checked after it, because the main form is blocked only while
    // the modal loop runs.
    bool mainDisabledInside = false;
    InsideModalLoop([&] {
        mainDisabledInside = main->IsBlocked();
        EXPECT_EQ(app->FocusedForm(), dialog);
        // Closing without a choice gives the result Cancel, which is checked below.
        dialog->Close();
    });
    dialog->ShowModal();
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); })) << "the focus comes back to the main form";
    EXPECT_TRUE(mainDisabledInside);
    EXPECT_FALSE(main->IsBlocked());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Result(), platform::ModalResult::Cancel);
    EXPECT_EQ(app->FocusedForm(), main);
    // The focus moved to the dialog and back, yet the count is still the 1 from the first showing.
    EXPECT_EQ(main->activations, 1);
}

TEST_F(ApplicationTest, AFormHiddenWhenTheDialogOpenedIsActivatedWhenShownFromIt) {
    main->Show();
    main->Hide();
    // Starts at a value no count can have, so the check also fails if the handler never runs.
    int activationsInsideHandler = -1;
    InsideModalLoop([&] {
        dialog->Close();
        // The dialog is still open at this point, since Close takes effect only after the handler.
        // The main form was hidden when the dialog opened, so this showing counts as an
        // activation, the second after the one at the start.
        main->Show();
        activationsInsideHandler = main->activations;
    });
    dialog->ShowModal();
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    EXPECT_EQ(activationsInsideHandler, 2) << "the activation runs inside the dialog's handler";
    EXPECT_EQ(main->activations, 2);
    EXPECT_FALSE(main->IsBlocked());
}

TEST_F(ApplicationTest, AVisibleFormShownFromAModalDialogOnlyComesToTheFront) {
    main->Show();
    InsideModalLoop([&] {
        // The main form was visible when the dialog opened, so unlike a hidden one it is not
        // activated by this call.
        main->Show();
        dialog->Close();
    });
    dialog->ShowModal();
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    EXPECT_EQ(main->activations, 1);
}

TEST_F(ApplicationTest, DialogEndsOnlyAfterTheRunningHandlerHasReturned) {
    main->Show();
    bool stepAfterClose = false;
    InsideModalLoop([&] {
        dialog->Close();
        // Handles the waiting events, which gives a dialog that closed too early the chance to
        // disappear before its visibility is read.
        RunPending();  // still inside the handler: the dialog must stay open
        stepAfterClose = dialog->isVisible();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stepAfterClose);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ApplicationTest, AVisibleDialogIsNotMadeModalAgain) {
    main->Show();
    int nestedReturns = 0;
    InsideModalLoop([&] {
        // If this call started a second loop, the lines after it would have to wait for a close
        // that only they bring about.
        dialog->ShowModal();  // already open: returns at once, the dialog stays
        ++nestedReturns;
        EXPECT_TRUE(dialog->isVisible());
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_EQ(nestedReturns, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ApplicationTest, TimersTickInsideModalLoopsAndInsideTheirOwnSuspendedTick) {
    main->Show();
    int ticks = 0;
    int ticksInsideOwnTick = 0;
    bool opened = false;
    // The first tick opens the dialog and stays suspended in ShowModal. Later ticks enter the same
    // handler again from the dialog's loop and are counted apart, until three of them have run and
    // the dialog is closed.
    platform::Timer timer(main, 10, [&] {
        ++ticks;
        if (dialog->isVisible()) ++ticksInsideOwnTick;
        // Set before the dialog opens, so that the ticks coming from inside its loop do not try to
        // open it again.
        if (!opened) {
            opened = true;
            When([&] { return ticksInsideOwnTick >= 3; }, [&] { dialog->Close(); });
            dialog->ShowModal();
        }
    });
    // The first tick is counted before the dialog is visible. With 3 ticks inside, ticks is then
    // 4, and the wait needs a fifth, which proves that the timer goes on after the dialog has
    // closed.
    EXPECT_TRUE(WaitFor([&] { return opened && !dialog->isVisible() && ticks > ticksInsideOwnTick + 1; }));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_GE(ticksInsideOwnTick, 3);
    EXPECT_GT(ticks, ticksInsideOwnTick);
}

TEST_F(ApplicationTest, UserFocusIntoAnotherFormActivatesItButErrorBoxesDoNot) {
    main->Show();
    other->Show();
    EXPECT_EQ(other->activations, 1);
    EXPECT_EQ(app->FocusedForm(), other);

    main->activateWindow();  // the player clicks into the main window
    // The second activation comes from the change of focus alone, since nothing calls Show on the
    // main form here.
    EXPECT_TRUE(WaitFor([&] { return main->activations == 2; }));

    // The box takes the focus from the main form, which has it back once the box has gone.
    bool boxActive = false;
    When([] { return OpenErrorBox() != nullptr; },
         [&] {
             // Waits until the box really has the focus. Otherwise the main form would never lose
             // it, and the unchanged count below would prove nothing.
             boxActive = WaitFor([] { return OpenErrorBox()->isActiveWindow(); });
             OpenErrorBox()->accept();
         });
    // Returns only after the box has been accepted by the handler above, so boxActive can be read
    // right away.
    platform::ShowError(QStringLiteral("Oups"));
    EXPECT_TRUE(boxActive);
    main->activateWindow();  // as the window system does when the box goes
    EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    EXPECT_EQ(main->activations, 2);
    EXPECT_EQ(app->FocusedForm(), main);
}

TEST_F(ApplicationTest, CloseHidesOtherFormsAndEndsTheApplicationForTheMainForm) {
    main->Show();
    other->Show();
    // Goes through the window's own close, as a click on the close box does. For a form other than
    // the main one this hides it and lets the application go on.
    other->close();  // the close box
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(app->Terminated());
    main->close();
    EXPECT_TRUE(app->Terminated());
}

TEST_F(ApplicationTest, ErrorBoxShowsTheMessageUnderTheTitleAndReportsDoNotPileUp) {
    main->Show();
    QString caption, text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int boxesSeen = 0;
    int failures = 0;
    bool stop = false;
    platform::Timer failing(main, 10, [&] {
        if (stop) return;
        ++failures;
        // An exception that leaves a timer handler is shown in the error box, and the timer keeps
        // ticking.
        throw std::runtime_error("Impossible d'ouvrir le fichier bitmap\\vostrel2.bmp");
    });
    // Ticks keep coming while the box is open: it is read once five more have failed.
    When([&] { return failures >= 5 && OpenErrorBox() != nullptr; },
         [&] {
             QMessageBox* box = OpenErrorBox();
             caption = box->windowTitle();
             text = box->text();
             icon = box->icon();
             buttons = static_cast<int>(box->buttons().size());
             // Counted while the box is open and at least five ticks have failed. If each failure
             // opened its own box, there would be several by now.
             boxesSeen = OpenErrorBoxes();
             // Set before the box is accepted, so that no later tick can fail and open another
             // one.
             stop = true;
             box->accept();
         });
    ASSERT_TRUE(WaitFor([&] { return stop && OpenErrorBoxes() == 0; }));
    EXPECT_GE(failures, 5) << "ticks keep coming while the box is open";
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_EQ(caption, QStringLiteral("Vostrel"));
    // The thrown message ends in a letter, so the box adds the full stop.
    EXPECT_EQ(text, QStringLiteral("Impossible d'ouvrir le fichier bitmap\\vostrel2.bmp."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(OpenErrorBoxes(), 0);
}

TEST_F(ApplicationTest, ATickThatKeepsFailingIsReportedAgainOnlyAfterASuccessOrAnotherReport) {
    main->Show();
    // Boxes are read and closed as soon as they open, as a player who clicks "OK" at once.
    QStringList shown;
    // An ordinary Qt timer, which simulated time does not hold back. It also fires while a box
    // waits for its answer, and without it the first failing tick would not return.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QMessageBox* box = OpenErrorBox()) {
            shown << box->text();
            box->accept();
        }
    });
    closer.start(2);
    // The test decides when the timer ticks: each Tick returns once its box, if any, is closed.
    platform::Timer::SetSimulatedTime(true);
    QString failure = QStringLiteral("Erreur de lecture du flux");
    // The handler reads failure at each tick, so the test switches between failing, succeeding and
    // failing differently by changing the string. Empty means success.
    platform::Timer tick(main, 5, [&failure] {
        if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    });
    const auto ticks = [&tick](int count) {
        for (int i = 0; i < count; ++i) tick.Tick();
    };

    // Each group of failing ticks adds one box. Five ticks give the first, and the direct report
    // gives the second. The next three give the old message again, because another report came in
    // between. After two successful ticks the same failure is new once more, and the changed text
    // at the end is reported without any success before it. That makes the five entries expected
    // below.
    ticks(5);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Erreur de lecture du flux.")}) << "the same failure, once";
    platform::ShowError(QStringLiteral("Autre chose"));
    ticks(3);
    failure.clear();
    ticks(2);
    failure = QStringLiteral("Erreur de lecture du flux");
    ticks(3);
    failure = QStringLiteral("Image bitmap incorrecte");
    ticks(3);
    // Puts real time back before the comparison, so the shared setting does not depend on its
    // outcome.
    platform::Timer::SetSimulatedTime(false);
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Erreur de lecture du flux."), QStringLiteral("Autre chose."),
                           QStringLiteral("Erreur de lecture du flux."), QStringLiteral("Erreur de lecture du flux."),
                           QStringLiteral("Image bitmap incorrecte.")}))
        << "again after another report, again after a success, and a new failure at once";
}
