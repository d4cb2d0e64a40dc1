// "Espace parents" through its real controls, on a real record: players added, renamed and
// removed as a parent does it (asked first where something is lost), their settings read as
// the game's settings dialog reads them, the chosen player's figures, a damaged record kept
// aside and said, the game started for the player, and a parents' code asked before anything
// of the record shows.

#include "parents/window.h"
#include "parents/chart.h"
#include "parents/codedialog.h"
#include "parents/factgrid.h"
#include "parents/launcher.h"
#include "platform/help/helpviewer.h"
#include "record/config.h"
#include "record/figures.h"
#include "record/parentscode.h"
#include "record/recorder.h"
#include "record/roster.h"
#include "record/store.h"

#include "events.h"
#include "printing.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>

using game::Outcome;
using game::Settings;

namespace {

class ParentsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        recordFile = record::RecordFile(dir.filePath(QStringLiteral("data/vostrel")));
        applications = dir.filePath(QStringLiteral("applications"));
    }

    // The window, with every question answered by the test.
    void Open() {
        window = std::make_unique<parents::ParentsWindow>(recordFile, QStringLiteral("/opt/jeu/vostrel"), applications);
        window->hooks.askName = [this](const QString&, const QString&, const QString& text) {
            asked << text;
            if (names.empty()) return std::optional<QString>();
            const std::optional<QString> name = names.front();
            names.pop_front();
            return name;
        };
        window->hooks.confirm = [this](const QString&, const QString& question) {
            questions << question;
            return answerYes;
        };
        window->hooks.warn = [this](const QString&, const QString& text) { warnings << text; };
        window->hooks.start = [this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList{program} + arguments);
            return true;
        };
        window->show();
        RunPending();
    }

    template <typename T>
    T* Named(const QString& accessibleName) const {
        for (T* w : window->findChildren<T*>())
            if (w->accessibleName() == accessibleName) return w;
        ADD_FAILURE() << "no control named " << accessibleName.toStdString();
        return nullptr;
    }

    QAbstractButton* Button(const QString& text) const {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == text) return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    void Click(const QString& text) const { QTest::mouseClick(Button(text), Qt::LeftButton); }

    QStringList PlayerNames() const {
        QStringList shown;
        auto* list = Named<QListWidget>(QStringLiteral("Joueurs"));
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        return shown;
    }

    void Choose(const QString& name) const {
        auto* list = Named<QListWidget>(QStringLiteral("Joueurs"));
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
    }

    // A player's games as the game itself records them.
    void Play(const QString& name, const std::function<void(record::Recorder&)>& games) const {
        record::Recorder recorder(recordFile, name);
        recorder.PlayerSettings(std::chrono::seconds(10));
        games(recorder);
    }

    // The window comes back to the front, as after a game or a closed box.
    void Reactivate() const {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(window.get());
    }

    // Runs SQL on the record through a connection of its own, as another program would.
    void Alter(const QString& sql) const {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(recordFile);
            ASSERT_TRUE(other.open());
            ASSERT_TRUE(QSqlQuery(other).exec(sql)) << sql.toStdString();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // A record with a player, guarded by `code`.
    void Guard(const char* code) const {
        record::Store store(recordFile, 1000);
        record::Roster(store).AddPlayer(QStringLiteral("Léa"), Settings{}, 1);
        ASSERT_EQ(record::ParentsCode(store).Set(QString::fromLatin1(code), record::MinCodeIterations), std::nullopt);
    }

    // Opens the window as the program does, answering the code dialog it opens before anything
    // of the record shows: each of `codes` typed and Enter pressed, as a parent does, noting
    // after each what the dialog said to a screen reader; then "Annuler".
    void OpenTyping(std::deque<const char*> codes) {
        said.clear();
        codeAsked = false;
        QTimer typist;
        typist.setInterval(5);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<parents::CodeDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            auto* edit = dialog->findChild<QLineEdit*>();
            if (!edit) return;
            codeAsked = true;
            if (codes.empty()) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(edit, QString::fromLatin1(codes.front()));
            codes.pop_front();
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible()) said << edit->accessibleDescription();
        });
        typist.start();
        Open();
        typist.stop();
    }

    // The status line, where the window says what it has done.
    QLabel* Status() const { return window->statusBar()->findChild<QLabel*>(QStringLiteral("message")); }

    QTemporaryDir dir;
    QString recordFile;
    QString applications;
    std::unique_ptr<parents::ParentsWindow> window;
    std::deque<std::optional<QString>> names;
    bool answerYes = false;
    QStringList asked;
    QStringList questions;
    QStringList warnings;
    std::vector<QStringList> started;
    // What the code dialog said after each try, and whether it was shown at all.
    QStringList said;
    bool codeAsked = false;
};

TEST_F(ParentsWindowTest, AParentAddsRenamesAndRemovesPlayersAskedFirst) {
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Espace parents"));
    names = {QStringLiteral("   "), QStringLiteral("Léa")};  // an empty name is asked again
    Click(QStringLiteral("Ajouter…"));
    names = {QStringLiteral("Tom \"Toto\" 100 %")};
    Click(QStringLiteral("Ajouter…"));
    EXPECT_EQ(PlayerNames(), (QStringList{"Léa", "Tom \"Toto\" 100 %"}));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], QStringLiteral("Le nom du joueur est vide."));

    names = {QStringLiteral("Léa")};  // taken: nothing added twice
    Click(QStringLiteral("Ajouter…"));
    EXPECT_EQ(warnings.last(), QStringLiteral("Un joueur s'appelle déjà « Léa »."));
    EXPECT_EQ(PlayerNames().size(), 2);

    Choose(QStringLiteral("Léa"));
    names = {QStringLiteral("-Léa B.")};
    Click(QStringLiteral("Renommer…"));
    EXPECT_EQ(asked.last(), QStringLiteral("Léa"));  // the rename starts from the name
    EXPECT_EQ(PlayerNames(), (QStringList{"-Léa B.", "Tom \"Toto\" 100 %"}));

    Choose(QStringLiteral("Tom \"Toto\" 100 %"));
    answerYes = false;
    Click(QStringLiteral("Supprimer…"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("bilan"))) << questions[0].toStdString();
    EXPECT_EQ(PlayerNames().size(), 2);
    answerYes = true;
    Click(QStringLiteral("Supprimer…"));
    EXPECT_EQ(PlayerNames(), (QStringList{"-Léa B."}));
    EXPECT_FALSE(record::Figures(*std::make_unique<record::Store>(recordFile, 1000))
                     .FindPlayer(QStringLiteral("Tom \"Toto\" 100 %")));
}

