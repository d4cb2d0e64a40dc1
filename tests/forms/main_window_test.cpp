// The main window through its real widgets: layout, keys, a game played with them.

#include "forms_fixture.h"

#include "platform/core/guard.h"
#include "platform/core/timer.h"
#include "platform/widgets/picturebox.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using MainWindow = GameWindows;

// Where the player sees each control: at its place in the client area under the menu bar, on
// top of whatever else is there.
TEST_F(MainWindow, ControlsSitAtTheirPlacesWithTheirFonts) {
    Start();
    // The table gives places inside the client area, which begins under the menu bar, so the bar's
    // height is taken off each mapped position and added back where childAt needs window
    // coordinates.
    const QPoint client(0, Form1->MainMenu1->height());
    // mapTo adds up the offsets of every parent between the control and the window; geometry()
    // would give only the place in the direct parent.
    const auto seenAt = [&](QWidget* control) {
        return QRect(control->mapTo(Form1, QPoint(0, 0)) - client, control->size());
    };
    const struct {
        QWidget* control;
        QRect geometry;
        int fontPixels;
        bool bold;
    } controls[] = {
        {Form1->Image1, {38, 20, 255, 319}, 11, false}, {Form1->Edit1, {14, 361, 57, 28}, 16, true},
        {Form1->edit2, {126, 361, 57, 28}, 16, true},   {Form1->BitBtn1, {254, 412, 57, 49}, 11, false},
        {Form1->edit3, {238, 353, 73, 40}, 27, true},   {Form1->edit4, {237, 0, 79, 21}, 11, false},
        {Form1->Edit5, {3, 439, 23, 16}, 11, false},    {Form1->Edit6, {30, 452, 23, 18}, 11, false},
        {Form1->Edit7, {21, 445, 9, 16}, 11, false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->accessibleName().toStdString());
        EXPECT_EQ(seenAt(c.control), c.geometry);
        // childAt returns the topmost visible child at a point, so a hidden or covered control
        // fails here. For Edit1 the point is (42, 374) in the client area, moved down by the
        // height of the bar.
        EXPECT_EQ(Form1->childAt(c.geometry.center() + client), c.control) << "nothing covers it";
        EXPECT_EQ(c.control->font().pixelSize(), c.fontPixels);
        EXPECT_EQ(c.control->font().bold(), c.bold);
        EXPECT_FALSE(c.control->accessibleName().isEmpty());
    }
    // For the labels only the top left corner is compared, so their size may follow the text and
    // the font.
    EXPECT_EQ(seenAt(Form1->Label1).topLeft(), QPoint(83, 341));
    EXPECT_EQ(Form1->Label1->font().pixelSize(), 53);
    EXPECT_EQ(seenAt(Form1->Label2).topLeft(), QPoint(190, 342));
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("="));
    EXPECT_EQ(seenAt(Form1->Label3).topLeft(), QPoint(54, 417));
    EXPECT_EQ(Form1->Label3->text(), QStringLiteral("GAGNE !!!"));
    EXPECT_EQ(Form1->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 128));
    // The winning caption has its text and colour from the start and is merely hidden until a game
    // is won.
    EXPECT_FALSE(Form1->Label3->isVisible());
    EXPECT_TRUE(Form1->Edit1->isReadOnly());
    EXPECT_TRUE(Form1->edit4->isReadOnly());
    EXPECT_FALSE(Form1->Edit5->isReadOnly());
    EXPECT_EQ(Form1->Edit7->text(), QStringLiteral("/"));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("VOSTREL"));
}

