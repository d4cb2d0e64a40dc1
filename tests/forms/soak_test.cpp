// A long stretch of play by a child and a parent, at random but replayable from its seed:
// answers, Enter, the validate button, every menu command, every dialog's buttons and close
// box, the picture chooser with odd names and its file dialog browsing folders, the help's
// topics, index and links, settings with odd values, while data files go missing or get
// damaged, over simulated ticks. After every action: at most one error box, no window larger
// than the screen, the rules' state within what they allow; at the end, memory that stayed on
// a flat line.
//
//     VOSTREL_SOAK_ACTIONS  how many actions (default 10000)
//     VOSTREL_SOAK_SEED     the seed (default 1); a failure names the seed and the action
//     VOSTREL_SOAK_TRACE    when set, every action and the heap in use are printed, and at the
//                           end the minutes of simulated play
//
// Time is simulated (the timers tick only when the soak says so) and the time of day that seeds
// the problems comes from the soak's generator, so a seed plays the same game every time.

#include "app/units.h"
#include "forms/a_propos.h"
#include "forms/bravo.h"
#include "forms/image.h"
#include "forms/msg.h"
#include "forms/param.h"
#include "forms/vostrel.h"
#include "forms/windows.h"

#include "game/rules.h"
#include "platform/core/application.h"
#include "platform/core/form.h"
#include "platform/core/timer.h"
#include "platform/help/helpviewer.h"

#include "boxes.h"
#include "files.h"
#include "forms_fixture.h"
#include "heap.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

std::uint32_t soakTimeOfDay = 0;

// What the windows' images of themselves take: each window's backing store is as large as the
// window, hidden or not, and the rules let the reward window grow up to the screen's size when
// its picture keeps failing to load. That is memory the game holds for its windows as they are,
// not memory it keeps taking.
std::size_t WindowStores() {
    std::size_t bytes = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (const QBackingStore* store = window->backingStore()) {
            const QSize size = store->size() * window->devicePixelRatio();
            bytes += static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
        }
    }
    return bytes;
}

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Runs the player's next move every time the event loop is free, inside whatever modal loop is
// running. Like the game's own timers it re-arms before it acts, since Qt does not deliver a
// timer's event again while one is still being handled.
class Actor : public QObject {
public:
    explicit Actor(std::function<void()> act) : act(std::move(act)) { id = startTimer(0); }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != id) return;
        killTimer(id);
        id = startTimer(0);
        act();
    }

private:
    std::function<void()> act;
    int id = 0;
};

// The data files, as the build made them, kept to put them back after damage.
std::map<QString, QByteArray> ReadRunFiles() {
    std::map<QString, QByteArray> files;
    const QDir bitmap(QStringLiteral(VOSTREL_RUN_DIR "/bitmap"));
    for (const QString& name : bitmap.entryList(QDir::Files)) {
        QFile file(bitmap.filePath(name));
        if (file.open(QIODevice::ReadOnly)) files[QStringLiteral("bitmap/") + name] = file.readAll();
    }
    QFile help(QStringLiteral(VOSTREL_RUN_DIR "/vostrel.hlp"));
    if (help.open(QIODevice::ReadOnly)) files[QStringLiteral("vostrel.hlp")] = help.readAll();
    return files;
}

class Soak {
public:
    Soak(int seed, int target) : seed(seed), target(target), rng(static_cast<unsigned>(seed)) {}

    void Run() {
        ASSERT_TRUE(folder.isValid());
        originals = ReadRunFiles();
        ASSERT_GT(originals.size(), 20U) << "the build's data files";
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        MakeOddFiles();
        Actor actor([this] { Act(); });
        while (actions < target && !failed) {
            StartRun();
            while (!app->Terminated() && actions < target && !failed)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            EndRun();
        }
        QDir::setCurrent(previous);
        if (trace)
            std::fprintf(stderr, "%d actions, %.1f minutes of simulated play\n", actions,
                         static_cast<double>(tenths) / 600);
        CheckMemory();
    }

private:
    // --- the runs of the program ---------------------------------------------------------

    void StartRun() {
        ++runs;
        game::ResetProcessState();
        // The time of day that seeds the problems comes from the soak's own generator.
        soakTimeOfDay = static_cast<std::uint32_t>(rng());
        game::TimeOfDay = [] { return soakTimeOfDay += 7919; };
        ZoomTick = 0;
        ZoomFactor = 0;
        app = std::make_unique<platform::Application>(QStringLiteral("vostrel"));
        forms::CreateWindows(*app);
        Form1->Show();
    }

