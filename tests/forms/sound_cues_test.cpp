// The sound cues through the real main window and media player: each of the five places that
// plays a cue stops there when its file cannot be played, and completes with the sound off.

#include "forms_fixture.h"

#include "platform/core/guard.h"
#include "platform/sound/mediaplayer.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>

namespace {

enum class Site { Step, Win, Wrong, LossByErrors, LossByClock };

struct Case {
    Site site;
    const char* file;
    const char* name;  // as a test name
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name << " (" << row.file << ")";
}

const Case cases[] = {
    {Site::Step, "bitmap/cais.wav", "Step"},
    {Site::Win, "bitmap/bag.wav", "Win"},
    {Site::Wrong, "bitmap/nucl.wav", "Wrong"},
    {Site::LossByErrors, "bitmap/vais.wav", "LossByErrors"},
    {Site::LossByClock, "bitmap/vais.wav", "LossByClock"},
};

const QString missingText =
    QStringLiteral("Le fichier spécifié est introuvable. Vérifiez que le chemin et le nom de fichier sont corrects.");

class SoundCues : public GameWindows {
protected:
    // Brings the game to the edge of the site's outcome, then runs it. Returns the texts of
    // the error boxes it raised; a play-again dialog that opens is answered "OUI".
    QStringList RunSite(Site site) {
        QStringList reports;
        switch (site) {
        case Site::Step:
            break;
        case Site::Win:
            Answer(RightAnswer());
            break;
        case Site::Wrong:
            break;
        case Site::LossByErrors:
            game::MaxErrors = 1;
            break;
        case Site::LossByClock:
            game::TimeLeft = 0;
            break;
        }
        dialogOpened = false;
        // Closes every error box and answers every dialog that the outcome opens.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this, &reports] {
            if (OpenErrorBox()) reports << TakeErrorBox();
            if (Form2->isVisible()) {
                dialogOpened = true;
                QTest::mouseClick(Form2->Button1, Qt::LeftButton);
            }
        });
        closer.start(10);
        problemBefore = Form1->Edit1->text() + Form1->edit2->text();
        switch (site) {
        case Site::Step:
        case Site::Win:
            Answer(RightAnswer());
            break;
        case Site::Wrong:
        case Site::LossByErrors:
            Answer(WrongAnswer());
            break;
        case Site::LossByClock:
            platform::Guard([] { Form1->Timer2Timer(); });
            break;
        }
        // After the dialog the main window takes the focus back (and after a win, a new game
        // starts).
        if (dialogOpened) {
            EXPECT_TRUE(WaitFor([] { return Form1->isActiveWindow(); }));
        }
        return reports;
    }

    bool dialogOpened = false;
    QString problemBefore;
};

// Each of the five places that plays a cue, in a fresh game.
class EveryCueSite : public SoundCues, public ::testing::WithParamInterface<Case> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(AtEachSite, EveryCueSite, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_P(EveryCueSite, AMissingCueStopsItsSiteAndTheSoundOffLetsItComplete) {
    const Case& c = GetParam();
    {
        RemoveFile(QString::fromLatin1(c.file));
        Start();

        const QStringList reports = RunSite(c.site);
        EXPECT_EQ(reports, QStringList{missingText});
        EXPECT_FALSE(dialogOpened) << "the handler stopped at the cue";
        switch (c.site) {
        case Site::Step:
            EXPECT_EQ(game::CorrectCount, 1);
            EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("1"));
            EXPECT_EQ(game::FrameEnd, 11);
            break;
        case Site::Win:
            EXPECT_EQ(game::CorrectCount, 1) << "the game is not won";
            EXPECT_EQ(game::FrameEnd, 18);
            EXPECT_FALSE(Form1->Label3->isVisible());
            EXPECT_TRUE(game::ClockOn);
            EXPECT_FALSE(Form5->isVisible());
            break;
        case Site::Wrong:
            EXPECT_EQ(game::ErrorCount, 1);
            EXPECT_EQ(game::FrameEnd, 1);
            break;
        case Site::LossByErrors:
            EXPECT_EQ(game::ErrorCount, 1);
            EXPECT_EQ(game::FrameSlot(6), "bitmap\\vostrel104.bmp");
            EXPECT_EQ(game::FrameEnd, 1) << "no loss sequence";
            break;
        case Site::LossByClock:
            EXPECT_TRUE(game::ClockOn);
            EXPECT_LT(game::TimeLeft, 0);
            EXPECT_EQ(game::FrameSlot(2), "bitmap\\vostrel100.bmp");
            break;
        }
        if (c.site != Site::LossByClock) {
            EXPECT_EQ(Form1->Edit1->text() + Form1->edit2->text(), problemBefore) << "no new problem";
        }

        Form1->Sonactiv1->trigger();
        ASSERT_FALSE(game::SoundOn);
        game::CorrectCount = 0;
        game::ErrorCount = 0;
        const QStringList silent = RunSite(c.site);
        EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogOpened, c.site == Site::Win || c.site == Site::LossByErrors || c.site == Site::LossByClock);
    }
}

TEST_F(SoundCues, ACueThatIsNotAPlayableSoundIsReported) {
    QFile file(folder.filePath(QStringLiteral("bitmap/cais.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF\x10\x00\x00\x00WAVEjunkjunk", 20);
    file.close();
    Start();
    const QStringList reports = RunSite(Site::Step);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Le fichier spécifié ne peut pas être lu")))
        << reports[0].toStdString();
}

TEST_P(EveryCueSite, CompletesWhetherOrNotTheMachineHasASoundOutput) {
    // The suite runs this test with SDL's dummy output and again with no output at all.
    const Case& c = GetParam();
    {
        Start();
        const QStringList reports = RunSite(c.site);
        EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogOpened, c.site == Site::Win || c.site == Site::LossByErrors || c.site == Site::LossByClock);
        EXPECT_TRUE(game::SoundOn);
    }
}

TEST_F(SoundCues, ANewCueCutsTheOneBeforeAndSwitchingTheSoundOffLetsAPlayingCueFinish) {
    WriteWav(folder.filePath(QStringLiteral("bitmap/cais.wav")), 2.0);
    WriteWav(folder.filePath(QStringLiteral("bitmap/nucl.wav")), 2.0);
    Start();
    RunSite(Site::Step);
    ASSERT_FALSE(Form1->MediaPlayer1->PlayRefused());
    EXPECT_EQ(Form1->MediaPlayer1->FileName, QStringLiteral("bitmap\\cais.wav"));
    EXPECT_TRUE(Form1->MediaPlayer1->Playing());

    RunSite(Site::Wrong);
    EXPECT_EQ(Form1->MediaPlayer1->FileName, QStringLiteral("bitmap\\nucl.wav")) << "one sound at a time";
    EXPECT_TRUE(Form1->MediaPlayer1->Playing());

    Form1->Sonactiv1->trigger();
    RunPending();
    EXPECT_TRUE(Form1->MediaPlayer1->Playing()) << "the cue plays on to its end";
    RunSite(Site::Step);  // a right answer, silent now: the player is not touched
    EXPECT_EQ(Form1->MediaPlayer1->FileName, QStringLiteral("bitmap\\nucl.wav"));
    EXPECT_TRUE(Form1->MediaPlayer1->Playing());
}