TEST_F(MainWindow, MenuBarHoldsTheSixCommandsOnOneRow) {
    Start();
    const QStringList captions = {
        QStringLiteral("Paramètres du jeu"), QStringLiteral("Image"), QStringLiteral("Son actif"),
        QStringLiteral("A propos"),          QStringLiteral("Aide"),  QStringLiteral("Quitter")};
    const QList<QAction*> actions = Form1->MainMenu1->actions();
    ASSERT_EQ(actions.size(), captions.size());
    Form1->Sonactiv1->setText(QStringLiteral("Son inactif"));  // the wider caption must fit too
    // The bar lays itself out again for the wider caption before any geometry is read.
    QApplication::processEvents();
    for (int i = 0; i < actions.size(); ++i) {
        // Item 2 has just had its caption changed, so only its place is checked.
        if (i != 2) {
            EXPECT_EQ(actions[i]->text(), captions[i]);
        }
        const QRect place = Form1->MainMenu1->actionGeometry(actions[i]);
        EXPECT_EQ(place.top(), Form1->MainMenu1->actionGeometry(actions[0]).top()) << i;
        EXPECT_LE(place.right(), Form1->MainMenu1->width()) << i;
        // A null rectangle has its right edge at -1 and would pass the width check above, so
        // emptiness is tested separately.
        EXPECT_FALSE(place.isEmpty()) << i;
    }
}

TEST_F(MainWindow, TabWalksTheBoxesAndTheButtonInOrder) {
    Start();
    // QApplication::focusWidget() is null until the window is active, and activation may come
    // after Start returns.
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() == Form1->edit3; }));
    // From the answer, where the game leaves the focus, once round and back to it.
    QWidget* const order[] = {Form1->edit4, Form1->Edit5, Form1->Edit6,   Form1->Edit7,
                              Form1->Edit1, Form1->edit2, Form1->BitBtn1, Form1->edit3};
    for (QWidget* next : order) {
        // The key goes to whatever has the focus, not to the expected box, so a wrong stop also
        // shows in the steps after it. Eight presses make the full round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
    }
    EXPECT_EQ(game::Answer, 0) << "Tab judges nothing";
}

TEST_F(MainWindow, FirstShowingStartsTheFirstGame) {
    Start();
    EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("0"));
    EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("2"));
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("+"));
    EXPECT_FALSE(Form1->Edit1->text().isEmpty());
    EXPECT_FALSE(Form1->edit2->text().isEmpty());
    // The window's own focusWidget() is asked here: it names the child that holds or will get the
    // focus, even if the window is not active yet.
    EXPECT_EQ(Form1->focusWidget(), Form1->edit3);
    EXPECT_EQ(ShownFrameColour(), FrameColour(1));
    EXPECT_EQ(game::FrameIndex, 1);
    // Index and end both at 1 are the state at rest; a right answer moves the end to 11.
    EXPECT_EQ(game::FrameEnd, 1);
}

TEST_F(MainWindow, EnterInTheAnswerJudgesItAndInOtherBoxesDoesNothing) {
    Start();
    // The two operands are kept as one string, enough to notice that a new problem was drawn.
    const QString problem = Form1->Edit1->text() + Form1->edit2->text();
    QTest::keyClicks(Form1->edit3, QStringLiteral("12"));
    EXPECT_EQ(Form1->edit3->text(), QStringLiteral("12")) << "other keys are typed as usual";
    for (QLineEdit* box : {Form1->Edit1, Form1->edit2, Form1->edit4, Form1->Edit5, Form1->Edit6, Form1->Edit7}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        // Judging an answer empties the box, so the "12" still standing there shows that Enter was
        // ignored.
        EXPECT_EQ(Form1->edit3->text(), QStringLiteral("12")) << box->accessibleName().toStdString();
    }
    EXPECT_EQ(game::Answer, 0);
    EXPECT_EQ(game::CorrectCount + game::ErrorCount, 0) << "nothing was judged";
    EXPECT_EQ(Form1->Edit1->text() + Form1->edit2->text(), problem) << "the same problem";

    // The "12" must go first, so that the right answer stands alone in the box.
    Form1->edit3->clear();
    Answer(RightAnswer());
    EXPECT_EQ(Form1->edit3->text(), QString());
    EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("1"));
    EXPECT_EQ(game::CorrectCount, 1);
    EXPECT_EQ(game::FrameEnd, 11);
}

TEST_F(MainWindow, ValidateButtonJudgesLikeEnter) {
    Start();
    // setText sends no key events, which leaves the click as the only thing that can judge the
    // answer.
    Form1->edit3->setText(WrongAnswer());
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(game::ErrorCount, 1);
    EXPECT_EQ(Form1->edit3->text(), QString());
}

