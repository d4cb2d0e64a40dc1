// What a screen reader is sent while the game is played, counted event by event: each thing is
// said once. Run with the accessibility on, in an X server with a window manager
// (with_accessibility_bus.sh), where Qt sends its events; a recorder takes them where the
// screen reader bridge would.

#include "forms_fixture_dialogs.h"

#include "forms/image.h"
#include "forms/param.h"
#include "game/problems.h"
#include "platform/core/accessible.h"
#include "platform/core/timer.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

struct Heard {
    QAccessible::Event type;
    QPointer<QObject> object;
    // What a screen reader says: an announcer's name as it comes up, the description of a
    // control as it takes the focus.
    QString words;
};

std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
}

void Record(QAccessibleEvent* event) {
    QString words;
    if (auto* announcer = qobject_cast<platform::Announcer*>(event->object())) words = announcer->accessibleName();
    Log().push_back({event->type(), event->object(), words});
    // A screen reader asks for the description of the control that took the focus once the
    // game's event loop runs again to answer it.
    if (auto* control = qobject_cast<QWidget*>(event->object()); control && event->type() == QAccessible::Focus) {
        const std::size_t at = Log().size() - 1;
        QTimer::singleShot(0, control, [control, at] {
            if (at < Log().size()) Log()[at].words = control->accessibleDescription();
        });
    }
}

// How many times a window has become the active one: each time is a window:activate, which a
// screen reader answers by reading the window.
class Activations : public QObject {
public:
    explicit Activations(QObject* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate) ++count;
        return false;
    }
};

int Count(QAccessible::Event type, const QObject* object) {
    int count = 0;
    for (const Heard& heard : Log()) count += heard.type == type && heard.object == object;
    return count;
}

QStringList Announced() {
    QStringList words;
    for (const Heard& heard : Log())
        if (heard.type == QAccessible::ObjectShow && qobject_cast<platform::Announcer*>(heard.object))
            words << heard.words;
    return words;
}

// What the answer entry has said each time it took the focus.
QStringList ReadByTheEntry() {
    QStringList words;
    for (const Heard& heard : Log())
        if (heard.type == QAccessible::Focus && heard.object == Form1->edit3) words << heard.words;
    return words;
}

bool TextChanged(const Heard& heard) {
    switch (heard.type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged:
        return true;
    default:
        return false;
    }
}

// The problem on screen as the answer entry tells it.
QString Problem() {
    return QStringLiteral("%1 plus %2 égale").arg(Form1->Edit1->text(), Form1->edit2->text());
}

}  // namespace

class ScreenReaderEvents : public DialogWindows {
protected:
    void SetUp() override {
        // The bridge to the screen reader comes up once Qt has found the accessibility bus.
        ASSERT_TRUE(WaitFor(QAccessible::isActive, 10000)) << "run under with_accessibility_bus.sh";
        QAccessible::installUpdateHandler(Record);
        DialogWindows::SetUp();
        questions = std::make_unique<Activations>(Form2);
        ASSERT_TRUE(WaitFor([] { return Form1->edit3->hasFocus(); }, 5000));
        // The game's timers wait for the test: nothing changes unless it happens here.
        platform::Timer::SetSimulatedTime(true);
        Settle();
        Log().clear();
    }

    void TearDown() override {
        questions.reset();
        DialogWindows::TearDown();
        QAccessible::installUpdateHandler(nullptr);
        Log().clear();
    }

    // Runs the event loop until the window system and the game have had their say: nothing new
    // heard for a while. A thing said once can only be told from one said twice by listening
    // on after it, so this one wait is a length of time.
    void Settle() {
        constexpr qint64 quietMs = 400;
        QElapsedTimer quiet;
        QElapsedTimer total;
        quiet.start();
        total.start();
        std::size_t heard = Log().size();
        int activations = questions ? questions->count : 0;
        while (quiet.elapsed() < quietMs && total.elapsed() < 5000) {
            QTest::qWait(20);
            const int nowActivations = questions ? questions->count : 0;
            if (Log().size() != heard || nowActivations != activations) {
                heard = Log().size();
                activations = nowActivations;
                quiet.restart();
            }
        }
    }

    std::unique_ptr<Activations> questions;
};

class EndOfGame : public ScreenReaderEvents, public ::testing::WithParamInterface<bool> {};

// Along a game each answer is announced once, with the next problem; the question at its end
// comes up once and is activated once, whether the reward window came up with it or not; after
// "OUI" the next problem is said once, by the answer entry as the focus comes back to it, and
// not also announced.
TEST_P(EndOfGame, EachAnswerTheQuestionAndTheNextProblemAreSaidOnce) {
    const bool win = GetParam();
    const auto play = [this, win] { Answer(win ? RightAnswer() : WrongAnswer()); };
    play();
    Settle();
    EXPECT_EQ(Announced(),
              QStringList{(win ? QStringLiteral("Bravo ! ") : QStringLiteral("Essaie encore. ")) + Problem()});
    EXPECT_EQ(ReadByTheEntry(), QStringList{});

    int activationsAtQuestion = -1;
    int showsAtQuestion = -1;
    When([] { return Form2->isVisible() && Form2->Button1->hasFocus(); },
         [&] {
             Settle();
             activationsAtQuestion = questions->count;
             showsAtQuestion = Count(QAccessible::ObjectShow, Form2);
             Log().clear();
             QTest::keyClick(Form2->Button1, Qt::Key_Return);  // "OUI"
         });
    while (showsAtQuestion < 0) play();
    ASSERT_TRUE(WaitFor([] { return Form1->edit3->hasFocus(); }, 5000));
    Settle();

    EXPECT_EQ(showsAtQuestion, 1);
    EXPECT_EQ(activationsAtQuestion, 1);
    EXPECT_EQ(Announced(), QStringList{});
    EXPECT_EQ(ReadByTheEntry(), QStringList{Problem()});
}

