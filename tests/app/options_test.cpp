// The game's command line: nothing, a player, or one clear line saying what is wrong.

#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table: what follows the program's name on the command line, and what must come of
// it. An empty `problem` means the line must be accepted; when `problem` is set, `player` is not
// looked at.
struct Case {
    std::vector<std::string> arguments;
    std::string player;   // the player read, or empty
    std::string problem;  // the line told, or empty
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of Case. The
// brackets keep an empty or blank argument visible in a failure: `--joueur` and "" print as
// [--joueur] [].
void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& a : c.arguments) *out << '[' << a << "] ";
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, IsReadOrToldWrong) {
    const Case& c = GetParam();
    // The pointers borrow the strings of the parameter, which outlives the call.
    std::vector<const char*> argv{"vostrel"};
    for (const std::string& a : c.arguments) argv.push_back(a.c_str());
    const auto read = app::ReadOptions(static_cast<int>(argv.size()), argv.data());
    if (c.problem.empty()) {
        // The streamed text is evaluated only when the assertion fails, so std::get<QString> is
        // not reached when Options is held.
        ASSERT_TRUE(std::holds_alternative<app::Options>(read)) << std::get<QString>(read).toStdString();
        const auto& player = std::get<app::Options>(read).player;
        EXPECT_EQ(player.value_or(QString()).toStdString(), c.player);
        // value_or turns an absent player into an empty one, so only this line tells no player
        // from a player named "".
        EXPECT_EQ(player.has_value(), !c.player.empty());
    } else {
        ASSERT_TRUE(std::holds_alternative<QString>(read));
        EXPECT_EQ(std::get<QString>(read).toStdString(), c.problem);
    }
}

// Ends the messages about the shape of the command line; those about the name itself go without
// it.
const std::string Usage = " (usage : vostrel [--joueur NOM])";
// 14 + 14 letters, a space, 7 letters, a space and 3 more make 40 characters but 78 bytes of
// UTF-8, so a limit counted in bytes would refuse it.
const std::string Forty = "éèêëàâäôöûüçœæÉÈÊËÀÂÄÔÖÛÜÇŒÆ ąęłńśźż ĀĒŌ";

// An argument after `--joueur` is taken as the name even when it starts with a dash. Literals are
// split before an "a" because a hex escape would otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{{}, "", ""}, Case{{"--joueur", "Léa"}, "Léa", ""}, Case{{"--joueur=Léa"}, "Léa", ""},
        Case{{"--joueur", "-reverse"}, "-reverse", ""}, Case{{"--joueur", "--joueur"}, "--joueur", ""},
        Case{{"--joueur", "O'Brien \"100 %\" a\\b"}, "O'Brien \"100 %\" a\\b", ""},
        Case{{"--joueur", Forty}, Forty, ""},
        Case{{"--joueur",
              "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊"
              "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊"},
             "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊"
             "🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊🦊",
             ""},
        Case{{"--joueur", Forty + "x"}, "", "vostrel : le nom du joueur a 41 caractères, 40 au plus sont permis"},
        Case{{"--joueur"}, "", "vostrel : --joueur attend le nom du joueur" + Usage},
        Case{{"--joueur", ""}, "", "vostrel : le nom du joueur est vide"},
        Case{{"--joueur="}, "", "vostrel : le nom du joueur est vide"},
        Case{{"--joueur", "   "}, "", "vostrel : le nom du joueur est vide"},
        Case{{"--joueur", "Léa\nTom"}, "", "vostrel : le nom du joueur contient un caractère de contrôle"},
        Case{{"--joueur", "L\xE9"}, "", "vostrel : le nom du joueur n'est pas un texte UTF-8 valide"},
        Case{{"--joueur", "\xED\xA0\x80"}, "", "vostrel : le nom du joueur n'est pas un texte UTF-8 valide"},
        Case{{"--joueur", "\xE2\x80\x8B"}, "", "vostrel : le nom du joueur ne contient aucun caractère visible"},
        Case{{"--joueur",
              "L\xE2\x80\xAE"
              "a"},
             "",
             "vostrel : le nom du joueur contient un caractère qui change le sens de l'écriture"},
        Case{{"--joueur", "Léa", "--joueur", "Tom"}, "", "vostrel : --joueur ne peut être donné qu'une fois" + Usage},
        Case{{"--player", "Léa"}, "", "vostrel : option inconnue « --player »" + Usage},
        Case{{"-platform", "xcb"}, "", "vostrel : option inconnue « -platform »" + Usage},
        Case{{"Léa"}, "", "vostrel : argument inattendu « Léa »" + Usage},
        // What is quoted stays on one line and says nothing to the terminal.
        Case{{"--x\ny"}, "", "vostrel : option inconnue « --x\\ny »" + Usage},
        Case{{"\x1b]0;titre\x07\xE2\x80\xAE"
              "a\xff"},
             "",
             "vostrel : argument inattendu « \\e]0;titre\\x07\\u202ea\\xff »" + Usage}));

}  // namespace