TEST_F(MainWindow, ANumberThatIsNotOneShowsTheErrorBoxAndChangesNothing) {
    Start();
    const QString problem = Form1->Edit1->text() + Form1->edit2->text();
    QString text, caption;
    // The watcher is set before the answer is given: text and caption are read as soon as Answer
    // returns, so the box has to be dealt with while Answer is still running.
    When([] { return OpenErrorBox() != nullptr; },
         [&] {
             // The title is read first, because TakeErrorBox takes the box down.
             if (QMessageBox* box = OpenErrorBox()) caption = box->windowTitle();
             text = TakeErrorBox();
         });
    Answer(QStringLiteral("abc"));
    EXPECT_EQ(text, QStringLiteral("'abc' n'est pas une valeur entière correcte."));
    EXPECT_EQ(caption, QStringLiteral("vostrel"));
    // Unlike a judged answer, one that cannot be read stays in the box for the player to correct.
    EXPECT_EQ(Form1->edit3->text(), QStringLiteral("abc"));
    EXPECT_EQ(game::ErrorCount, 0);
    EXPECT_EQ(game::CorrectCount, 0);
    EXPECT_EQ(Form1->Edit1->text() + Form1->edit2->text(), problem) << "the same problem";
}

TEST_F(MainWindow, StepSequencePlaysTheCheerFramesAndReturnsToRest) {
    // Set before Start, so that no real tick can slip in ahead of the loop and shift the sequence.
    platform::Timer::SetSimulatedTime(true);  // only the test's ticks
    Start();
    Answer(RightAnswer());
    std::vector<QRgb> seen;
    // Each frame is recognised by its colour. Tick 0 still shows frame 1, tick 1 shows frame 2,
    // tick 8 shows frame 9, and the tenth tick is back at frame 1.
    for (int tick = 0; tick < 10; ++tick) {
        Form1->Timer1->Tick();
        seen.push_back(ShownFrameColour());
    }
    EXPECT_EQ(seen.front(), FrameColour(1));
    EXPECT_EQ(seen[1], FrameColour(2));
    EXPECT_EQ(seen[8], FrameColour(9));
    EXPECT_EQ(seen.back(), FrameColour(1));
}

TEST_F(MainWindow, MissingFramesAndGlyphsGiveTheirMessages) {
    // A game start loads the playing glyph, then the first frame, and stops at the first that is
    // missing; the cheer frames and the loss glyph are read when the game comes to them.
    for (const char* name : {"btn1.bmp", "vostrel1.bmp", "vostrel2.bmp", "btn2.bmp"})
        RemoveFile(QStringLiteral("bitmap/") + QString::fromLatin1(name));
    const auto putBack = [this](const char* name) {
        QImage picture(30, 30, QImage::Format_RGB888);
        picture.fill(Qt::green);
        // A failed assertion in a lambda leaves only the lambda: the test is marked as failed but
        // runs on.
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("bitmap/") + QString::fromLatin1(name)), "BMP"));
    };
    QStringList shown;
    QTimer closer;
    // The timer also fires inside the event loop of an open box, so each message is noted in order
    // and its box removed without the test having to wait for it.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (OpenErrorBox()) shown << TakeErrorBox();
    });
    closer.start(5);
    platform::Timer::SetSimulatedTime(true);

    Start();
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }));
    EXPECT_TRUE(Form1->Edit1->text().isEmpty()) << "no game could start";
    putBack("btn1.bmp");
    // FormActivate is called directly, and Guard lets its failure end as an error box instead of
    // ending the test. With btn1.bmp back, the start gets as far as vostrel1.bmp.
    platform::Guard([] { Form1->FormActivate(); });
    EXPECT_TRUE(Form1->Edit1->text().isEmpty()) << "no game could start";
    putBack("vostrel1.bmp");
    platform::Guard([] { Form1->FormActivate(); });
    ASSERT_FALSE(Form1->Edit1->text().isEmpty()) << "the game starts";

    Answer(RightAnswer());
    // The first tick shows frame 1 and the later ones fail on frame 2, so the index stays there.
    // The list compared at the end still holds that message only once.
    for (int tick = 0; tick < 5; ++tick) Form1->Timer1->Tick();
    EXPECT_EQ(game::FrameIndex, 2) << "the missing frame is tried again at every tick";
    // Three wrong answers lose the game, which is when btn2.bmp is needed.
    for (int wrong = 0; wrong < 3; ++wrong) Answer(WrongAnswer());
    EXPECT_FALSE(Form2->isVisible()) << "the loss stopped at its glyph";

    const auto message = [](const char* name) {
        return QStringLiteral("Impossible d'ouvrir le fichier bitmap\\%1.").arg(QString::fromLatin1(name));
    };
    // Comparing the whole list checks the order and also that no message came twice.
    EXPECT_EQ(shown, (QStringList{message("btn1.bmp"), message("vostrel1.bmp"), message("vostrel2.bmp"),
                                  message("btn2.bmp")}));
}