// The settings are read as the game's own settings dialog reads its fields.
TEST_F(ParentsWindowTest, SettingsAreKeptAsTheSettingsDialogWouldApplyThem) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    const auto set = [&](const QString& field, const QString& text) {
        QLineEdit* edit = Named<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    window->findChildren<QRadioButton*>()[2]->click();
    set(QStringLiteral("nombre max utilisé"), QStringLiteral("$1F"));
    set(QStringLiteral("nombre d'erreurs max"), QStringLiteral("-3"));
    set(QStringLiteral("nombre d'opérations"), QString());  // empty: unchanged
    set(QStringLiteral("nombre constant"), QStringLiteral("7"));
    Button(QStringLiteral("opération par un nombre constant"))->setChecked(true);
    Button(QStringLiteral("horloge"))->setChecked(true);
    set(QStringLiteral("temps limite"), QString());  // ticked but empty: no clock, time kept
    Button(QStringLiteral("avec le son"))->setChecked(false);
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, QStringList{});

    record::Recorder recorder(recordFile, QStringLiteral("Zoé"));
    EXPECT_EQ(recorder.PlayerSettings(std::chrono::seconds(10)), (Settings{2, 31, true, 7, false, 1000, -3, 2, false}));
}

TEST_F(ParentsWindowTest, ATextThatIsNoNumberIsSaidAndNothingIsKept) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    QLineEdit* edit = Named<QLineEdit>(QStringLiteral("nombre d'erreurs max"));
    edit->setText(QStringLiteral("3 "));
    Named<QLineEdit>(QStringLiteral("nombre max utilisé"))->setText(QStringLiteral("9"));
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("'3 ' n'est pas une valeur entière correcte.")});
    EXPECT_EQ(edit->text(), QStringLiteral("3 "));  // left for the parent to correct
    record::Recorder recorder(recordFile, QStringLiteral("Zoé"));
    EXPECT_EQ(recorder.PlayerSettings(std::chrono::seconds(10)), Settings{});
}

// What only Espace parents sets, through its real controls, and shown again once kept: division,
// the practice, its seuil and the lock.
TEST_F(ParentsWindowTest, DivisionPracticeSeuilAndLockAreKeptAndShown) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    window->ShowPage(parents::Page::Settings);
    Button(QStringLiteral("division"))->click();
    auto* practice = Named<QComboBox>(QStringLiteral("Entraînement"));
    auto* threshold = Named<QComboBox>(QStringLiteral("Seuil"));
    EXPECT_EQ(practice->currentText(), QStringLiteral("au hasard"));
    EXPECT_EQ(threshold->currentText(), QStringLiteral("3\u00a0secondes"));
    ASSERT_EQ(threshold->count(), 5);
    EXPECT_EQ(threshold->itemText(4), QStringLiteral("aucun"));
    practice->setCurrentText(QStringLiteral("ciblé"));
    threshold->setCurrentText(QStringLiteral("12\u00a0secondes"));
    Button(QStringLiteral("Réglages verrouillés"))->setChecked(true);
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, QStringList{});
    Settings expected;
    expected.operation = game::Division;
    expected.practice = game::Practice::Targeted;
    expected.thresholdMs = 12000;
    expected.locked = true;
    {
        record::Recorder recorder(recordFile, QStringLiteral("Zoé"));
        EXPECT_EQ(recorder.PlayerSettings(std::chrono::seconds(10)), expected);
    }

    // "aucun" is kept as no seuil at all; a new window shows what the record holds.
    threshold->setCurrentText(QStringLiteral("aucun"));
    Click(QStringLiteral("Enregistrer les réglages"));
    window.reset();
    Open();
    EXPECT_TRUE(Button(QStringLiteral("division"))->isChecked());
    EXPECT_EQ(Named<QComboBox>(QStringLiteral("Entraînement"))->currentText(), QStringLiteral("ciblé"));
    EXPECT_EQ(Named<QComboBox>(QStringLiteral("Seuil"))->currentText(), QStringLiteral("aucun"));
    EXPECT_TRUE(Button(QStringLiteral("Réglages verrouillés"))->isChecked());
}

// A division needs a divisor: a largest number below 2, or a constant in force below 1, is said
// as the page says a text that is no number, and nothing is kept.
TEST_F(ParentsWindowTest, ADivisionWithoutADivisorIsSaidAndNothingIsKept) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    Button(QStringLiteral("division"))->click();
    Named<QLineEdit>(QStringLiteral("nombre max utilisé"))->setText(QStringLiteral("1"));
    Click(QStringLiteral("Enregistrer les réglages"));
    Named<QLineEdit>(QStringLiteral("nombre max utilisé"))->setText(QStringLiteral("2"));
    Named<QLineEdit>(QStringLiteral("nombre constant"))->setText(QStringLiteral("0"));
    Button(QStringLiteral("opération par un nombre constant"))->setChecked(true);
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("Une division demande un nombre max utilisé d'au moins 2 (le "
                                                    "diviseur va de 1 à ce nombre moins 1)."),
                                     QStringLiteral("Une division demande un nombre constant d'au moins 1 : il "
                                                    "est le diviseur.")}));
    record::Recorder recorder(recordFile, QStringLiteral("Zoé"));
    EXPECT_EQ(recorder.PlayerSettings(std::chrono::seconds(10)), Settings{});
}