INSTANTIATE_TEST_SUITE_P(WonOrLost, EndOfGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// Gives 3 + 4 for every problem of a player's practice.
class OneFact : public game::ProblemSource {
public:
    game::Problem Next(game::Milliseconds) override { return {game::Addition, 3, 4}; }
    void Judged(const game::Problem&, bool, game::Milliseconds, game::Milliseconds) override {}
};

// After a miss in a player's practice the right result is said once as it shows, and then the
// next problem once, without a word on the miss: the result told it.
TEST_F(ScreenReaderEvents, TheResultOfAMissIsSaidOnceThenTheNextProblem) {
    OneFact source;
    game::Problems = &source;
    Form1->resultPauseMs = 300;
    const QString result =
        QStringLiteral("%1 plus %2 égale %3").arg(Form1->Edit1->text(), Form1->edit2->text(), RightAnswer());
    Answer(WrongAnswer());
    Settle();
    game::Problems = nullptr;
    EXPECT_EQ(Announced(), (QStringList{result, QStringLiteral("3 plus 4 égale")}));
    EXPECT_EQ(ReadByTheEntry(), QStringList{});
}

// A new game starts as the focus comes back to the main window: its first problem is read
// once, by the answer entry, after the settings dialog as after the picture chooser, whether
// the game or the window system brings the focus back.
TEST_F(ScreenReaderEvents, TheFirstProblemOfANewGameIsSaidOnce) {
    WhenOpen(Form3, [] { QTest::keyClick(Form3->Button1, Qt::Key_Return); });
    Form1->Paramtresdujeu1->trigger();
    ASSERT_TRUE(WaitFor([] { return Form1->edit3->hasFocus(); }, 5000));
    Settle();
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(Announced(), QStringList{});
    EXPECT_EQ(ReadByTheEntry(), QStringList{Problem()});

    Log().clear();
    Form1->Image2->trigger();
    ASSERT_TRUE(WaitFor([] { return Form6->isActiveWindow(); }, 5000));
    Settle();
    // Closed with Escape, the chooser leaves the window system to give the focus back.
    QTest::keyClick(Form6->Button1, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([] { return Form1->edit3->hasFocus(); }, 5000));
    Settle();
    EXPECT_EQ(gameStarts, 2);
    EXPECT_EQ(Announced(), QStringList{});
    EXPECT_EQ(ReadByTheEntry(), QStringList{Problem()});
}

// A screen reader told of an edit's caret before its focus takes the edit for the place it
// already was, and does not name it.
TEST_F(ScreenReaderEvents, AnEditIsToldToHaveTheFocusBeforeItsCaret) {
    WhenOpen(Form3, [this] {
        Settle();
        Log().clear();
        QTest::keyClick(Form3->Button1, Qt::Key_Tab);
        ASSERT_TRUE(Form3->Edit1->hasFocus());
        QTest::keyClicks(Form3->Edit1, QStringLiteral("5"));
        QTest::keyClick(Form3->Edit1, Qt::Key_Tab);
        QTest::keyClick(Form3->CheckBox1, Qt::Key_Tab);
        ASSERT_TRUE(Form3->Edit3->hasFocus());
        Settle();
        for (QLineEdit* edit : {Form3->Edit1, Form3->Edit3}) {
            std::vector<QAccessible::Event> told;
            for (const Heard& heard : Log()) {
                const bool where = heard.type == QAccessible::Focus || heard.type == QAccessible::TextCaretMoved ||
                                   heard.type == QAccessible::TextSelectionChanged;
                if (heard.object == edit && where) told.push_back(heard.type);
            }
            ASSERT_FALSE(told.empty()) << edit->accessibleName().toStdString();
            EXPECT_EQ(told.front(), QAccessible::Focus) << edit->accessibleName().toStdString();
        }
        Form3->SetModalResult(platform::ModalResult::Cancel);
        Form1->Show();
    });
    Form1->Paramtresdujeu1->trigger();
}

TEST_F(ScreenReaderEvents, TheClockTicksSilentlyUntilTheChildGoesToIt) {
    QLineEdit* clock = Form1->edit4;
    const auto changes = [clock] {
        int count = 0;
        for (const Heard& heard : Log()) count += heard.object == clock && TextChanged(heard);
        return count;
    };
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(clock);
    ASSERT_NE(readable->textInterface(), nullptr);
    for (int tick = 0; tick < 3; ++tick) {
        const QString before = clock->text();
        Form1->Timer2->Tick();
        ASSERT_NE(clock->text(), before);
        EXPECT_EQ(readable->textInterface()->text(0, readable->textInterface()->characterCount()), clock->text());
        EXPECT_EQ(readable->text(QAccessible::Value), clock->text());
    }
    EXPECT_EQ(changes(), 0);

    // Gone to, it is heard as it changes.
    clock->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([clock] { return clock->hasFocus(); }));
    Form1->Timer2->Tick();
    EXPECT_GT(changes(), 0);
}
