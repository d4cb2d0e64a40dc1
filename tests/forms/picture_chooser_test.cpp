// The picture chooser through its real controls and the real open-file dialog: when the name
// in the edit becomes the reward picture, what the dialog puts there, and the next win.

#include "forms_fixture_dialogs.h"

#include "platform/pictures/picture.h"
#include "platform/widgets/picturebox.h"

#include <QImage>
#include <QPushButton>

// Drives the chooser opened by the Image command through a choice, a cancel or a typed name, then
// checks what became of game::RewardPicture. The name in the edit is stored when the focus passes
// to another control of the chooser, so the tests depend on where the focus is and wait for it
// before each step that moves it. A win then shows which picture the stored name really gives.
class PictureChooser : public DialogWindows {
protected:
    void OpenChooser() {
        Form1->Image2->trigger();
        ASSERT_TRUE(WaitFor([] { return Form6->isActiveWindow(); }));
    }

    // The player clicks into the main window, or the desktop hands it the focus when the
    // chooser goes.
    void GiveTheFocusToTheMainWindow() {
        // Activation is only a request to the desktop, so the result has to be waited for.
        Form1->activateWindow();
        ASSERT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
    }

    // Wins the game with the default two right answers; returns the size of the picture the
    // reward window holds while the play-again dialog is open, then answers "OUI".
    QSize WinAndLookAtTheReward() {
        QSize shown;
        // Registered before the answers, since the question opens and is answered within the
        // second one. The picture is read before the click, because "OUI" closes the reward
        // window. If the question never opens, the size stays invalid and matches no picture.
        WhenOpen(Form2, [&shown] {
            shown = Form5->Image1->GetPicture().Size();
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        });
        Answer(RightAnswer());
        Answer(RightAnswer());
        return shown;
    }
};

TEST_F(PictureChooser, ChosenFileBecomesTheRewardWhenOkIsClickedAndTheCurrentFolderStays) {
    QDir(folder.path()).mkpath(QStringLiteral("images"));
    const QString images = folder.filePath(QStringLiteral("images"));
    const QString chosen = images + QStringLiteral("/reward.bmp");
    // The unusual size is what identifies this picture in the reward window later.
    QImage reward(37, 23, QImage::Format_RGB888);
    reward.fill(Qt::red);
    ASSERT_TRUE(reward.save(chosen, "BMP"));
    // The default reward has a relative name, which would no longer be found if browsing moved the
    // process to another folder.
    const QString folderBefore = QDir::currentPath();

    OpenChooser();
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_FALSE(game::ClockRunning);
    EXPECT_EQ(QApplication::focusWidget(), Form6->Button1);
    EXPECT_TRUE(Form6->Edit1->text().isEmpty());

    // Starts as true, so the check below fails if the file dialog never opens.
    bool dialogIsAForm = true;
    WhenFileDialogOpen([&](QFileDialog* dialog) {
        dialogIsAForm = platform::Form::Of(dialog) != nullptr;
        // The player browses to another folder before choosing.
        dialog->setDirectory(images);
        // A bare name is enough, as it is looked up in the folder set just before.
        dialog->selectFile(QStringLiteral("reward.bmp"));
        // QFileDialog declares accept() protected; through QDialog it is public, and the virtual
        // call still reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();  // the "Ouvrir" button
    });
    QTest::mouseDClick(Form6->Edit1, Qt::LeftButton);

    EXPECT_FALSE(dialogIsAForm);
    EXPECT_EQ(Form6->Edit1->text(), chosen);
    EXPECT_EQ(QDir::currentPath(), folderBefore);
    EXPECT_EQ(game::RewardPicture, "bitmap\\wolf.jpg") << "the double-click alone stores nothing";
    EXPECT_EQ(app->FocusedForm(), Form6) << "the file dialog is not one of the game's windows";
    // The focus must be back in the edit, since the click on OK stores the name by taking the
    // focus away from it.
    ASSERT_TRUE(WaitFor([] { return Form6->Edit1->hasFocus(); }));

    QTest::mouseClick(Form6->Button1, Qt::LeftButton);
    EXPECT_EQ(game::RewardPicture, chosen.toStdString());
    EXPECT_FALSE(Form6->isVisible());
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(game::ClockRunning);

    EXPECT_EQ(WinAndLookAtTheReward(), QSize(37, 23));
}