// The keyboard alone reaches each of them: the arrows go from multiplication to division, Tab
// from the sound to the practice, its seuil and the lock.
TEST_F(ParentsWindowTest, TheKeyboardAloneSetsDivisionPracticeSeuilAndLock) {
    Play(QStringLiteral("Zoé"), [](record::Recorder& r) {
        Settings multiplication;
        multiplication.operation = game::Multiplication;
        r.SettingsApplied(multiplication);
    });
    Open();
    window->ShowPage(parents::Page::Settings);
    QApplication::setActiveWindow(window.get());
    QAbstractButton* multiplication = Button(QStringLiteral("multiplication"));
    ASSERT_TRUE(multiplication->isChecked());
    multiplication->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(Button(QStringLiteral("division"))->isChecked());
    Button(QStringLiteral("avec le son"))->setFocus();
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Named<QComboBox>(QStringLiteral("Entraînement")));
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Named<QComboBox>(QStringLiteral("Seuil")));
    key(Qt::Key_Up);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button(QStringLiteral("Réglages verrouillés")));
    key(Qt::Key_Space);
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, QStringList{});
    Settings expected;
    expected.operation = game::Division;
    expected.practice = game::Practice::Targeted;
    expected.thresholdMs = 2000;
    expected.locked = true;
    record::Recorder recorder(recordFile, QStringLiteral("Zoé"));
    EXPECT_EQ(recorder.PlayerSettings(std::chrono::seconds(10)), expected);
}

// Coming back to the window reads the record again without losing what the parent is typing,
// while settings the player's game changed meanwhile are shown.
TEST_F(ParentsWindowTest, ARefreshKeepsWhatIsTypedUntilThePlayersSettingsChange) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    QLineEdit* largest = Named<QLineEdit>(QStringLiteral("nombre max utilisé"));
    largest->setText(QStringLiteral("12"));
    window->Refresh();
    EXPECT_EQ(largest->text(), QStringLiteral("12"));
    Play(QStringLiteral("Zoé"), [](record::Recorder& r) { r.SettingsApplied(Settings{1, 20}); });
    window->Refresh();
    EXPECT_EQ(largest->text(), QStringLiteral("20"));
    EXPECT_TRUE(window->findChildren<QRadioButton*>()[1]->isChecked());
}

