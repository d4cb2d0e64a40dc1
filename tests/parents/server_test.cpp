// The parents' program on a class's record kept by the school's server (the tests' own
// PostgreSQL, tests/record/postgres-server): the teacher's export names each answer's machine,
// a machine's role cannot export, and the teacher's window shows the whole class. These tests
// fail, and never skip, when the server cannot be reached.

#include "server_fixture.h"

#include "parents/export.h"
#include "parents/factgrid.h"
#include "parents/playercommands.h"
#include "parents/window.h"
#include "record/recorder.h"

#include <QSysInfo>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using game::Outcome;
using game::Settings;

class ParentsOnServer : public ServerTest {
protected:
    // A game of each pupil's on this machine: a wrong answer, then a right one.
    void PlayClass(const QStringList& names) {
        const game::Milliseconds now = QDateTime::currentMSecsSinceEpoch();
        Enrol(names);
        for (const QString& name : names) {
            record::Recorder recorder(File(), name, Machine());
            recorder.GameStarted(Settings{}, now - 3000);
            recorder.AnswerJudged({game::Addition, 3, 4}, "=8", Outcome::NotANumber, 500, now - 2000);
            recorder.AnswerJudged({game::Addition, 3, 4}, "8", Outcome::Wrong, 600, now - 1500);
            recorder.AnswerJudged({game::Addition, 2, 2}, "4", Outcome::Right, 700, now - 1000);
            recorder.GameEnded(game::Ending::Won, now);
        }
        const int answers = 3 * int(names.size());
        ASSERT_TRUE(WaitFor([&] { return Count(QStringLiteral("SELECT COUNT(*) FROM answers")) == answers; }));
    }

    QStringList Lines(const QString& file) {
        QFile csv(file);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
};

TEST_F(ParentsOnServer, TheTeachersExportNamesEachAnswersMachine) {
    PlayClass({QStringLiteral("Léa; \"Lili\""), QStringLiteral("Tom")});
    const QString out = dir.filePath(QStringLiteral("classe.csv"));
    ASSERT_EQ(parents::ExportFromServer(As(QStringLiteral("enseignant")), out, std::nullopt), std::nullopt);
    const QStringList lines = Lines(out);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("date;joueur;operation;a;b;reponse;resultat;duree_ms;poste"));
    const QString host = parents::CsvField(QSysInfo::machineHostName());
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QLatin1Char(';') + host)) << lines[i].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";\"Léa; \"\"Lili\"\"\";addition;3;4;'=8;pas un nombre;500;")))
        << lines[1].toStdString();

    // One pupil's answers only.
    ASSERT_EQ(parents::ExportFromServer(As(QStringLiteral("enseignant")), out, QStringLiteral("Tom")), std::nullopt);
    EXPECT_EQ(Lines(out).size(), 4);
}

// A teacher sets the class up from a script: a pupil added, then given the class's settings,
// kept on the server for every machine; a setting refused changes nothing there either.
TEST_F(ParentsOnServer, TheTeachersCommandLineAddsAPupilAndSetsItUp) {
    const record::ServerAddress teacher = As(QStringLiteral("enseignant"));
    const parents::ChangeCheck mayChange = [](record::Store&) { return std::optional<QString>(); };
    ASSERT_EQ(parents::AddPlayerOn(teacher, QStringLiteral("Luc"), mayChange, 1000), std::nullopt);
    EXPECT_EQ(parents::AddPlayerOn(teacher, QStringLiteral("LUC"), mayChange, 1000),
              QStringLiteral("un joueur s'appelle déjà « Luc »"));
    std::vector<parents::SettingChange> changes;
    for (const char* setting : {"operation=division", "nombre_max=10", "entrainement=cible", "verrouille=oui"})
        changes.push_back(std::get<parents::SettingChange>(parents::ReadSetting(setting)));
    ASSERT_EQ(parents::SetSettingsOn(teacher, QStringLiteral("Luc"), changes, mayChange), std::nullopt);
    changes.push_back(std::get<parents::SettingChange>(parents::ReadSetting("nombre_max=1")));
    EXPECT_EQ(parents::SetSettingsOn(teacher, QStringLiteral("Luc"), changes, mayChange),
              QStringLiteral("une division demande un nombre max utilisé d'au moins 2 (le diviseur va de 1 à ce "
                             "nombre moins 1)"));
    record::Store store(teacher);
    const std::optional<record::Player> luc = store.FindPlayer(QStringLiteral("Luc"));
    ASSERT_TRUE(luc);
    Settings expected;
    expected.operation = game::Division;
    expected.maxNumber = 10;
    expected.practice = game::Practice::Targeted;
    expected.locked = true;
    EXPECT_TRUE(luc->settings == expected);
}

// A class machine's role reads no answer: its export is refused and writes nothing.
TEST_F(ParentsOnServer, AMachinesRoleCannotExport) {
    PlayClass({QStringLiteral("Léa")});
    const QString out = dir.filePath(QStringLiteral("classe.csv"));
    const std::optional<QString> problem = parents::ExportFromServer(Machine(), out, std::nullopt);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith(QStringLiteral("le bilan du serveur de l'école"))) << problem->toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ParentsOnServer, TheTeachersWindowShowsTheWholeClassAndEachPupil) {
    PlayClass({QStringLiteral("Léa"), QStringLiteral("Tom"), QStringLiteral("Zoé")});
    parents::ParentsWindow window(File(), QStringLiteral("/bin/false"), dir.filePath(QStringLiteral("apps")),
                                  As(QStringLiteral("enseignant")));
    QStringList warnings;
    window.hooks.warn = [&](const QString&, const QString& text) { warnings << text; };
    window.Refresh();
    QTableWidget* everyone = nullptr;
    for (QTableWidget* table : window.findChildren<QTableWidget*>())
        if (table->accessibleName() == QLatin1String("Tous les joueurs")) everyone = table;
    ASSERT_NE(everyone, nullptr);
    ASSERT_EQ(everyone->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(everyone->item(row, 1)->text(), QStringLiteral("2"));  // a second try is no problem
        // The answer that is no number is a slip, no miss.
        EXPECT_EQ(everyone->item(row, 3)->text(), QStringLiteral("3 + 4 (1\u00a0erreur)"));
    }
    everyone->setCurrentCell(1, 0);
    emit everyone->itemActivated(everyone->item(1, 0));
    ASSERT_TRUE(window.ChosenPlayer());
    EXPECT_EQ(window.ChosenPlayer()->name, QStringLiteral("Tom"));
    auto* grid = window.findChild<parents::FactGrid*>();
    EXPECT_TRUE(grid->item(3, 4)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("3 plus 4 : en cours ; 0 juste du premier coup sur 1 (0")));
    EXPECT_EQ(warnings, QStringList{});
}

}  // namespace
