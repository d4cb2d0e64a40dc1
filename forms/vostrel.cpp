#include "vostrel.h"
#include "data/embedded.h"

#include "a_propos.h"
#include "bravo.h"
#include "image.h"
#include "msg.h"
#include "param.h"

#include "game/events.h"
#include "platform/core/accessible.h"
#include "platform/core/application.h"
#include "platform/core/guard.h"
#include "platform/core/pause.h"
#include "platform/core/timer.h"
#include "platform/help/helpviewer.h"
#include "platform/pictures/builtin.h"
#include "platform/pictures/glyph.h"
#include "platform/sound/mediaplayer.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picturebox.h"

#include <QAction>
#include <QHideEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

TForm1* Form1 = nullptr;

using game::Box;
using platform::GameFont;
using platform::Weight;

namespace {

const QString SansSerif = QStringLiteral("MS Sans Serif");

QLabel* MakeLabel(QWidget* parent, QRect geometry, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return platform::Place(label, geometry);
}

}  // namespace

TForm1::TForm1()
    : platform::Form(QStringLiteral("VOSTREL"), QSize(340, 523), Frame::Sizeable, Placement::ScreenCenter) {
    setFont(platform::WindowFont());
    QWidget* area = Client();

    Image1 = new platform::PictureBox(area);
    Image1->setGeometry(38, 20, 255, 319);
    Image1->setAccessibleName(QStringLiteral("Image du jeu"));
    Image1->GetPicture().SetGraphic(std::make_unique<platform::BuiltInGraphic>(
        QString::fromLatin1(embedded::Picture), QSize(250, 315), QString::fromLatin1(embedded::PictureAt2x)));

    Timer1 = new platform::Timer(this, 100, [this] { Timer1Timer(); });

    const QFont operandFont = GameFont(SansSerif, 16, Weight::Bold);
    Edit1 = platform::MakeEdit(area, {14, 361, 57, 28}, QStringLiteral("Premier nombre"));
    Edit1->setReadOnly(true);
    Edit1->setFont(operandFont);

    const QFont signFont = GameFont(SansSerif, 53, Weight::Bold);
    Label1 = MakeLabel(area, {83, 341, 30, 64}, QStringLiteral("+"), signFont);
    Label2 = MakeLabel(area, {190, 342, 30, 64}, QStringLiteral("="), signFont);

    BitBtn1 = new platform::GlyphButton(area);
    BitBtn1->setGeometry(254, 412, 57, 49);
    BitBtn1->setAccessibleName(QStringLiteral("Valider"));
    BitBtn1->setToolTip(QStringLiteral("Valider"));
    BitBtn1->SetBuiltInGlyph(QString::fromLatin1(embedded::Glyph), QString::fromLatin1(embedded::GlyphAt2x));

    edit2 = platform::MakeEdit(area, {126, 361, 57, 28}, QStringLiteral("Second nombre"));
    edit2->setReadOnly(true);
    edit2->setFont(operandFont);

    edit3 = platform::MakeEdit(area, {238, 353, 73, 40}, QStringLiteral("Ta réponse"));
    edit3->setFont(GameFont(SansSerif, 27, Weight::Bold));
    platform::SetColour(edit3, QPalette::Base, QColor(255, 255, 225));
    edit3->installEventFilter(this);

    Label3 = MakeLabel(area, {54, 417, 131, 32}, QStringLiteral("GAGNE !!!"),
                       GameFont(QStringLiteral("News Gothic MT"), 27, Weight::Bold));
    platform::SetColour(Label3, QPalette::WindowText, QColor(255, 0, 128));
    Label3->hide();

    MainMenu1 = new QMenuBar;
    MainMenu1->setNativeMenuBar(false);
    Paramtresdujeu1 = MainMenu1->addAction(QStringLiteral("Paramètres du jeu"));
    Image2 = MainMenu1->addAction(QStringLiteral("Image"));
    Sonactiv1 = MainMenu1->addAction(QStringLiteral("Son actif"));
    Quitter1 = MainMenu1->addAction(QStringLiteral("A propos"));
    Aide1 = MainMenu1->addAction(QStringLiteral("Aide"));
    Quitter2 = MainMenu1->addAction(QStringLiteral("Quitter"));
    SetMenuBar(MainMenu1);
    FitMenuOnOneRow();

    Timer2 = new platform::Timer(this, 1000, [this] { Timer2Timer(); });

    edit4 = platform::MakeEdit(area, {237, 0, 79, 21}, QStringLiteral("Temps restant"));
    edit4->setReadOnly(true);
    platform::SetColour(edit4, QPalette::Base, Qt::black);
    platform::SetColour(edit4, QPalette::Text, Qt::white);
    // The clock changes every second; a screen reader hears it only when the child goes to it.
    platform::QuietUnlessFocused(edit4);

    const QColor silver(192, 192, 192);
    Edit5 = platform::MakeEdit(area, {3, 439, 23, 16}, QStringLiteral("Bonnes réponses"));
    Edit6 = platform::MakeEdit(area, {30, 452, 23, 18}, QStringLiteral("Bonnes réponses pour gagner"));
    Edit7 = platform::MakeEdit(area, {21, 445, 9, 16}, QStringLiteral("sur"));
    Edit7->setText(QStringLiteral("/"));
    for (QLineEdit* box : {Edit5, Edit6, Edit7}) {
        box->setFrame(false);
        box->setTextMargins(0, 0, 0, 0);
        platform::SetColour(box, QPalette::Base, silver);
    }

    MediaPlayer1 = new platform::MediaPlayer;
    announcer = new platform::Announcer(area);
    resultPause = new platform::Pause(this);

    QWidget::setTabOrder(Edit1, edit2);
    QWidget::setTabOrder(edit2, BitBtn1);
    QWidget::setTabOrder(BitBtn1, edit3);
    QWidget::setTabOrder(edit3, edit4);
    QWidget::setTabOrder(edit4, Edit5);
    QWidget::setTabOrder(Edit5, Edit6);
    QWidget::setTabOrder(Edit6, Edit7);

    platform::Wire(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    platform::Wire(Paramtresdujeu1, &QAction::triggered, this, &TForm1::Paramtresdujeu1Click);
    platform::Wire(Image2, &QAction::triggered, this, &TForm1::Image2Click);
    platform::Wire(Sonactiv1, &QAction::triggered, this, &TForm1::Sonactiv1Click);
    platform::Wire(Quitter1, &QAction::triggered, this, &TForm1::Quitter1Click);
    platform::Wire(Aide1, &QAction::triggered, this, &TForm1::Aide1Click);
    platform::Wire(Quitter2, &QAction::triggered, this, &TForm1::Quitter2Click);
    OnActivate = [this] { FormActivate(); };

    platform::Guard([this] { FormCreate(); });
}

void TForm1::FitMenuOnOneRow() {
    // The six commands share one row at the window's width, with the sound command at its
    // wider caption: the largest of the window's fonts that lets them.
    const QString caption = Sonactiv1->text();
    Sonactiv1->setText(QStringLiteral("Son inactif"));
    for (int pixels = 11; pixels >= 8; --pixels) {
        MainMenu1->setFont(GameFont(SansSerif, pixels));
        SetMenuBar(MainMenu1);
        if (MainMenu1->actionGeometry(Quitter2).right() < MainMenu1->width()) break;
    }
    Sonactiv1->setText(caption);
}

TForm1::~TForm1() {
    delete MediaPlayer1;
}

void TForm1::FormCreate() {
    game::FormCreate(*this);
}

void TForm1::FormActivate() {
    ++gamesStarted;
    outcome.clear();
    game::StartGame(*this);
    DescribeProblem(true);
}

void TForm1::Timer1Timer() {
    // The restart step may change the sign under the operands.
    const bool restart = game::RestartPending == 1;
    game::PictureTick(*this);
    if (restart) DescribeProblem(false);
}

void TForm1::Timer2Timer() {
    const int endsBefore = gamesEnded;
    game::ClockTick(*this);
    // The problem left on screen after the clock ran out no longer follows an answer.
    if (gamesEnded != endsBefore) {
        outcome.clear();
        DescribeProblem(false);
    }
}

void TForm1::BitBtn1Click() {
    Judge();
}

void TForm1::edit3KeyPress(QChar key) {
    if (key == QChar(13)) Judge();
}

void TForm1::Judge() {
    // The result of a miss on screen is not an answer to judge.
    if (resultPause->Running()) return;
    resultSaid = false;
    rightBeforeAnswer = game::CorrectCount;
    const int endsBefore = gamesEnded;
    const int startsBefore = gamesStarted;
    // An answer that cannot be read ends here, told by the error box.
    const auto judged = qScopeGuard([this] { rightBeforeAnswer.reset(); });
    game::JudgeAnswer(*this);
    // A game started from the menu while the result showed has told its own first problem.
    if (resultSaid && gamesStarted != startsBefore) return;
    // A game that ended has been told by the play-again question; the problem after it is
    // the first of the next game.
    if (gamesEnded != endsBefore || resultSaid)
        outcome.clear();
    else
        outcome = AnswerWasRight() ? QStringLiteral("Bravo !") : QStringLiteral("Essaie encore.");
    DescribeProblem(true);
}

bool TForm1::AnswerWasRight() const {
    return rightBeforeAnswer && game::CorrectCount != *rightBeforeAnswer;
}

void TForm1::DescribeProblem(bool again) {
    QString words;
    if (!Edit1->text().isEmpty() && !edit2->text().isEmpty()) {
        const QString sign = Label1->text();
        const QString operation = sign == QLatin1String("-")         ? QStringLiteral("moins")
                                  : sign == QLatin1String("x")       ? QStringLiteral("fois")
                                  : sign == QStringLiteral("\u00f7") ? QStringLiteral("divisé par")
                                                                     : QStringLiteral("plus");
        words = QStringLiteral("%1 %2 %3 égale").arg(Edit1->text(), operation, edit2->text());
    }
    if (!outcome.isEmpty()) words = outcome + QLatin1Char(' ') + words;
    if (edit3->accessibleDescription() == words && !again) return;
    edit3->setAccessibleDescription(words);
    if (edit3->hasFocus() && !entryFocusUntold) announcer->Say(words);
}

void TForm1::DescribeProgress() {
    const QString words = QStringLiteral("%1 sur %2").arg(Edit5->text(), Edit6->text());
    for (QLineEdit* box : {Edit5, Edit6, Edit7}) box->setAccessibleDescription(words);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit3 && event->type() == QEvent::FocusIn) {
        // A screen reader asks for the entry's words once the event loop runs again.
        entryFocusUntold = true;
        QTimer::singleShot(0, this, [this] { entryFocusUntold = false; });
    }
    if (watched == edit3 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            platform::Guard([this] { edit3KeyPress(QChar(13)); });
        // The key is not consumed: the entry handles it as usual afterwards.
    }
    return platform::Form::eventFilter(watched, event);
}

