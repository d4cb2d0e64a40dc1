// The command line's changes to the players, on real record files: a player added with the
// game's settings at start-up, a player's settings kept all at once or not at all, the guard
// asked only just before a change is made, and a damaged record told and left as it was.

#include "parents/playercommands.h"
#include "parents/options.h"
#include "printing.h"
#include "record_fixture.h"

#include "record/store.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game {

// Runs the command line's additions and changes of settings on a record file and reads the file
// back to see what was kept. The fixture's Add and Set pass the work to the program's functions
// with a guard that counts its calls and answers what the test chose. SettingsOf then opens the
// file afresh, so a test sees what was stored. This printer lets GoogleTest show two differing
// settings field by field; it finds it because it stands in the namespace of Settings.
void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{operation " << s.operation << ", max " << s.maxNumber << ", constant " << s.constantOn << ' '
         << s.constantValue << ", clock " << s.clockOn << ' ' << s.timeLimit << ", errors " << s.maxErrors
         << ", to win " << s.operationsToWin << ", sound " << s.soundOn << ", practice " << int(s.practice)
         << ", threshold " << s.thresholdMs << ", locked " << s.locked << '}';
}

}  // namespace game

namespace {

using game::Settings;

// GoogleTest makes a new fixture object for each test, so the count and the refusal start afresh
// every time.
class PlayerCommandsTest : public RecordTest {
protected:
    // The changes that "--regler" reads from these settings.
    static std::vector<parents::SettingChange> Changes(std::initializer_list<const char*> settings) {
        // The settings pass through the real reader, so these tests also depend on what it
        // accepts. Léa is there because --regler needs a player; the changes do not carry the
        // name, and Set applies them to its own.
        std::vector<const char*> argv{"vostrel-parents", "--joueur", "Léa"};
        for (const char* setting : settings) argv.insert(argv.end(), {"--regler", setting});
        auto read = parents::ReadOptions(int(argv.size()), argv.data());
        EXPECT_TRUE(std::holds_alternative<parents::Options>(read));
        return std::get<parents::Options>(std::move(read)).changes;
    }

    // The guard, counting each time it is asked, answering `refusal`.
    parents::ChangeCheck Guard() {
        // The refusal is read when the guard is called, not when it is made. An empty one lets the
        // change through; a text stops it and becomes the answer. It holds the fixture's pointer,
        // so it must not outlive the test.
        return [this](record::Store&) {
            ++asked;
            return refusal;
        };
    }

    std::optional<Settings> SettingsOf(const QString& name) {
        // A new store, opened read-only: the check cannot alter the record it looks at.
        record::Store store(File(), record::BusyTimeoutMs, record::Store::Access::ReadOnly);
        const std::optional<record::Player> player = store.FindPlayer(name);
        return player ? std::optional<Settings>(player->settings) : std::nullopt;
    }

    std::optional<QString> Add(const QString& name) { return parents::AddPlayerTo(File(), name, Guard(), 1000); }
    std::optional<QString> Set(const QString& name, std::initializer_list<const char*> settings) {
        return parents::SetSettingsIn(File(), name, Changes(settings), Guard());
    }

    int asked = 0;
    std::optional<QString> refusal;
};

// " Léa " is stored without its outer spaces. "LÉA" then counts as the same name, accented letter
// included, and the message quotes the name as stored.
TEST_F(PlayerCommandsTest, APlayerIsAddedWithTheGamesSettingsOnceWhateverTheNamesCase) {
    EXPECT_EQ(Add(QStringLiteral(" Léa ")), std::nullopt);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SettingsOf(QStringLiteral("Léa")), Settings{});
    EXPECT_EQ(Add(QStringLiteral("LÉA")), QStringLiteral("un joueur s'appelle déjà « Léa »"));
    EXPECT_EQ(asked, 1) << "nothing to guard: the name is taken";
    EXPECT_EQ(Rows(File(), QStringLiteral("SELECT name FROM players")), (std::vector<QStringList>{{"Léa"}}));
}

