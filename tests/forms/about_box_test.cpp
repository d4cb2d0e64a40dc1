// The about box through its real controls: the game goes on where it was after it, whichever
// way it is closed, and its texts stand clear of one another.

#include "forms_fixture_dialogs.h"

#include "platform/pictures/picture.h"
#include "platform/widgets/picturebox.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

// Opens the about box over a game in progress, closes it in one of three ways and compares the
// game with what was saved beforehand. What holds only while the box is open is read in a callback
// that also closes it, then checked once WhileOpen returns. A separate layout test shows the box
// directly and measures its labels, logo and panel.
enum class Leave { EnterKey, ClickOk, CloseBox };

class AboutBox : public DialogWindows, public ::testing::WithParamInterface<Leave> {};

TEST_P(AboutBox, KeepsTheGameAndLetsTheClockRunOnFromWhereItWas) {
    // One right answer makes the count 1, so a restart that set it back to 0 would show in the
    // later check.
    Answer(RightAnswer());
    ASSERT_EQ(game::CorrectCount, 1);
    ASSERT_EQ(game::FrameEnd, game::StepEnd);
    const QString first = Form1->Edit1->text(), second = Form1->edit2->text();
    const std::int32_t timeLeft = game::TimeLeft;

    // These carry readings out of the callback; they must be taken before the switch closes the
    // box, since closing changes all three.
    QWidget* focus = nullptr;
    bool mainDisabled = false, clockPaused = false;
    WhileOpen(Form1->Quitter1, Form7, [&] {
        focus = QApplication::focusWidget();
        mainDisabled = Form1->IsBlocked();
        clockPaused = !game::ClockRunning;
        switch (GetParam()) {
        case Leave::EnterKey:
            // The key goes to whichever widget has the focus, not to a named button, so this way
            // also relies on the box giving its button the focus on opening.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Leave::ClickOk:
            QTest::mouseClick(Form7->Button1, Qt::LeftButton);
            break;
        case Leave::CloseBox:
            Form7->close();
            break;
        }
    });

    EXPECT_EQ(focus, Form7->Button1);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(clockPaused);
    EXPECT_FALSE(Form7->isVisible());
    EXPECT_TRUE(game::ClockRunning);
    // Exact equality: not one tick may be taken off while the box is open, though the clock is
    // running again by now.
    EXPECT_EQ(game::TimeLeft, timeLeft);
    // Coming back to the main window must not count as entering it anew, which can start a game.
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(game::CorrectCount, 1);
    EXPECT_EQ(game::FrameEnd, game::StepEnd);
    EXPECT_EQ(Form1->Edit1->text(), first);
    EXPECT_EQ(Form1->edit2->text(), second);
    EXPECT_FALSE(Form1->IsBlocked());
    EXPECT_EQ(app->FocusedForm(), Form1);
}

// The function supplies the last part of each test's name, which must be letters, digits or
// underscores. The return after the switch covers values outside the enum.
INSTANTIATE_TEST_SUITE_P(Ways, AboutBox, ::testing::Values(Leave::EnterKey, Leave::ClickOk, Leave::CloseBox),
                         [](const ::testing::TestParamInfo<Leave>& info) {
                             switch (info.param) {
                             case Leave::EnterKey:
                                 return std::string("EnterKey");
                             case Leave::ClickOk:
                                 return std::string("ClickOk");
                             case Leave::CloseBox:
                                 return std::string("CloseBox");
                             }
                             return std::string();
                         });

namespace {

// Where a label's text is actually drawn, in the client area.
QRect Ink(const QLabel* label) {
    // tightBoundingRect measures from the baseline, so the baseline's place in the label is
    // needed, taking the text as left-aligned and vertically centred. With a label 20 high, a font
    // height of 16 and an ascent of 13, it lies at (20 - 16) / 2 + 13 = 15 below the label's top.
    const QFontMetrics metrics(label->font());
    const int top = (label->height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.tightBoundingRect(label->text()).translated(label->pos() + QPoint(0, top));
}

}  // namespace

// Has no parameter, so the layout is checked once and not for each way of closing.
class AboutBoxLayout : public DialogWindows {};

TEST_F(AboutBoxLayout, TextsFitAndStandClearOfEachOtherAndOfTheLogo) {
    // As the box shows: its texts are measured when it first shows.
    Form7->Show();
    // A QRect made from two points includes both, hence the - 1: a client 300 wide ends at x =
    // 299, and the area stops on the row just above Panel1.
    const QRect area(QPoint(0, 0), QPoint(Form7->Client()->width() - 1, Form7->Panel1->y() - 1));
    const QColor teal(0, 128, 128);
    const std::vector<QLabel*> captions{Form7->Label1, Form7->Label2, Form7->Label3};
    const std::vector<QLabel*> values{Form7->Label4, Form7->Label5, Form7->Label6};

    std::vector<std::pair<QString, QRect>> inks;
    for (const QLabel* label : captions)
        EXPECT_NE(label->palette().color(QPalette::WindowText), teal) << label->text().toStdString();
    for (const QLabel* label : values)
        EXPECT_EQ(label->palette().color(QPalette::WindowText), teal) << label->text().toStdString();
    for (const std::vector<QLabel*>* group : {&captions, &values}) {
        for (const QLabel* label : *group) {
            const std::string text = label->text().toStdString();
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_TRUE(label->font().bold()) << text;
            EXPECT_EQ(label->font().pixelSize(), 13) << text;
            EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text())) << text;
            EXPECT_TRUE(area.contains(label->geometry())) << text;
            // Drawn text is compared, not label boxes, so boxes may overlap where their empty
            // parts meet.
            inks.emplace_back(label->text(), Ink(label));
        }
    }
    inks.emplace_back(QStringLiteral("logo"), Form7->Image1->geometry());
    // Starting j after i tests each pair once and nothing against itself: six labels and the logo
    // make 21 pairs.
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(inks[i].second.intersects(inks[j].second))
                << inks[i].first.toStdString() << " / " << inks[j].first.toStdString();

    EXPECT_EQ(Form7->Image1->size(), QSize(57, 57));
    EXPECT_FALSE(Form7->Image1->GetPicture().IsEmpty());
    EXPECT_FALSE(Form7->Image1->GetPicture().Size().isEmpty()) << "the logo is built in";
    // QRect's bottom() is top + height - 1, so equality here means the panel reaches the client
    // area's last row.
    EXPECT_EQ(Form7->Panel1->geometry().bottom(), Form7->Client()->height() - 1);
    EXPECT_EQ(Form7->Panel1->width(), Form7->Client()->width());
    EXPECT_EQ(Form7->Button1->text(), QStringLiteral("OK"));
}