TEST_F(MainWindow, SwitchingToAnotherWindowAndBackStartsNoNewGame) {
    Start();
    // One right answer makes the count 1, so a restart would be seen as a count back at 0.
    Answer(RightAnswer());
    const QString problem = Form1->Edit1->text() + Form1->edit2->text();
    QWidget stranger;  // not one of the game's windows
    stranger.show();
    stranger.activateWindow();
    // Without this wait the game's window might never lose the focus, and the test would pass
    // without having switched at all.
    ASSERT_TRUE(WaitFor([&] { return stranger.isActiveWindow(); })) << "the other window has the focus";
    Form1->activateWindow();
    ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); })) << "and then the game's";
    EXPECT_EQ(game::CorrectCount, 1);
    EXPECT_EQ(Form1->Edit1->text() + Form1->edit2->text(), problem) << "the same problem";
}

TEST_F(MainWindow, SoundCommandSwitchesTheCuesAndItsCaption) {
    Start();
    Form1->Sonactiv1->trigger();
    EXPECT_FALSE(game::SoundOn);
    EXPECT_EQ(Form1->Sonactiv1->text(), QStringLiteral("Son inactif"));
    Form1->Sonactiv1->trigger();
    EXPECT_TRUE(game::SoundOn);
    EXPECT_EQ(Form1->Sonactiv1->text(), QStringLiteral("Son actif"));
}

TEST_F(MainWindow, QuitterEndsTheApplication) {
    Start();
    // Quitter2 is the command that quits; Quitter1, despite its name, opens the about box.
    Form1->Quitter2->trigger();
    EXPECT_TRUE(app->Terminated());
}

TEST_F(MainWindow, ShrinkingTheWindowKeepsTheControlsInPlaceBehindScrollBars) {
    Start();
    // Far smaller than the controls need: edit4 reaches x = 316 and Edit6 reaches y = 470.
    Form1->resize(200, 250);
    QApplication::processEvents();
    EXPECT_EQ(Form1->Edit1->geometry(), QRect(14, 361, 57, 28));
    // The client area keeps its full width and is only clipped, which is why its visible part is
    // narrower than itself.
    EXPECT_LT(Form1->Client()->visibleRegion().boundingRect().width(), Form1->Client()->width());
    auto* scroller = Form1->findChild<QAbstractScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
}

TEST_F(MainWindow, AMissingRewardPictureGivesOneErrorBoxBeforeTheMainWindowAppears) {
    RemoveFile(QStringLiteral("bitmap/wolf.jpg"));
    QString text;
    // Starts as true, so the test also fails if no box ever opens.
    bool mainVisibleDuringBox = true;
    When([] { return OpenErrorBox() != nullptr; },
         [&] {
             // The box may open before Form1 exists, hence the test for null.
             mainVisibleDuringBox = Form1 && Form1->isVisible();
             text = TakeErrorBox();
         });
    Start();
    ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
    EXPECT_EQ(text, QStringLiteral("Impossible d'ouvrir le fichier bitmap\\wolf.jpg."));
    EXPECT_FALSE(mainVisibleDuringBox);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("2")) << "the game starts normally";
    // The missing picture is reported once, and the start of the game does not raise it again.
    EXPECT_EQ(OpenErrorBox(), nullptr);
}