void TForm1::hideEvent(QHideEvent* event) {
    if (platform::Application::Instance().Terminated()) resultPause->End();
    platform::Form::hideEvent(event);
}

void TForm1::LockSettings(bool locked) {
    Paramtresdujeu1->setEnabled(!locked);
}

void TForm1::Paramtresdujeu1Click() {
    Hide();
    game::ClockRunning = false;
    // The dialog shows this window again when it goes, and that activation starts a new game.
    Form3->ShowModal();
}

void TForm1::Image2Click() {
    game::ClockRunning = false;
    Form6->Show();
}

void TForm1::Quitter1Click() {
    game::ClockRunning = false;
    // The box gives the focus back without an activation: the game goes on where it was.
    Form7->ShowModal();
}

void TForm1::Aide1Click() {
    // The clock runs on while the help is read: the help opens beside this window, and never
    // hides the problem, the answer or the clock.
    platform::HelpViewer::ShowContents(QStringLiteral("vostrel.hlp"),
                                       {this, {Edit1, Label1, edit2, Label2, edit3, edit4}});
}

void TForm1::Quitter2Click() {
    Close();
}

void TForm1::Sonactiv1Click() {
    if (game::SoundOn) {
        game::SoundOn = false;
        Sonactiv1->setText(QStringLiteral("Son inactif"));
    } else {
        game::SoundOn = true;
        Sonactiv1->setText(QStringLiteral("Son actif"));
    }
    game::TellSoundSwitched();
    // A command of the menu bar changes its own caption unheard: the new one is said.
    announcer->Say(Sonactiv1->text());
}

