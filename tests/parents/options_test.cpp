// The parents' program's command line: nothing (the window), an export of one player or of
// all, a player added, a player's settings changed, a command of the parents' code, or one clear
// line saying what is wrong.

#include "parents/options.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how the program's arguments are read, by table: a row gives the arguments and what must
// come of them, and a single test body hands them to parents::ReadOptions and compares. A row
// whose problem is empty expects options, and any other expects exactly that line of text. Two
// lists of rows share the body: the first writes its rows out by position, the second builds them
// with small helpers for players added, settings changed and mistakes told. Expected settings are
// compared by their effect: the changes read are applied to default settings, and the result must
// equal the row's.
struct Case {
    std::vector<std::string> arguments;
    std::string exportTo;      // the file read, or empty
    std::string player;        // the player read, or empty
    // This field picks the branch of the test. When it is filled, the other expectations of the
    // row are not compared, so refused rows leave them empty.
    std::string problem;       // the line told, or empty
    // From here on the fields have defaults, so a row may stop after the problem. Rows are filled
    // by position: a field put in the middle would shift the values of the longer rows, so a new
    // one belongs at the end, with a default.
    bool verify = false;       // the setting is to be checked
    std::string factsTo = {};  // the file of the facts, or empty
    std::string add = {};      // the player to add, or empty
    // What the changes make of the game's settings at start-up; none for no change.
    std::optional<game::Settings> settings = {};
    // Compared for every accepted row, even those that do not give it: an export or a change of
    // settings must also come back with no command.
    std::optional<parents::CodeCommand> code = {};  // the parents' code's command read
};

// The game's settings at start-up, changed.
game::Settings With(const std::function<void(game::Settings&)>& change) {
    // Starts from the defaults, so a row names just the fields its arguments change. The others
    // are still compared, and a change that spilled into another setting would fail the row.
    game::Settings settings;
    change(settings);
    return settings;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The brackets show where an argument starts and ends: {"--ajouter=  "} prints as [--ajouter=  ],
// its spaces visible.
void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& a : c.arguments) *out << '[' << a << "] ";
}

class ParentsCommandLine : public ::testing::TestWithParam<Case> {};

// One body for all rows of both lists. The arguments are rebuilt as main would get them, and the
// answer is either options or a line of text, held in a variant.
TEST_P(ParentsCommandLine, IsReadOrToldWrong) {
    const Case& c = GetParam();
    // The program's name takes the first place, as in a real command line. The pointers added
    // below borrow the strings of the row, which outlives the call. No null pointer closes the
    // list, so the count passed along is what bounds the reading.
    std::vector<const char*> argv{"vostrel-parents"};
    for (const std::string& a : c.arguments) argv.push_back(a.c_str());
    const auto read = parents::ReadOptions(static_cast<int>(argv.size()), argv.data());
    if (c.problem.empty()) {
        // ASSERT, not EXPECT: the std::get of the options below would throw if a line of text had
        // come back. The std::get in the message runs only on failure, when the variant does hold
        // that text.
        ASSERT_TRUE(std::holds_alternative<parents::Options>(read)) << std::get<QString>(read).toStdString();
        const parents::Options& options = std::get<parents::Options>(read);
        // Value and presence are checked apart. value_or makes an absent option look like an empty
        // one, so this comparison alone would accept an option that is present but empty; the
        // has_value check on the next line catches it.
        EXPECT_EQ(options.exportTo.value_or(QString()).toStdString(), c.exportTo);
        EXPECT_EQ(options.exportTo.has_value(), !c.exportTo.empty());
        EXPECT_EQ(options.player.value_or(QString()).toStdString(), c.player);
        EXPECT_EQ(options.player.has_value(), !c.player.empty());
        EXPECT_EQ(options.verify, c.verify);
        EXPECT_EQ(options.factsTo.value_or(QString()).toStdString(), c.factsTo);
        EXPECT_EQ(options.factsTo.has_value(), !c.factsTo.empty());
        EXPECT_EQ(options.add.value_or(QString()).toStdString(), c.add);
        EXPECT_EQ(options.add.has_value(), !c.add.empty());
        // A row without settings demands that no change at all was read. A row with settings
        // demands at least one, even if applying it would give back the defaults.
        EXPECT_EQ(options.changes.empty(), !c.settings);
        if (c.settings) {
            // Checks what the changes do, not how they are listed. For "operation=division" and
            // "nombre_max=$C", the defaults must come out with the division and a largest number
            // of 12, and nothing else different.
            EXPECT_EQ(parents::Applied(game::Settings{}, options.changes), *c.settings);
        }
        EXPECT_EQ(options.code, c.code);
    } else {
        ASSERT_TRUE(std::holds_alternative<QString>(read));
        // The whole line is compared, prefix and usage included, so any change of wording in the
        // program must be made here too.
        EXPECT_EQ(std::get<QString>(read).toStdString(), c.problem);
    }
}