    void EndRun() {
        unwinding = true;
        for (int i = 0; i < 50 && (OpenErrorBox() || OpenFileDialog()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        unwinding = false;
        platform::HelpViewer::Quit();
        forms::DestroyWindows();
        app.reset();
    }

    // --- choosing the next move ----------------------------------------------------------

    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(rng); }
    bool Chance(int percent) { return Roll(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Roll(static_cast<int>(items.size())))];
    }

    void Note(const std::string& what) {
        if (trace) std::fprintf(stderr, "%d %s\n", actions, what.c_str());
        log.push_back(std::to_string(actions) + " " + what);
        if (log.size() > 25) log.pop_front();
    }

    void Act() {
        if (!app) return;
        if (unwinding || actions >= target || failed || app->Terminated()) {
            Unwind();
            return;
        }
        ++actions;
        if (actions % 250 == 0) {
            const std::size_t inUse = HeapInUse();
            heap.push_back(inUse - std::min(inUse, WindowStores()));
            if (trace)
                std::fprintf(stderr, "%d heap in use: %zu bytes, %zu besides the windows' images\n", actions, inUse,
                             heap.back());
        }
        if (QMessageBox* box = OpenErrorBox()) {
            if (Chance(75)) {
                Note("error box: OK");
                box->accept();
            } else {
                Ticks(1 + Roll(20));  // ticks keep coming while a box is open
            }
        } else if (QFileDialog* dialog = OpenFileDialog()) {
            InFileDialog(dialog);
        } else if (Form2->IsModal()) {
            InPlayAgain();
        } else if (Form3->IsModal()) {
            InSettings();
        } else if (Form7->IsModal()) {
            InAbout();
        } else if (QWidget* help = platform::HelpViewer::Window(); help && help->isVisible() && Chance(50)) {
            InHelp(help);
        } else {
            AtMainWindow();
        }
        Check();
    }

    // Takes down whatever is open, so that the program can come to its end.
    void Unwind() {
        if (QMessageBox* box = OpenErrorBox()) box->accept();
        if (QFileDialog* dialog = OpenFileDialog()) dialog->reject();
        for (platform::Form* dialog : {static_cast<platform::Form*>(Form2), static_cast<platform::Form*>(Form3),
                                       static_cast<platform::Form*>(Form7)})
            if (dialog && dialog->IsModal()) dialog->SetModalResult(platform::ModalResult::Cancel);
    }

    // Simulated time: the three timers tick as they would over count tenths of a second. An
    // error box can open while the windows are still being made: only theirs tick that exist.
    void Ticks(int count) {
        Note("ticks " + std::to_string(count));
        for (int i = 0; i < count && app && !app->Terminated(); ++i) {
            if (Form1) Form1->Timer1->Tick();
            if (Form5) Form5->Timer1->Tick();
            if (++tenths % 10 == 0 && Form1) Form1->Timer2->Tick();
        }
    }