const char* TForm1::CueFile(game::Cue cue) {
    switch (cue) {
    case game::Cue::Step:
        return "bitmap\\cais.wav";
    case game::Cue::Win:
        return "bitmap\\bag.wav";
    case game::Cue::Wrong:
        return "bitmap\\nucl.wav";
    case game::Cue::Loss:
        return "bitmap\\vais.wav";
    }
    return "";
}

void TForm1::PlayCue(game::Cue cue) {
    if (!game::SoundOn) return;
    MediaPlayer1->FileName = QString::fromUtf8(CueFile(cue));
    MediaPlayer1->Open();
    MediaPlayer1->Play();
}

QLineEdit* TForm1::BoxOf(Box box) const {
    switch (box) {
    case Box::Edit1:
        return Edit1;
    case Box::edit2:
        return edit2;
    case Box::edit3:
        return edit3;
    case Box::edit4:
        return edit4;
    case Box::Edit5:
        return Edit5;
    case Box::Edit6:
        return Edit6;
    }
    return edit3;
}

void TForm1::SetText(Box box, const std::string& text) {
    QLineEdit* target = BoxOf(box);
    const QString value = QString::fromStdString(text);
    // The clock writes its box every second; an unchanged text is not repainted.
    if (target->text() != value) target->setText(value);
    if (box == Box::Edit5 || box == Box::Edit6) DescribeProgress();
}