// Ends the messages about how options are written or combined. Those about a value itself, such as
// an empty name or one of 41 characters, are expected without it. The leading space belongs to the
// constant, so a message is joined to it directly.
const std::string Usage =
    " (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --faits FICHIER --joueur NOM | --verifier |"
    " --ajouter NOM | --joueur NOM --regler CLE=VALEUR... | --code-parents | --sans-code-parents |"
    " --oublier-code-parents])";
using parents::CodeCommand;
// Follows the name of the option that must stand alone. With a command of the parents' code beside
// another option, the command is the one named, whichever came first: "--joueur Léa
// --code-parents" names --code-parents. With two different commands, the second is named.
const std::string Alone = " ne va avec aucune autre option";
// Expected when a value is glued to the command with "=", as in "--code-parents=1234". The line
// does not repeat the value, and no usage follows it.
const std::string NotHere = "le code parents se lit sur l'entrée standard, jamais sur la ligne de commande";
// Starts every line told, so a row writes only what comes after the program's name.
const std::string P = "vostrel-parents : ";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParentsCommandLine,
    ::testing::Values(
        Case{{}, "", "", ""}, Case{{"--exporter", "bilan.csv"}, "bilan.csv", "", ""},
        Case{{"--verifier"}, "", "", "", true},
        Case{{"--verifier", "--verifier"}, "", "", P + "--verifier ne peut être donné qu'une fois" + Usage},
        Case{{"--verifier", "--exporter", "x"}, "", "", P + "--verifier ne va pas avec --exporter" + Usage},
        Case{{"--verifier=oui"}, "", "", P + "option inconnue « --verifier=oui »" + Usage},
        Case{{"--exporter=/tmp/a b;c.csv"}, "/tmp/a b;c.csv", "", ""},
        Case{{"--exporter", "-bilan.csv"}, "-bilan.csv", "", ""},
        Case{{"--exporter", "é.csv", "--joueur", "Léa"}, "é.csv", "Léa", ""},
        Case{{"--joueur=Léa", "--exporter=x"}, "x", "Léa", ""},
        Case{{"--exporter", "x", "--joueur", "-reverse"}, "x", "-reverse", ""},
        Case{{"--exporter", "x", "--joueur", "--exporter"}, "x", "--exporter", ""},
        Case{{"--exporter", "x", "--joueur", "=1+1; \"Zaza\" 100 %"}, "x", "=1+1; \"Zaza\" 100 %", ""},
        Case{{"--exporter"}, "", "", P + "--exporter attend le nom du fichier" + Usage},
        Case{{"--exporter="}, "", "", P + "le nom du fichier est vide"},
        Case{{"--exporter", "x", "--joueur"}, "", "", P + "--joueur attend le nom du joueur" + Usage},
        Case{{"--exporter", "x", "--joueur="}, "", "", P + "le nom du joueur est vide"},
        Case{{"--exporter", "x", "--joueur", "Léa\tTom"},
             "",
             "",
             P + "le nom du joueur contient un caractère de contrôle"},
        Case{{"--exporter", "x", "--joueur", std::string(41, 'a')},
             "",
             "",
             P + "le nom du joueur a 41 caractères, 40 au plus sont permis"},
        Case{{"--exporter", "x", "--joueur", "L\xE9"}, "", "", P + "le nom du joueur n'est pas un texte UTF-8 valide"},
        Case{{"--exporter", "bilan\xE9.csv"}, "", "", P + "le nom du fichier n'est pas un texte UTF-8 valide"},
        Case{{"--joueur", "Léa"}, "", "", P + "--joueur ne va qu'avec --exporter, --faits ou --regler" + Usage},
        Case{{"--faits", "faits.csv", "--joueur", "Léa"}, "", "Léa", "", false, "faits.csv"},
        Case{{"--joueur=-Léa", "--faits=-f;a.csv"}, "", "-Léa", "", false, "-f;a.csv"},
        Case{{"--faits", "faits.csv"}, "", "", P + "--faits attend --joueur NOM" + Usage},
        Case{{"--faits"}, "", "", P + "--faits attend le nom du fichier" + Usage},
        Case{{"--faits="}, "", "", P + "le nom du fichier est vide"},
        Case{{"--faits", "f\xE9"}, "", "", P + "le nom du fichier n'est pas un texte UTF-8 valide"},
        Case{{"--faits", "x", "--faits", "y", "--joueur", "Léa"},
             "",
             "",
             P + "--faits ne peut être donné qu'une fois" + Usage},
        Case{{"--faits", "x", "--exporter", "y", "--joueur", "Léa"},
             "",
             "",
             P + "--faits ne va pas avec --exporter" + Usage},
        Case{
            {"--verifier", "--faits", "x", "--joueur", "Léa"}, "", "", P + "--verifier ne va pas avec --faits" + Usage},
        Case{{"--exporter", "x", "--exporter", "y"}, "", "", P + "--exporter ne peut être donné qu'une fois" + Usage},
        Case{{"--exporter", "x", "--joueur", "Léa", "--joueur=Tom"},
             "",
             "",
             P + "--joueur ne peut être donné qu'une fois" + Usage},
        Case{{"--exporterx"}, "", "", P + "option inconnue « --exporterx »" + Usage},
        Case{{"-platform", "xcb"}, "", "", P + "option inconnue « -platform »" + Usage},
        Case{{"--exporter", "x", "Léa"}, "", "", P + "argument inattendu « Léa »" + Usage},
        // The parents' code's commands: each alone, and never a code among the arguments.
        Case{{"--code-parents"}, "", "", "", false, "", "", std::nullopt, CodeCommand::Set},
        Case{{"--sans-code-parents"}, "", "", "", false, "", "", std::nullopt, CodeCommand::Remove},
        Case{{"--oublier-code-parents"}, "", "", "", false, "", "", std::nullopt, CodeCommand::Forget},
        Case{{"--code-parents=1234"}, "", "", P + NotHere}, Case{{"--sans-code-parents=1234"}, "", "", P + NotHere},
        Case{{"--code-parents", "1234"}, "", "", P + "argument inattendu « 1234 »" + Usage},
        Case{{"--code-parents", "--code-parents"}, "", "", P + "--code-parents" + Alone + Usage},
        Case{{"--code-parents", "--oublier-code-parents"}, "", "", P + "--oublier-code-parents" + Alone + Usage},
        Case{{"--sans-code-parents", "--exporter", "x"}, "", "", P + "--sans-code-parents" + Alone + Usage},
        Case{{"--joueur", "Léa", "--code-parents"}, "", "", P + "--code-parents" + Alone + Usage},
        Case{{"--code-parentsx"}, "", "", P + "option inconnue « --code-parentsx »" + Usage},
        Case{{"--verifier", "--oublier-code-parents"}, "", "", P + "--oublier-code-parents" + Alone + Usage},
        Case{{"--code-parents", "--verifier"}, "", "", P + "--code-parents" + Alone + Usage},
        Case{{"--ajouter", "Noé", "--sans-code-parents"}, "", "", P + "--sans-code-parents" + Alone + Usage},
        Case{{"--faits", "x", "--joueur", "Léa", "--code-parents"}, "", "", P + "--code-parents" + Alone + Usage},
        Case{{"--oublier-code-parents", "--faits=x"}, "", "", P + "--oublier-code-parents" + Alone + Usage},
        // What is quoted stays on one line and says nothing to the terminal.
        Case{{"--a\nb"}, "", "", P + "option inconnue « --a\\nb »" + Usage},
        Case{{"-\x1b[2J\t\r\x7f"}, "", "", P + "option inconnue « -\\e[2J\\t\\r\\x7f »" + Usage},
        Case{{"x", "y"}, "", "", P + "argument inattendu « x »" + Usage},
        Case{{"a\xC2\x85"
              "b\xE2\x80\xAE"
              "c\xE2\x80\xA8"
              "d\xE9\\"},
             "",
             "",
             P + "argument inattendu « a\\x85b\\u202ec\\u2028d\\xe9\\ »" + Usage}));

}  // namespace