TEST_F(PlayerCommandsTest, EverySettingIsKeptInOneGo) {
    ASSERT_EQ(Add(QStringLiteral("Léa")), std::nullopt);
    EXPECT_EQ(Set(QStringLiteral("léa"),
                  {"operation=division", "nombre_max=$A", "constante=3", "horloge=non", "erreurs_max=-1",
                   "pour_gagner=20", "son=non", "entrainement=cible", "seuil=12", "verrouille=oui"}),
              std::nullopt);
    // The values follow the order in which PrintTo prints the fields. "$A" is 10, and the time
    // limit keeps its 1000 because "horloge=non" only turns the clock off. The change was asked
    // for "léa" and found Léa.
    EXPECT_EQ(SettingsOf(QStringLiteral("Léa")), (Settings{game::Division, 10, true, 3, false, 1000, -1, 20, false,
                                                           game::Practice::Targeted, 12000, true}));
    // What is not given stays: the clock's time, here, with the clock back on.
    EXPECT_EQ(Set(QStringLiteral("Léa"), {"horloge=45", "seuil=aucun", "operation=addition", "constante=non"}),
              std::nullopt);
    // "horloge=45" turns the clock on and sets its time, while "constante=non" turns the constant
    // off and keeps its 3.
    EXPECT_EQ(SettingsOf(QStringLiteral("Léa")), (Settings{game::Addition, 10, false, 3, true, 45, -1, 20, false,
                                                           game::Practice::Targeted, game::NoThreshold, true}));
}

// A division with no divisor, an unknown player or a refusing guard: nothing changes at all.
TEST_F(PlayerCommandsTest, ARefusedChangeChangesNothing) {
    ASSERT_EQ(Add(QStringLiteral("Léa")), std::nullopt);
    // The addition above has already asked the guard once.
    asked = 0;
    struct Case {
        const char* what;
        QString player;
        std::initializer_list<const char*> settings;
        std::optional<QString> refusal;
        QString told;
        int asked;
    };
    // Refused rows about Léa also carry a valid change, such as "son=non", so a change kept
    // halfway would show. With a largest number of 1 the divisor would go from 1 to 0: there is
    // none. These refusals, like the unknown player, come before the guard is asked, hence the 0.
    const Case cases[] = {
        {"largest below 2",
         "Léa",
         {"son=non", "operation=division", "nombre_max=1"},
         std::nullopt,
         "une division demande un nombre max utilisé d'au moins 2 (le diviseur va de 1 à ce nombre moins 1)",
         0},
        {"constant below 1",
         "Léa",
         {"operation=division", "constante=0", "seuil=2"},
         std::nullopt,
         "une division demande un nombre constant d'au moins 1 : il est le diviseur",
         0},
        {"unknown player", "Tom", {"son=non"}, std::nullopt, "aucun joueur « Tom » dans le bilan", 0},
        {"guard", "Léa", {"son=non", "verrouille=oui"}, QStringLiteral("code incorrect"), "code incorrect", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked = 0;
        refusal = c.refusal;
        EXPECT_EQ(Set(c.player, c.settings), c.told);
        EXPECT_EQ(asked, c.asked);
        // Léa is checked in the row about Tom too: a change meant for nobody must not land on her.
        EXPECT_EQ(SettingsOf(QStringLiteral("Léa")), Settings{});
    }
    // A constant out of force is no divisor: the division is taken.
    refusal.reset();
    EXPECT_EQ(Set(QStringLiteral("Léa"), {"constante=non", "operation=division"}), std::nullopt);
    EXPECT_EQ(SettingsOf(QStringLiteral("Léa"))->operation, game::Division);
}

TEST_F(PlayerCommandsTest, ARefusedAdditionAddsNobody) {
    refusal = QStringLiteral("code incorrect");
    EXPECT_EQ(Add(QStringLiteral("Léa")), QStringLiteral("code incorrect"));
    EXPECT_EQ(SettingsOf(QStringLiteral("Léa")), std::nullopt);
}

TEST_F(PlayerCommandsTest, NoRecordIsMadeToChangeAPlayerOfNone) {
    EXPECT_EQ(Set(QStringLiteral("Léa"), {"son=non"}), QStringLiteral("aucun joueur « Léa » dans le bilan"));
    // Not even the folder may appear: asking to change a player must not create a record.
    EXPECT_FALSE(QFile::exists(folder));
    EXPECT_EQ(asked, 0);
}

TEST_F(PlayerCommandsTest, ADamagedRecordIsToldAndLeftAsItWas) {
    ASSERT_EQ(Add(QStringLiteral("Léa")), std::nullopt);
    {
        // The block closes the file, which writes out what is buffered, before it is read again
        // below.
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Overwrites bytes 4096 to 8191 and leaves the start of the file as it was.
        ASSERT_TRUE(file.seek(4096));
        ASSERT_EQ(file.write(QByteArray(4096, 'x')), 4096);
    }
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken after the damage, so the last comparison shows whether either refused command wrote to
    // the file.
    const QByteArray before = file.readAll();
    file.close();
    const QString damaged = QStringLiteral("le bilan « %1 » est endommagé").arg(File());
    asked = 0;
    EXPECT_EQ(Set(QStringLiteral("Léa"), {"son=non"}), damaged);
    // Tom is a new name, so it is the damage that stops the addition and not a name already taken.
    EXPECT_EQ(Add(QStringLiteral("Tom")), damaged);
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