std::string TForm1::Text(Box box) {
    return BoxOf(box)->text().toStdString();
}

void TForm1::SetSign(const std::string& sign) {
    Label1->setText(QString::fromStdString(sign));
}

void TForm1::ShowBanner(bool visible) {
    Label3->setVisible(visible);
}

void TForm1::LoadPicture(const std::string& fileName) {
    Image1->LoadFromFile(QString::fromStdString(fileName));
}

void TForm1::LoadGlyph(const std::string& fileName) {
    BitBtn1->SetGlyph(platform::LoadGlyphFile(QString::fromStdString(fileName)));
}

void TForm1::FocusAnswer() {
    edit3->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShowReward() {
    if (Form5) Form5->Show();
}

void TForm1::ShowPlayAgain() {
    ++gamesEnded;
    if (!Form2) return;
    // A game is won by an answer; the clock running out loses it.
    Form2->NameAfter(AnswerWasRight());
    Form2->ShowModal();
}

bool TForm1::ShowResult(const std::string& result, const std::string& spoken) {
    const QString words = QString::fromStdString(spoken);
    resultSaid = true;
    edit3->setReadOnly(true);
    edit3->setText(QString::fromStdString(result));
    edit3->setAccessibleDescription(words);
    announcer->Say(words);
    const auto back = qScopeGuard([this] {
        edit3->clear();
        edit3->setReadOnly(false);
    });
    return resultPause->Run(std::chrono::milliseconds(resultPauseMs));
}