namespace {

using game::Settings;

// A player added; a player's settings, each key read as the game's dialog reads a number, or
// as one of its words; and every mistake said, naming the argument as given.
Case Adds(std::vector<std::string> arguments, std::string name) {
    // By position: no export, no player, no problem, no check, no facts, then the name. The added
    // player goes in a field apart from the player that --joueur names.
    return Case{std::move(arguments), "", "", "", false, "", std::move(name)};
}
Case Sets(std::vector<std::string> arguments, const Settings& settings) {
    // The player is fixed, so the arguments of such a row must name Léa, by Regler or by hand.
    return Case{std::move(arguments), "", "Léa", "", false, "", "", settings};
}
Case Refused(std::vector<std::string> arguments, const std::string& line) {
    // Puts the program's name in front but not the usage behind, since only some refusals end with
    // it; the row adds it where it is due.
    return Case{std::move(arguments), "", "", P + line};
}
// Gives each setting its own --regler after the player: Regler({"son"}) makes "--joueur", "Léa",
// "--regler", "son". Nothing is checked here, so malformed settings reach the reader untouched.
std::vector<std::string> Regler(std::initializer_list<std::string> settings) {
    std::vector<std::string> arguments{"--joueur", "Léa"};
    for (const std::string& setting : settings) arguments.insert(arguments.end(), {"--regler", setting});
    return arguments;
}
// Comes after an unknown key, in place of the usage. The names are matched with their case: "Son"
// is refused though "son" is a key.
const std::string Keys =
    " (operation, nombre_max, constante, horloge, erreurs_max, pour_gagner, son, entrainement, seuil ou verrouille)";

// The limits of a number show in the refusals: leading spaces pass ("  30") but a trailing space
// or a leading tab does not, and 2147483648 is refused, being one more than a 32-bit int holds. An
// argument is quoted with its control characters escaped, so the tab appears as \t. The name
// Players must differ from that of the other list, as both belong to the same test suite.
INSTANTIATE_TEST_SUITE_P(
    Players, ParentsCommandLine,
    ::testing::Values(
        Adds({"--ajouter", "Léa"}, "Léa"), Adds({"--ajouter=-Zoé B."}, "-Zoé B."),
        Sets(Regler({"operation=division", "nombre_max=$C"}), With([](Settings& s) {
                 // "$C" is hexadecimal, so the largest number is 12.
                 s.operation = game::Division;
                 s.maxNumber = 12;
             })),
        Sets({"--regler=constante=7", "--regler", "horloge=  30", "--joueur=Léa", "--regler", "erreurs_max=-3",
              "--regler", "pour_gagner=0x10"},
             With([](Settings& s) {
                 // A single key sets two fields here: "constante=7" turns the constant on and
                 // gives its value.
                 s.constantOn = true;
                 s.constantValue = 7;
                 s.timeLimit = 30;
                 s.maxErrors = -3;
                 // "0x10" is hexadecimal as well: 16 operations to win. The -3 errors above keep
                 // their sign.
                 s.operationsToWin = 16;
             })),
        Sets(Regler({"constante=non", "horloge=non", "son=non", "entrainement=cible", "seuil=aucun", "verrouille=oui",
                     "operation=soustraction"}),
             With([](Settings& s) {
                 // "non" clears the flag alone; the time limit is expected to stay at its default.
                 // "constante=non" needs no line here because the expected flag is the default
                 // one.
                 s.clockOn = false;
                 s.soundOn = false;
                 s.practice = game::Practice::Targeted;
                 s.thresholdMs = game::NoThreshold;
                 s.locked = true;
                 s.operation = game::Subtraction;
             })),
        Sets(Regler({"seuil=12", "entrainement=hasard", "son=oui", "verrouille=non", "operation=multiplication"}),
             With([](Settings& s) {
                 // The threshold is given in seconds and held in milliseconds: 12 becomes 12000.
                 // "hasard", "son=oui" and "verrouille=non" must give the default values, so they
                 // have no line.
                 s.thresholdMs = 12000;
                 s.operation = game::Multiplication;
             })),
        Sets(Regler({"seuil=2", "operation=addition", "nombre_max=0"}), With([](Settings& s) {
                 s.thresholdMs = 2000;
                 s.maxNumber = 0;  // the dialog imposes no range, nor does this
             })),
        Refused({"--ajouter"}, "--ajouter attend le nom du joueur" + Usage),
        Refused({"--ajouter=  "}, "le nom du joueur est vide"),
        Refused({"--ajouter", "L\xE9"}, "le nom du joueur n'est pas un texte UTF-8 valide"),
        Refused({"--ajouter", "Léa", "--ajouter", "Tom"}, "--ajouter ne peut être donné qu'une fois" + Usage),
        Refused({"--ajouter", "Léa", "--joueur", "Tom"}, "--ajouter ne va avec aucune autre option" + Usage),
        Refused({"--exporter", "x", "--ajouter", "Léa"}, "--ajouter ne va avec aucune autre option" + Usage),
        Refused({"--ajouter", "Léa", "--regler", "son=oui"}, "--ajouter ne va avec aucune autre option" + Usage),
        Refused({"--faits", "x", "--ajouter", "Léa"}, "--ajouter ne va avec aucune autre option" + Usage),
        Refused({"--regler", "son=non"}, "--regler attend --joueur NOM, le joueur à régler" + Usage),
        Refused({"--joueur", "Léa", "--regler"}, "--regler attend CLE=VALEUR" + Usage),
        Refused(Regler({"son=oui", "--exporter"}), "--regler attend CLE=VALEUR, pas « --exporter »"),
        Refused({"--exporter", "x", "--joueur", "Léa", "--regler", "son=oui"},
                "--regler ne va qu'avec --joueur" + Usage),
        Refused({"--verifier", "--joueur", "Léa", "--regler", "son=oui"}, "--regler ne va qu'avec --joueur" + Usage),
        Refused({"--faits", "x", "--joueur", "Léa", "--regler", "son=oui"}, "--regler ne va qu'avec --joueur" + Usage),
        Refused(Regler({"son"}), "--regler attend CLE=VALEUR, pas « son »"),
        Refused(Regler({"Son=non"}), "--regler : clé inconnue « Son »" + Keys),
        Refused(Regler({"=non"}), "--regler attend CLE=VALEUR, pas « =non »"),
        Refused(Regler({"son=oui", "seuil=3", "son=non"}), "--regler : la clé « son » est donnée deux fois"),
        Refused(Regler({"operation=Division"}),
                "--regler « operation=Division » : la valeur attendue est addition, soustraction, multiplication ou "
                "division"),
        Refused(Regler({"nombre_max=5 "}), "--regler « nombre_max=5  » : la valeur attendue est un nombre entier"),
        Refused(Regler({"nombre_max="}), "--regler « nombre_max= » : la valeur attendue est un nombre entier"),
        Refused(Regler({"erreurs_max=2147483648"}),
                "--regler « erreurs_max=2147483648 » : la valeur attendue est un nombre entier"),
        Refused(Regler({"pour_gagner=1,5"}), "--regler « pour_gagner=1,5 » : la valeur attendue est un nombre entier"),
        Refused(Regler({"constante=oui"}),
                "--regler « constante=oui » : la valeur attendue est un nombre entier ou non"),
        Refused(Regler({"horloge=\t30"}),
                "--regler « horloge=\\t30 » : la valeur attendue est un nombre de secondes ou non"),
        Refused(Regler({"son=Oui"}), "--regler « son=Oui » : la valeur attendue est oui ou non"),
        Refused(Regler({"verrouille=1"}), "--regler « verrouille=1 » : la valeur attendue est oui ou non"),
        Refused(Regler({"entrainement=ciblé"}),
                "--regler « entrainement=ciblé » : la valeur attendue est hasard ou cible"),
        Refused(Regler({"seuil=4"}), "--regler « seuil=4 » : la valeur attendue est 2, 3, 6, 12 (secondes) ou aucun"),
        Refused(Regler({"seuil=3000"}),
                "--regler « seuil=3000 » : la valeur attendue est 2, 3, 6, 12 (secondes) ou aucun")));

}  // namespace