TEST_F(PictureChooser, CancelBeforeAnyChoiceEmptiesTheEditAndTheNextWinReportsTheEmptyExtension) {
    OpenChooser();
    Type(Form6->Edit1, QStringLiteral("autre.bmp"));
    WhenFileDialogOpen([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseDClick(Form6->Edit1, Qt::LeftButton);
    // Cancelling does not bring back the typed name: the edit returns to the last accepted choice,
    // and there is none yet.
    EXPECT_EQ(Form6->Edit1->text(), QString());
    ASSERT_TRUE(WaitFor([] { return Form6->Edit1->hasFocus(); }));

    QTest::mouseClick(Form6->Button1, Qt::LeftButton);
    EXPECT_EQ(game::RewardPicture, "");

    // The empty name was stored without complaint; the error comes only when the win tries to load
    // the picture.
    WinAndLookAtTheReward();
    EXPECT_EQ(TakeErrors(), std::vector<QString>{QStringLiteral("Extension de fichier graphique inconnue (.)")});
}

TEST_F(PictureChooser, CancelAfterAChoiceKeepsTheLastAcceptedName) {
    const QString chosen = folder.filePath(QStringLiteral("bitmap/vostrel2.bmp"));
    OpenChooser();
    WhenFileDialogOpen([&](QFileDialog* dialog) {
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept();  // the "Ouvrir" button
    });
    QTest::mouseDClick(Form6->Edit1, Qt::LeftButton);
    ASSERT_EQ(Form6->Edit1->text(), chosen);

    Type(Form6->Edit1, QStringLiteral("tape.jpg"));
    QString nameBoxAtOpening;
    WhenFileDialogOpen([&](QFileDialog* dialog) {
        // fileNameEdit is the object name Qt gives the name box of its own dialog. If it is not
        // found, the text stays empty and the comparison below fails.
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBoxAtOpening = nameBox->text();
        dialog->reject();
    });
    QTest::mouseDClick(Form6->Edit1, Qt::LeftButton);
    // The dialog opens on the last accepted file, not on the name typed since.
    EXPECT_EQ(nameBoxAtOpening, QStringLiteral("vostrel2.bmp"));
    EXPECT_EQ(Form6->Edit1->text(), chosen);
}

TEST_F(PictureChooser, TypedNameIsStoredOnlyWhenTheFocusMovesToAnotherControlOfTheChooser) {
    OpenChooser();
    Type(Form6->Edit1, QStringLiteral("a.bmp"));
    // Closing takes the focus away too, but not to another control of the chooser, so nothing is
    // stored.
    Form6->close();
    EXPECT_FALSE(Form6->isVisible());
    GiveTheFocusToTheMainWindow();
    EXPECT_EQ(game::RewardPicture, "bitmap\\wolf.jpg") << "closed by its close box";

    OpenChooser();
    // Closing only hides the chooser: the typed text and the focus in the edit are still there at
    // the next opening.
    EXPECT_EQ(Form6->Edit1->text(), QStringLiteral("a.bmp"));
    EXPECT_EQ(QApplication::focusWidget(), Form6->Edit1);
    GiveTheFocusToTheMainWindow();
    EXPECT_EQ(game::RewardPicture, "bitmap\\wolf.jpg") << "the focus went to another window";

    OpenChooser();
    ASSERT_EQ(QApplication::focusWidget(), Form6->Edit1);
    // Tab moves the focus to the button inside the chooser, the one case of the three that stores
    // the name.
    QTest::keyClick(Form6->Edit1, Qt::Key_Tab);
    EXPECT_EQ(game::RewardPicture, "a.bmp");
    EXPECT_EQ(QApplication::focusWidget(), Form6->Button1);
    EXPECT_TRUE(Form6->isVisible());
}

TEST_F(PictureChooser, ChoosingTheCommandAgainLeavesOneChooser) {
    OpenChooser();
    const QPoint place = Form6->pos();
    OpenChooser();
    // Only visible windows with the chooser's title are counted, so a second one opened over the
    // first would make two.
    int choosers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Chargement image")) ++choosers;
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(Form6->pos(), place);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form1->IsBlocked()) << "the chooser is not modal";
}