TEST_F(ParentsWindowTest, TheChosenPlayersFiguresAreShownAndNamedForAScreenReader) {
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    const game::Milliseconds twoDaysAgo = QDateTime::currentDateTime().addDays(-2).toMSecsSinceEpoch();
    Play(QStringLiteral("Tom"), [&](record::Recorder& r) {
        Settings multiplication;
        multiplication.operation = game::Multiplication;
        r.SettingsApplied(multiplication);
        // 2 x 3 right within the threshold two days ago and today: acquis.
        r.GameStarted(multiplication, twoDaysAgo - 10'000);
        r.AnswerJudged({game::Multiplication, 2, 3}, "6", Outcome::Right, 1000, twoDaysAgo);
        r.GameEnded(game::Ending::Won, twoDaysAgo + 1000);
        r.GameStarted(multiplication, now - 60'000);
        r.AnswerJudged({game::Multiplication, 7, 8}, "54", Outcome::Wrong, 6000, now - 50'000);
        r.AnswerJudged({game::Multiplication, 7, 8}, "=", Outcome::NotANumber, 1000, now - 45'000);
        r.AnswerJudged({game::Multiplication, 7, 8}, "56", Outcome::Right, 4000, now - 40'000);
        r.AnswerJudged({game::Multiplication, 2, 3}, "6", Outcome::Right, 1000, now - 30'000);
        r.GameEnded(game::Ending::Won, now);
        // A division, shown when the parent chooses it.
        Settings division;
        division.operation = game::Division;
        r.GameStarted(division, now - 20'000);
        r.AnswerJudged({game::Division, 12, 3}, "3", Outcome::Wrong, 2000, now - 10'000);
        r.GameEnded(game::Ending::LostOnErrors, now - 5000);
    });
    Open();
    EXPECT_EQ(warnings, QStringList{});
    // The report opens on the player's own operation.
    auto* grid = window->findChild<parents::FactGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 8);     // 0 to 7
    EXPECT_EQ(grid->columnCount(), 9);  // 0 to 8
    // A slip of the keyboard is no try, and no miss.
    EXPECT_EQ(
        grid->item(7, 8)->data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("7 fois 8 : en cours ; 1 juste du premier coup sur 2 (50\u00a0%), temps moyen 5,0\u00a0s"));
    EXPECT_EQ(grid->item(7, 8)->toolTip(), grid->item(7, 8)->data(Qt::AccessibleTextRole).toString());
    EXPECT_EQ(grid->item(7, 8)->text(), QStringLiteral("\u2022 50\u00a0%"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("\u2713 100\u00a0%"));
    const QString known = grid->item(2, 3)->data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(known.startsWith(QStringLiteral("2 fois 3 : acquis ; 2 justes du premier coup sur 2")))
        << known.toStdString();
    EXPECT_TRUE(known.contains(QStringLiteral("acquis le %1, 2\u00a0jours après le premier essai")
                                   .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << known.toStdString();
    EXPECT_TRUE(known.endsWith(QStringLiteral("prochaine révision le %1")
                                   .arg(QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")))))
        << known.toStdString();
    EXPECT_EQ(grid->item(1, 1)->data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("1 fois 1 : nouveau, pas encore joué"));
    EXPECT_EQ(grid->item(1, 1)->text(), QString());
    // The player's range: 0 to 4 times 0 to 4.
    EXPECT_EQ(Named<QLabel>(QStringLiteral("Faits acquis"))->text(), QStringLiteral("Acquis : 1 sur 25"));

    auto* review = Named<QListWidget>(QStringLiteral("À revoir"));
    ASSERT_EQ(review->count(), 1);
    EXPECT_TRUE(review->item(0)->text().startsWith(QStringLiteral("7 × 8 : 1\u00a0erreur sur 2")))
        << review->item(0)->text().toStdString();
    EXPECT_TRUE(Named<QLabel>(QStringLiteral("Totaux"))->text().contains(QStringLiteral("2\u00a0parties gagnées")));
    auto* chart = window->findChild<parents::DaysChart*>();
    EXPECT_TRUE(chart->accessibleDescription().startsWith(QStringLiteral(
        "2\u00a0jours de jeu sur 30, 4\u00a0problèmes, 75\u00a0% justes du premier coup ; faits acquis : 0 le "
        "premier jour, 1 le dernier.")))
        << chart->accessibleDescription().toStdString();

    // Division: dividend in rows, divisor in columns, its sign and its words.
    Named<QComboBox>(QStringLiteral("Opération du bilan"))->setCurrentIndex(game::Division);
    EXPECT_EQ(grid->item(12, 3)->data(Qt::AccessibleTextRole).toString().left(28),
              QStringLiteral("12 divisé par 3 : en cours ;"));
    ASSERT_EQ(review->count(), 1);
    EXPECT_TRUE(review->item(0)->text().startsWith(QStringLiteral("12 ÷ 3 : 1\u00a0erreur sur 1")))
        << review->item(0)->text().toStdString();
}

// A fact is acquis under the player's own seuil: right in 2.5 s on two days is acquis within 3 s,
// en cours within 2 s, and the report follows the seuil the parent saves.
TEST_F(ParentsWindowTest, TheReportJudgesEachFactUnderThePlayersSeuil) {
    const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
    const game::Milliseconds twoDaysAgo = QDateTime::currentDateTime().addDays(-2).toMSecsSinceEpoch();
    Play(QStringLiteral("Tom"), [&](record::Recorder& r) {
        Settings multiplication;
        multiplication.operation = game::Multiplication;
        r.SettingsApplied(multiplication);
        for (const game::Milliseconds at : {twoDaysAgo, now - 30'000}) {
            r.GameStarted(multiplication, at - 10'000);
            r.AnswerJudged({game::Multiplication, 2, 3}, "6", Outcome::Right, 2500, at);
            r.GameEnded(game::Ending::Won, at + 1000);
        }
    });
    Open();
    auto* grid = window->findChild<parents::FactGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("\u2713 100\u00a0%"));
    window->ShowPage(parents::Page::Settings);
    Named<QComboBox>(QStringLiteral("Seuil"))->setCurrentText(QStringLiteral("2\u00a0secondes"));
    Click(QStringLiteral("Enregistrer les réglages"));
    EXPECT_EQ(warnings, QStringList{});
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("\u2022 100\u00a0%"));
    EXPECT_TRUE(
        grid->item(2, 3)->data(Qt::AccessibleTextRole).toString().startsWith(QStringLiteral("2 fois 3 : en cours ;")));
}

TEST_F(ParentsWindowTest, ThePlayersLineOpensThePlayersOwnView) {
    Play(QStringLiteral("Léa"), [](record::Recorder&) {});
    Play(QStringLiteral("Tom"), [](record::Recorder& r) {
        const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
        r.GameStarted(Settings{}, now - 2000);
        r.AnswerJudged({game::Addition, 3, 4}, "8", Outcome::Wrong, 900, now - 1000);
    });
    Open();
    auto* tabs = window->findChild<QTabWidget*>();
    tabs->setCurrentIndex(2);
    auto* everyone = Named<QTableWidget>(QStringLiteral("Tous les joueurs"));
    ASSERT_EQ(everyone->rowCount(), 2);
    EXPECT_EQ(everyone->item(1, 0)->text(), QStringLiteral("Tom"));
    EXPECT_EQ(everyone->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(everyone->item(1, 3)->text(), QStringLiteral("3 + 4 (1\u00a0erreur)"));
    everyone->setCurrentCell(1, 0);
    everyone->setFocus();
    QTest::keyClick(everyone, Qt::Key_Return);
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_TRUE(window->ChosenPlayer());
    EXPECT_EQ(window->ChosenPlayer()->name, QStringLiteral("Tom"));
}

TEST_F(ParentsWindowTest, ADamagedRecordIsKeptAsideAndSaid) {
    QDir().mkpath(QFileInfo(recordFile).absolutePath());
    {
        QFile file(recordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    Open();
    const QStringList aside = QDir(QFileInfo(recordFile).absolutePath())
                                  .entryList({QStringLiteral("vostrel.sqlite.endommage-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(recordFile).absolutePath() + QLatin1Char('/') + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(8192, 'x'));
    auto* notes = Named<QLabel>(QStringLiteral("État du bilan"));
    EXPECT_TRUE(notes->isVisible());
    EXPECT_TRUE(notes->text().contains(aside[0])) << notes->text().toStdString();
    names = {QStringLiteral("Léa")};  // the new record takes players again
    Click(QStringLiteral("Ajouter…"));
    EXPECT_EQ(PlayerNames(), QStringList{"Léa"});
}

// A file damaged deep inside (a page that only reading every page finds) does not keep the
// window from appearing at once: it is found by a thread of its own, then kept aside and said.
TEST_F(ParentsWindowTest, ADamageFoundAfterTheWindowShowsIsKeptAsideAndSaid) {
    Play(QStringLiteral("Tom"), [](record::Recorder& r) {
        r.GameStarted(Settings{}, 1);
        for (int i = 0; i < 400; ++i) r.AnswerJudged({0, i % 10, i % 7}, "x", Outcome::Wrong, 1, 2);
    });
    QByteArray bytes;
    {
        QFile file(recordFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    ASSERT_GT(bytes.size(), 8 * 4096);
    for (qsizetype i = bytes.size() - 2 * 4096; i < bytes.size(); ++i) bytes[i] = char((i * 31) % 256);
    {
        QFile file(recordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    Open();
    const QDir folder = QFileInfo(recordFile).absoluteDir();
    ASSERT_TRUE(WaitFor(
        [&] { return !folder.entryList({QStringLiteral("vostrel.sqlite.endommage-*")}, QDir::Files).empty(); }));
    const QStringList aside = folder.entryList({QStringLiteral("vostrel.sqlite.endommage-*")}, QDir::Files);
    ASSERT_TRUE(WaitFor([&] { return Named<QLabel>(QStringLiteral("État du bilan"))->text().contains(aside[0]); }));
    EXPECT_EQ(PlayerNames(), QStringList{});
}

// A record that cannot be opened at all (here its folder cannot be made) is said, nothing is
// offered that would need it, and it is tried again on F5.
TEST_F(ParentsWindowTest, ARecordThatCannotBeOpenedIsSaidAndTriedAgain) {
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Open();
    auto* notes = Named<QLabel>(QStringLiteral("État du bilan"));
    EXPECT_TRUE(notes->isVisible());
    EXPECT_TRUE(notes->text().startsWith(QStringLiteral("Le bilan ("))) << notes->text().toStdString();
    EXPECT_FALSE(Button(QStringLiteral("Ajouter…"))->isEnabled());
    EXPECT_EQ(warnings, QStringList{});
    // Once the record can be opened, F5 brings the players back.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_TRUE(Button(QStringLiteral("Ajouter…"))->isEnabled());
}

TEST_F(ParentsWindowTest, PlayStartsExactlyThatPlayersGame) {
    Play(QStringLiteral("-x \"y\" 50 % \\"), [](record::Recorder&) {});
    Open();
    Click(QStringLiteral("Jouer"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"/opt/jeu/vostrel", "--joueur=-x \"y\" 50 % \\"}));
}

TEST_F(ParentsWindowTest, AMenuEntryIsMadeRemovedAndFollowsARename) {
    Play(QStringLiteral("Léa"), [](record::Recorder&) {});
    Open();
    Click(QStringLiteral("Dans le menu"));
    EXPECT_TRUE(parents::HasMenuEntry(applications, QStringLiteral("Léa")));
    EXPECT_TRUE(Button(QStringLiteral("Dans le menu"))->isChecked());
    names = {QStringLiteral("Léa B.")};
    Click(QStringLiteral("Renommer…"));
    EXPECT_FALSE(parents::HasMenuEntry(applications, QStringLiteral("Léa")));
    EXPECT_TRUE(parents::HasMenuEntry(applications, QStringLiteral("Léa B.")));
    Click(QStringLiteral("Dans le menu"));
    EXPECT_FALSE(parents::HasMenuEntry(applications, QStringLiteral("Léa B.")));
    EXPECT_EQ(QDir(applications).entryList(QDir::Files), QStringList{});
}

TEST_F(ParentsWindowTest, ErasingARecordAsksFirstAndKeepsThePlayer) {
    Play(QStringLiteral("Noé"), [](record::Recorder& r) {
        r.GameStarted(Settings{}, 1000);
        r.AnswerJudged({game::Addition, 1, 1}, "2", Outcome::Right, 100, 1100);
    });
    Open();
    answerYes = false;
    Click(QStringLiteral("Effacer le bilan…"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(window->findChild<parents::FactGrid*>()->rowCount(), 2);
    answerYes = true;
    Click(QStringLiteral("Effacer le bilan…"));
    EXPECT_EQ(window->findChild<parents::FactGrid*>()->rowCount(), 0);
    EXPECT_EQ(PlayerNames(), QStringList{"Noé"});
}

// The export's suggested file is one file, whatever the name (a "/" in it would name a folder),
// in a folder of the user's where it can be written, whatever folder the program started in.
TEST_F(ParentsWindowTest, TheExportsSuggestedFileIsOneFileWhateverTheName) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Élodie"), QStringLiteral("bilan-Élodie.csv")},
        {QStringLiteral("Tom/Max"), QStringLiteral("bilan-Tom-Max.csv")},
        {QStringLiteral("../../x"), QStringLiteral("bilan-..-..-x.csv")},
        {QStringLiteral("a\\b"), QStringLiteral("bilan-a\\b.csv")},
    };
    for (const auto& [name, suggested] : cases) Play(name, [](record::Recorder&) {});
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    Open();
    QStringList asked;
    window->hooks.askExportFile = [&](const QString& file) {
        asked << file;
        return std::optional<QString>();
    };
    for (const auto& [name, suggested] : cases) {
        Choose(name);
        Click(QStringLiteral("Exporter…"));
        const QFileInfo file(asked.last());
        EXPECT_EQ(file.fileName(), suggested);
        EXPECT_TRUE(file.isAbsolute());
        EXPECT_NE(file.absolutePath(), QStringLiteral("/"));
        EXPECT_TRUE(QFileInfo(file.absolutePath()).isDir()) << asked.last().toStdString();
    }
    QDir::setCurrent(started);
}

// Settings typed and not saved are not lost without a word: choosing another player or closing
// the window asks first, and "Oui" keeps them as the player's.
TEST_F(ParentsWindowTest, SettingsTypedAndNotSavedAreOfferedBeforeTheyAreLost) {
    Play(QStringLiteral("Léa"), [](record::Recorder&) {});
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    const auto largest = [&](const QString& name) {
        return record::Figures(*std::make_unique<record::Store>(recordFile, 1000)).FindPlayer(name)->settings.maxNumber;
    };
    const struct {
        bool yes;
        bool closing;
        std::int32_t kept;
    } cases[] = {{false, false, 5}, {true, false, 12}, {true, true, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << c.closing);
        Choose(QStringLiteral("Léa"));
        questions.clear();
        answerYes = c.yes;
        Named<QLineEdit>(QStringLiteral("nombre max utilisé"))->setText(QString::number(c.kept == 5 ? 9 : c.kept));
        if (c.closing)
            window->close();
        else
            Choose(QStringLiteral("Zoé"));
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0], QStringLiteral("Les réglages de « Léa » ont été changés sans être enregistrés. "
                                               "Les enregistrer ?"));
        EXPECT_EQ(largest(QStringLiteral("Léa")), c.kept);
        EXPECT_EQ(largest(QStringLiteral("Zoé")), 5);
        RunPending();
        if (!c.closing) {
            // Chosen again, the player shows what was kept.
            Choose(QStringLiteral("Léa"));
            EXPECT_EQ(Named<QLineEdit>(QStringLiteral("nombre max utilisé"))->text(), QString::number(c.kept));
        }
    }
    // Nothing typed, nothing asked.
    questions.clear();
    window->show();
    Choose(QStringLiteral("Léa"));
    Choose(QStringLiteral("Zoé"));
    window->close();
    EXPECT_TRUE(questions.isEmpty());
}

// What a parent does is said on the status line, typeset as French is (no line break before
// ":" nor inside « »), which a screen reader sees as a notification named by the same sentence
// (Orca says a notification each time it is shown).
TEST_F(ParentsWindowTest, WhatWasDoneIsSaidOnTheStatusLineAndToAScreenReader) {
    Play(QStringLiteral("Noé"), [](record::Recorder& r) {
        r.GameStarted(Settings{}, 1000);
        r.AnswerJudged({game::Addition, 1, 1}, "2", Outcome::Right, 100, 1100);
    });
    Open();
    const QString exported = dir.filePath(QStringLiteral("noé.csv"));
    window->hooks.askExportFile = [&](const QString&) { return std::optional<QString>(exported); };
    answerYes = true;
    const struct {
        const char* button;
        std::optional<QString> name;
        QString said;
    } steps[] = {
        {"Ajouter…", QStringLiteral("Léa"),
         QStringLiteral("Nouveau joueur\u00a0: «\u00a0Léa\u00a0», avec les réglages du début du jeu.")},
        {"Exporter…", std::nullopt,
         QStringLiteral("Le bilan de «\u00a0Léa\u00a0» est exporté dans «\u00a0%1\u00a0».").arg(exported)},
        {"Effacer le bilan…", std::nullopt,
         QStringLiteral("Le bilan de «\u00a0Léa\u00a0» est effacé\u00a0; le joueur et ses réglages restent.")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        if (step.name) names = {step.name};
        Click(QString::fromUtf8(step.button));
        EXPECT_EQ(Status()->text(), step.said);
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Status());
        EXPECT_EQ(line->role(), QAccessible::Notification);
        EXPECT_EQ(line->text(QAccessible::Name), step.said);
    }
    EXPECT_TRUE(QFileInfo::exists(exported));
    EXPECT_EQ(warnings, QStringList{});
}

// Tab and Shift+Tab go on past a table to the controls around it, as everywhere else; the
// arrows move from cell to cell inside it.
TEST_F(ParentsWindowTest, TabLeavesATableAndTheArrowsMoveInsideIt) {
    Play(QStringLiteral("Tom"), [](record::Recorder& r) {
        const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
        r.GameStarted(Settings{}, now - 2000);
        r.AnswerJudged({game::Addition, 3, 4}, "7", Outcome::Right, 900, now - 1000);
    });
    Open();
    QApplication::setActiveWindow(window.get());
    for (const char* name : {"Table des faits", "Tous les joueurs"}) {
        SCOPED_TRACE(name);
        if (QString::fromUtf8(name) == QLatin1String("Tous les joueurs")) window->ShowPage(parents::Page::Class);
        auto* table = Named<QTableWidget>(QString::fromUtf8(name));
        ASSERT_GE(table->rowCount(), 1);
        table->setFocus();
        ASSERT_TRUE(table->hasFocus());
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_Right);
        EXPECT_EQ(table->currentColumn(), 1);
        QTest::keyClick(table, Qt::Key_Tab);
        EXPECT_FALSE(table->hasFocus());
        EXPECT_EQ(table->currentColumn(), 1);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(table->hasFocus());
    }
}

// A pupil's line opened from the keyboard leaves the focus on the pupil's facts, not on the
// line now out of sight.
TEST_F(ParentsWindowTest, APupilOpenedFromTheKeyboardHasTheFocusOnTheFacts) {
    Play(QStringLiteral("Léa"), [](record::Recorder&) {});
    Play(QStringLiteral("Tom"), [](record::Recorder&) {});
    Open();
    QApplication::setActiveWindow(window.get());
    window->ShowPage(parents::Page::Class);
    auto* everyone = Named<QTableWidget>(QStringLiteral("Tous les joueurs"));
    everyone->setFocus();
    everyone->setCurrentCell(1, 0);
    QTest::keyClick(everyone, Qt::Key_Return);
    EXPECT_EQ(window->CurrentPage(), parents::Page::Report);
    EXPECT_EQ(window->ChosenPlayer()->name, QStringLiteral("Tom"));
    EXPECT_TRUE(Named<QTableWidget>(QStringLiteral("Table des faits"))->hasFocus());
}

// Names come in the order a French reader looks for them, on the list and on the class's page.
TEST_F(ParentsWindowTest, NamesAreInTheOrderAFrenchReaderExpects) {
    for (const char* name : {"Zoé", "Élodie", "adam", "Joueur 10", "Joueur 2", "Bob"})
        Play(QString::fromUtf8(name), [](record::Recorder&) {});
    Open();
    const QStringList expected{"adam", "Bob", "Élodie", "Joueur 2", "Joueur 10", "Zoé"};
    EXPECT_EQ(PlayerNames(), expected);
    window->findChild<QTabWidget*>()->setCurrentIndex(2);
    auto* everyone = Named<QTableWidget>(QStringLiteral("Tous les joueurs"));
    QStringList lines;
    for (int row = 0; row < everyone->rowCount(); ++row) lines << everyone->item(row, 0)->text();
    EXPECT_EQ(lines, expected);
}

// A record that cannot be read when the window comes back to the front is said above the pages,
// not in a box: the box's closing would bring the window to the front again, and again.
TEST_F(ParentsWindowTest, ARecordUnreadableOnActivationIsSaidOnceWithoutABox) {
    Play(QStringLiteral("Léa"), [](record::Recorder&) {});
    Open();
    // As a real box does, each warning's closing activates the window again.
    window->hooks.warn = [this](const QString&, const QString& text) {
        warnings << text;
        if (warnings.size() < 5) Reactivate();
    };
    Alter(QStringLiteral("ALTER TABLE players RENAME TO players_kept"));
    Reactivate();
    EXPECT_EQ(warnings, QStringList{});
    auto* notes = Named<QLabel>(QStringLiteral("État du bilan"));
    EXPECT_TRUE(notes->isVisible());
    EXPECT_TRUE(notes->text().startsWith(QStringLiteral("Le bilan ne peut pas être lu\u00a0: ")))
        << notes->text().toStdString();
    EXPECT_FALSE(notes->text().contains(QStringLiteral("players"))) << "the driver's words stay in the log";
}

// What the record's driver says in English goes to the log; the parent reads its cause in French,
// and a screen reader is given it as the notes' description (their name says what they are).
TEST_F(ParentsWindowTest, ARecordThatCannotBeOpenedIsSaidInFrench) {
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Open();
    auto* notes = Named<QLabel>(QStringLiteral("État du bilan"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(notes)->text(QAccessible::Description), notes->text());
    EXPECT_EQ(notes->text(),
              QStringLiteral("Le bilan (%1) ne peut pas être ouvert\u00a0: le fichier ou son dossier ne peut pas "
                             "être ouvert. F5 essaie à nouveau.")
                  .arg(recordFile));
}

// A school's server that cannot be reached is said with what the verifier finds, in French, as
// "vostrel-parents --verifier" says it; checked once while the server stays away.
TEST_F(ParentsWindowTest, AServerThatCannotBeOpenedIsSaidWithWhatToMend) {
    // A loopback port that nothing listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/vostrel")));
    QFile setting(config + QStringLiteral("/vostrel/vostrel.conf"));
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly));
    setting.write(QStringLiteral("[bilan]\nserveur=host=127.0.0.1 port=%1 dbname=cm1 user=enseignant sslmode=disable\n")
                      .arg(ntohs(address.sin_port))
                      .toUtf8());
    setting.close();
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const std::optional<record::ServerAddress> server = record::TeachersServer();
    ASSERT_TRUE(server);
    parents::ParentsWindow away(recordFile, QStringLiteral("/opt/jeu/vostrel"), applications, server);
    away.Refresh();
    qputenv("XDG_CONFIG_HOME", saved);
    QLabel* notes = nullptr;
    for (QLabel* label : away.findChildren<QLabel*>())
        if (label->accessibleName() == QStringLiteral("État du bilan")) notes = label;
    ASSERT_NE(notes, nullptr);
    const QString text = notes->text();
    EXPECT_TRUE(text.contains(QStringLiteral("ne peut pas être ouvert"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("corriger"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("listen_addresses"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("listen_addresses")), 1) << "said once, whatever the refreshes";
    for (const char* english : {"connection", "could not", "refused", "error"})
        EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << text.toStdString();
}

// A record that is a folder is said as one, not as a disk that fails.
TEST_F(ParentsWindowTest, ARecordThatIsAFolderIsSaidAsOne) {
    ASSERT_TRUE(QDir().mkpath(recordFile));
    Open();
    EXPECT_EQ(Named<QLabel>(QStringLiteral("État du bilan"))->text(),
              QStringLiteral("Le bilan (%1) ne peut pas être ouvert\u00a0: c'est un dossier. F5 essaie à nouveau.")
                  .arg(recordFile));
    EXPECT_TRUE(QFileInfo(recordFile).isDir());
}

// A name is kept without the spaces typed around it, so " Léa" and "Léa " are Léa, taken once.
TEST_F(ParentsWindowTest, SpacesAroundATypedNameAreNotPartOfIt) {
    Open();
    names = {QStringLiteral(" Léa\u00a0")};
    Click(QStringLiteral("Ajouter…"));
    EXPECT_EQ(PlayerNames(), QStringList{"Léa"});
    names = {QStringLiteral("Léa ")};
    Click(QStringLiteral("Ajouter…"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], QStringLiteral("Un joueur s'appelle déjà « Léa »."));
    names = {QStringLiteral("\tZoé  ")};
    Click(QStringLiteral("Renommer…"));
    EXPECT_EQ(PlayerNames(), QStringList{"Zoé"});
}

// Each setting says its unit and what it does, beside the game's own name for it, to the eye
// and to a screen reader.
TEST_F(ParentsWindowTest, EachSettingSaysItsUnitAndMeaning) {
    Play(QStringLiteral("Zoé"), [](record::Recorder&) {});
    Open();
    QStringList shown;
    for (const QLabel* label : window->findChildren<QLabel*>()) shown << label->text();
    const std::pair<const char*, const char*> settings[] = {
        {"nombre max utilisé", "les nombres vont de 0 à ce nombre moins 1"},
        {"nombre d'erreurs max", "la partie est perdue à cette erreur-là"},
        {"nombre d'opérations", "bonnes réponses pour gagner"},
        {"nombre constant", "premier nombre de chaque opération, si la case est cochée"},
        {"temps limite", "temps limite (secondes) pour toute la partie, si la case est cochée"},
    };
    for (const auto& [field, meaning] : settings) {
        SCOPED_TRACE(field);
        EXPECT_EQ(Named<QLineEdit>(QString::fromUtf8(field))->accessibleDescription(), QString::fromUtf8(meaning));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(meaning)));
    }
    const std::pair<QWidget*, const char*> own[] = {
        {Named<QComboBox>(QStringLiteral("Entraînement")),
         "au hasard : chaque problème est tiré au hasard, comme dans le jeu ; ciblé : chaque problème est choisi "
         "d'après le bilan du joueur (un calcul manqué revient peu après, un calcul su revient les jours suivants)"},
        {Named<QComboBox>(QStringLiteral("Seuil")),
         "une bonne réponse donnée dans ce temps compte comme sue ; « aucun » : seule la justesse compte"},
        {Button(QStringLiteral("Réglages verrouillés")),
         "dans le jeu du joueur, « Paramètres du jeu » est grisé : seul l'Espace parents change ces réglages"},
    };
    for (const auto& [control, meaning] : own) {
        SCOPED_TRACE(meaning);
        EXPECT_EQ(control->accessibleDescription(), QString::fromUtf8(meaning));
        // On the screen, typeset: no line break before a colon, nor inside « ».
        QString typeset = QString::fromUtf8(meaning);
        typeset.replace(QStringLiteral(" :"), QStringLiteral("\u00a0:"))
            .replace(QStringLiteral(" ;"), QStringLiteral("\u00a0;"))
            .replace(QStringLiteral("« "), QStringLiteral("«\u00a0"))
            .replace(QStringLiteral(" »"), QStringLiteral("\u00a0»"));
        EXPECT_TRUE(shown.contains(typeset));
    }
}

// The totals, named for a screen reader, give it their figures as their description.
TEST_F(ParentsWindowTest, TheTotalsAreReadOutWithTheirName) {
    Play(QStringLiteral("Tom"), [](record::Recorder& r) {
        r.GameStarted(Settings{}, 1000);
        r.GameEnded(game::Ending::Won, 61'000);
    });
    Open();
    auto* totals = Named<QLabel>(QStringLiteral("Totaux"));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(totals);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Totaux"));
    EXPECT_EQ(read->text(QAccessible::Description), totals->text());
    // A count and its word stay on one line, wherever the line breaks.
    EXPECT_TRUE(totals->text().contains(QStringLiteral("1\u00a0partie gagnée"))) << totals->text().toStdString();
    EXPECT_TRUE(totals->text().contains(QStringLiteral("0\u00a0abandonnée"))) << totals->text().toStdString();
    EXPECT_FALSE(totals->text().contains(QRegularExpression(QStringLiteral("[0-9] [a-zé]"))))
        << totals->text().toStdString();
}

// The accent of a capital rises above the font's ascent: the players' lines leave it room.
TEST_F(ParentsWindowTest, AnAccentedCapitalIsNotCutAtTheTopOfItsLine) {
    Play(QStringLiteral("Élodie"), [](record::Recorder&) {});
    Open();
    auto* list = Named<QListWidget>(QStringLiteral("Joueurs"));
    const QFontMetrics metrics = list->fontMetrics();
    const QRect line = list->visualItemRect(list->item(0));
    // The name is centred in its line, as the style draws it.
    const int baseline = line.top() + (line.height() - metrics.height()) / 2 + metrics.ascent();
    EXPECT_GE(baseline + metrics.tightBoundingRect(QStringLiteral("É")).top(), line.top());
}

// On a small screen a page scrolls, and a control reached by its Alt letter is brought into sight.
TEST_F(ParentsWindowTest, AControlReachedByItsLetterIsScrolledIntoSight) {
    Play(QStringLiteral("Tom"), [](record::Recorder&) {});
    Open();
    window->resize(420, 320);
    QApplication::setActiveWindow(window.get());
    auto* review = Named<QListWidget>(QStringLiteral("À revoir"));
    ASSERT_TRUE(review->visibleRegion().isEmpty()) << "the window is small enough to hide it";
    QTest::keyClick(window.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(review->hasFocus());
    EXPECT_FALSE(review->visibleRegion().isEmpty());
}

// F1 and "Aide" open the game's help at the page about this window.
TEST_F(ParentsWindowTest, HelpOpensAtThePageAboutEspaceParents) {
    Open();
    window->helpFile = QStringLiteral(VOSTREL_RUN_DIR "/vostrel.hlp");
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F1" : "Aide");
        platform::HelpViewer::Quit();
        if (byKey)
            QTest::keyClick(window.get(), Qt::Key_F1);
        else
            Click(QStringLiteral("Aide"));
        QWidget* viewer = platform::HelpViewer::Window();
        ASSERT_NE(viewer, nullptr);
        auto* text = viewer->findChild<QTextBrowser*>(QStringLiteral("texte"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Espace parents")))
            << text->toPlainText().left(80).toStdString();
    }
    platform::HelpViewer::Quit();
}

// A parents' code set is asked before anything of the record shows: given up, the window shows
// no player and the program leaves; a wrong code is refused and counted, the right one opens
// the record. Five wrong tries make the next opening, as after a restart, wait: then even the
// right code is not looked at.
TEST_F(ParentsWindowTest, ASetCodeIsAskedBeforeTheRecordShows) {
    Guard("2468");
    OpenTyping({"1357"});
    EXPECT_TRUE(codeAsked);
    EXPECT_EQ(said, QStringList{QStringLiteral("Code incorrect. Encore 4 essais.")});
    EXPECT_TRUE(window->Refused());
    EXPECT_TRUE(PlayerNames().isEmpty());

    OpenTyping({"2468"});
    EXPECT_FALSE(window->Refused());
    EXPECT_EQ(PlayerNames(), QStringList{QStringLiteral("Léa")});

    OpenTyping({"1111", "2222", "3333", "4444", "5555"});
    EXPECT_TRUE(window->Refused());
    ASSERT_EQ(said.size(), 5);
    EXPECT_EQ(said[3], QStringLiteral("Code incorrect. Encore 1 essai."));
    EXPECT_EQ(said[4], QStringLiteral("Trop d'essais : attendez encore 30 secondes."));
    OpenTyping({"2468"});
    EXPECT_TRUE(window->Refused());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Trop d'essais : attendez encore "))) << said[0].toStdString();
    EXPECT_TRUE(PlayerNames().isEmpty());
}

// "Code parents" in "Réglages" chooses a code for the whole account, asked at the next opening,
// and removes it, asked first; with no code the window opens with nothing asked.
TEST_F(ParentsWindowTest, ACodeChosenInTheSettingsIsAskedAtTheNextOpening) {
    Guard("2468");
    OpenTyping({"2468"});
    Choose(QStringLiteral("Léa"));
    window->ShowPage(parents::Page::Settings);
    window->hooks.askNewCode = [] { return std::optional<QString>(QStringLiteral("97531")); };
    Click(QStringLiteral("Modifier le code parents…"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();

    OpenTyping({"2468", "97531"});
    EXPECT_EQ(said, QStringList{QStringLiteral("Code incorrect. Encore 4 essais.")});
    EXPECT_FALSE(window->Refused());
    Choose(QStringLiteral("Léa"));
    window->ShowPage(parents::Page::Settings);
    answerYes = true;
    Click(QStringLiteral("Enlever le code parents…"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Enlever le code parents ?")));

    OpenTyping({});
    EXPECT_FALSE(codeAsked);
    EXPECT_FALSE(window->Refused());
    EXPECT_EQ(PlayerNames(), QStringList{QStringLiteral("Léa")});
}

}  // namespace