    static void TypeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (text.size() > 40)
            edit->insert(text);  // pasted
        else
            QTest::keyClicks(edit, text);
    }

    static QString AnswerOnScreen() {
        try {
            return RightAnswer();
        } catch (const std::exception&) {
            return QStringLiteral("0");  // no problem on screen: a game start failed
        }
    }

    QString SomeAnswer() {
        switch (Roll(10)) {
        case 0:
            return QString();
        case 1:
            return Pick<QString>({"abc", " 7", "7 ", "$F", "0x1", "-", "99999999999", "2147483648", "+3"});
        case 2:
        case 3:
            return QString::number(Roll(30) - 5);
        default:
            return AnswerOnScreen();
        }
    }

    void AtMainWindow() {
        const int roll = Roll(100);
        if (Form6->isVisible() && roll < 15) {
            InChooser();
        } else if (roll < 40) {
            const QString answer = SomeAnswer();
            Note("answer '" + answer.toStdString() + "' + Enter");
            TypeInto(Form1->edit3, answer);
            QTest::keyClick(Form1->edit3, Qt::Key_Return);
        } else if (roll < 45) {
            const QString answer = SomeAnswer();
            Note("answer '" + answer.toStdString() + "' + validate button");
            TypeInto(Form1->edit3, answer);
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        } else if (roll < 47) {
            Note("types into the progress display");
            TypeInto(Pick<QLineEdit*>({Form1->Edit5, Form1->Edit6, Form1->edit4}), QStringLiteral("12"));
        } else if (roll < 70) {
            Ticks(1 + Roll(60));
        } else if (roll < 76) {
            Note("menu: settings");
            Form1->Paramtresdujeu1->trigger();
        } else if (roll < 81) {
            Note("menu: image");
            Form1->Image2->trigger();
        } else if (roll < 85) {
            Note("menu: sound");
            Form1->Sonactiv1->trigger();
        } else if (roll < 89) {
            Note("menu: about");
            Form1->Quitter1->trigger();
        } else if (roll < 91) {
            Note("menu: help");
            Form1->Aide1->trigger();
        } else if (roll < 96) {
            DamageOrRepair();
        } else if (roll < 99) {
            Note("clicks into the main window");
            Form1->Show();
        } else if (Chance(5)) {
            Note(Chance(50) ? "menu: quit" : "main window's close box");
            Chance(50) ? Form1->Quitter2->trigger() : static_cast<void>(Form1->close());
        }
    }

    void InPlayAgain() {
        const int roll = Roll(100);
        if (roll < 30) {
            Ticks(1 + Roll(40));
        } else if (roll < 75) {
            Note("play again: OUI");
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        } else if (roll < 95) {
            Note("play again: close box");
            Form2->close();
        } else if (roll < 97) {
            Note("types into the main window under the dialog");
            QTest::keyClicks(Form1->edit3, QStringLiteral("3"));
            QTest::keyClick(Form1->edit3, Qt::Key_Return);
        } else if (Chance(30)) {
            Note("play again: NON");
            QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        }
    }

    QString SomeSetting() {
        return Pick<QString>({"",  "0",  "1",   "2",           "3",          "4",           "5",         "2",
                              "3", "9",  "-1",  "-2147483648", "2147483647", "99999999999", "$7FFFFFFF", "0x10",
                              "x", " 4", "abc", "1e3",         "$",          "-0"});
    }

    void InSettings() {
        const int roll = Roll(100);
        if (roll < 40) {
            QLineEdit* edit = Pick<QLineEdit*>({Form3->Edit1, Form3->Edit3, Form3->Edit4, Form3->Edit5, Form3->Edit6});
            const QString value = SomeSetting();
            Note("settings: types '" + value.toStdString() + "'");
            TypeInto(edit, value);
        } else if (roll < 55) {
            QAbstractButton* box = Pick<QAbstractButton*>(
                {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->CheckBox1, Form3->CheckBox3});
            Note("settings: clicks " + box->text().toStdString());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        } else if (roll < 65) {
            Ticks(1 + Roll(20));
        } else if (roll < 90) {
            Note("settings: OK");
            QTest::mouseClick(Form3->Button1, Qt::LeftButton);
        } else {
            Note("settings: close box");
            Form3->close();
        }
    }

    void InAbout() {
        const int roll = Roll(100);
        if (roll < 30) {
            Ticks(1 + Roll(20));
        } else if (roll < 75) {
            Note("about: OK");
            QTest::mouseClick(Form7->Button1, Qt::LeftButton);
        } else {
            Note("about: close box");
            Form7->close();
        }
    }

    QString SomePictureName() {
        return Pick<QString>({"", "bitmap\\wolf.jpg", "bitmap\\wolf.jpg", "bitmap\\absent.jpg", "bitmap\\damaged.jpg",
                              "bitmap\\damaged.ico", "bitmap\\damaged.wmf", "bitmap\\damaged.emf",
                              "bitmap\\damaged.bmp", "bitmap\\vostrel3.bmp", "bitmap\\pipe.jpg", "bitmap\\zero.jpg",
                              "bitmap", "noext", QString(3000, QLatin1Char('x')) + QStringLiteral(".jpg"),
                              "C:\\nulle\\part.JPG"});
    }

    void InChooser() {
        const int roll = Roll(100);
        if (roll < 35) {
            const QString name = SomePictureName();
            Note("chooser: types '" + name.left(40).toStdString() + "' and Tab");
            Form6->Show();
            TypeInto(Form6->Edit1, name);
            QTest::keyClick(Form6->Edit1, Qt::Key_Tab);
        } else if (roll < 55) {
            Note("chooser: double-click");
            Form6->Show();
            QTest::mouseDClick(Form6->Edit1, Qt::LeftButton);
        } else if (roll < 85) {
            Note("chooser: OK");
            QTest::mouseClick(Form6->Button1, Qt::LeftButton);
        } else {
            Note("chooser: close box");
            Form6->close();
        }
    }

    void InFileDialog(QFileDialog* dialog) {
        if (Chance(40)) {
            const QString where = Pick<QString>({folder.path(), folder.path() + QStringLiteral("/bitmap"),
                                                 QStringLiteral(VOSTREL_RUN_DIR), QStringLiteral("/usr/share/pixmaps"),
                                                 QStringLiteral("/usr/share/doc"), QStringLiteral("/")});
            Note("file dialog: goes to " + where.toStdString());
            dialog->setDirectory(where);
            return;
        }
        if (Chance(50)) {
            Note("file dialog: cancel");
            dialog->reject();
            return;
        }
        const QString name = Pick<QString>({"bitmap/wolf.jpg", "bitmap/damaged.jpg", "bitmap/absent.jpg",
                                            "bitmap/vostrel2.bmp", "bitmap/damaged.emf"});
        Note("file dialog: chooses " + name.toStdString());
        dialog->selectFile(QDir(folder.path()).filePath(name));
        QMetaObject::invokeMethod(dialog, "accept");
    }

    template <typename T>
    static T* Part(QWidget* help, const char* name) {
        return help->findChild<T*>(QString::fromLatin1(name));
    }

    // The help viewer, open beside the game: its topics, its index and filter, its links.
    void InHelp(QWidget* help) {
        const int roll = Roll(100);
        if (roll < 25) {
            auto* contents = Part<QListWidget>(help, "sommaire");
            const int row = Roll(std::max(1, contents->count()));  // none when the help file is damaged
            Note("help: topic " + std::to_string(row));
            contents->setCurrentRow(row);
        } else if (roll < 45) {
            auto* button = Part<QPushButton>(help, Pick<const char*>({"precedent", "sujetAvant", "sujetApres"}));
            Note("help: " + button->text().toStdString());
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (roll < 65) {
            const QString word = Pick<QString>({"op", "horloge", "image", "aide", "zz", ""});
            Note("help: index '" + word.toStdString() + "' + Enter");
            Part<QTabWidget>(help, "onglets")->setCurrentIndex(1);
            auto* filter = Part<QLineEdit>(help, "filtre");
            TypeInto(filter, word);
            QTest::keyClick(filter, Qt::Key_Return);
        } else if (roll < 90) {
            // The links of the topic, from the keyboard: Tab goes from one to the next.
            auto* text = Part<QTextBrowser>(help, "texte");
            const int tabs = 1 + Roll(6);
            Note("help: link " + std::to_string(tabs) + " + Enter");
            text->setFocus();
            for (int i = 0; i < tabs; ++i) QTest::keyClick(text, Qt::Key_Tab);
            QTest::keyClick(text, Qt::Key_Return);
        } else {
            Note("help: Escape");
            QTest::keyClick(help, Qt::Key_Escape);
        }
    }

    // --- the files -------------------------------------------------------------------------

    void MakeOddFiles() {
        QDir().mkpath(QStringLiteral("bitmap"));
        for (const auto& [name, bytes] : originals) WriteFile(name, bytes);
        const QByteArray jpeg = originals[QStringLiteral("bitmap/wolf.jpg")];
        WriteFile(QStringLiteral("bitmap/damaged.jpg"), jpeg.left(jpeg.size() / 3));
        WriteFile(QStringLiteral("bitmap/damaged.bmp"), originals[QStringLiteral("bitmap/vostrel1.bmp")].left(300));
        WriteFile(QStringLiteral("bitmap/damaged.ico"), QByteArray::fromHex("000001000100202000000000"));
        WriteFile(QStringLiteral("bitmap/damaged.wmf"), QByteArray::fromHex("d7cdc69a0000"));
        WriteFile(QStringLiteral("bitmap/damaged.emf"), QByteArray(120, '\x01'));
        ::mkfifo("bitmap/pipe.jpg", 0600);
        QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("bitmap/zero.jpg"));
    }

    void DamageOrRepair() {
        std::vector<QString> names;
        for (const auto& entry : originals) names.push_back(entry.first);
        const QString& name = Pick(names);
        const QByteArray& bytes = originals[name];
        switch (Roll(5)) {
        case 0:
            Note("removes " + name.toStdString());
            QFile::remove(name);
            break;
        case 1:
            Note("cuts " + name.toStdString() + " short");
            WriteFile(name, bytes.left(Roll(static_cast<int>(std::min<qsizetype>(bytes.size(), 2000)))));
            break;
        case 2: {
            Note("scribbles over " + name.toStdString());
            QByteArray scribbled = bytes;
            for (int i = 0; i < 20 && !scribbled.isEmpty(); ++i)
                scribbled[Roll(static_cast<int>(scribbled.size()))] = static_cast<char>(Roll(256));
            WriteFile(name, scribbled);
            break;
        }
        default:
            Note("repairs " + name.toStdString());
            WriteFile(name, bytes);
            break;
        }
    }

    // --- what must hold after every action -----------------------------------------------

    void Fail(const std::string& what) {
        std::string trail;
        for (const std::string& line : log) trail += "\n  " + line;
        ADD_FAILURE() << what << "\nseed " << seed << ", action " << actions << ", run " << runs
                      << " (replay with VOSTREL_SOAK_SEED=" << seed << "); the last actions:" << trail;
        failed = true;
    }

    void Check() {
        if (failed || !app) return;
        if (OpenErrorBoxes() > 1) Fail("more than one error box is open");
        const QSize screen(platform::ScreenWidth(), platform::ScreenHeight());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && (w->width() > screen.width() || w->height() > screen.height()))
                Fail("a window is larger than the screen: " + w->windowTitle().toStdString() + " " +
                     std::to_string(w->width()) + "x" + std::to_string(w->height()));
        }
        CheckRules();
    }

    void CheckRules() {
        using namespace game;
        static const std::set<std::int32_t> frameEnds{0, 1, 2, 7, 11, 18};
        static const std::set<std::string> frameNames = [] {
            std::set<std::string> names{""};
            for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104})
                names.insert("bitmap\\vostrel" + std::to_string(n) + ".bmp");
            return names;
        }();
        if (RestartPending != 0 && RestartPending != 1) Fail("RestartPending is neither 0 nor 1");
        if (ConstantOn != 0 && ConstantOn != 1) Fail("ConstantOn is neither 0 nor 1");
        if (Operation < Addition || Operation > Multiplication) Fail("Operation is not one of the three");
        if (!frameEnds.count(FrameEnd)) Fail("FrameEnd " + std::to_string(FrameEnd) + " is set by no rule");
        if (FrameIndex < 0 || FrameIndex > 18) Fail("FrameIndex " + std::to_string(FrameIndex) + " names no slot");
        if (CorrectCount < 0 || ErrorCount < 0) Fail("a counter went below zero");
        for (const std::string& slot : Frames)
            if (!frameNames.count(slot)) Fail("a frame slot holds " + slot);
        if (ZoomFactor != 0 && ZoomFactor != 1.9) Fail("ZoomFactor is neither 0 nor 1.9");
        const QString caption = Form1->Sonactiv1->text();
        if (caption != (SoundOn ? QStringLiteral("Son actif") : QStringLiteral("Son inactif")))
            Fail("the sound command says " + caption.toStdString());
    }

    // The heap in use besides the windows' images of themselves, sampled every 250 actions, must
    // not climb: once the caches have warmed up (the first third), its later highs stay within a
    // small margin of the earlier ones.
    void CheckMemory() {
        if (failed || heap.size() < 9) return;
        const std::size_t third = heap.size() / 3;
        const std::size_t middle = *std::max_element(heap.begin() + static_cast<std::ptrdiff_t>(third),
                                                     heap.begin() + static_cast<std::ptrdiff_t>(2 * third));
        const std::size_t last = *std::max_element(heap.begin() + static_cast<std::ptrdiff_t>(2 * third), heap.end());
        constexpr std::size_t margin = 2 * 1024 * 1024;
        EXPECT_LE(last, middle + margin) << "the heap grew from " << middle << " to " << last << " bytes (seed " << seed
                                         << ")";
    }

    const bool trace = qEnvironmentVariableIsSet("VOSTREL_SOAK_TRACE");
    int seed;
    int target;
    std::mt19937 rng;
    QTemporaryDir folder;
    std::map<QString, QByteArray> originals;
    std::unique_ptr<platform::Application> app;
    std::deque<std::string> log;
    std::vector<std::size_t> heap;
    int actions = 0;
    int runs = 0;
    long tenths = 0;
    bool unwinding = false;
    bool failed = false;
};

}  // namespace

TEST(Soak, AChildAndAParentPlayAtRandomWithBrokenFilesAndNothingBreaks) {
    app::InitializeUnits();
    platform::Timer::SetSimulatedTime(true);
    Soak soak(EnvNumber("VOSTREL_SOAK_SEED", 1), EnvNumber("VOSTREL_SOAK_ACTIONS", 10000));
    soak.Run();
    platform::Timer::SetSimulatedTime(false);
    game::TimeOfDay = &game::SystemTimeOfDay;
}
