// The parents' program's command line: nothing (the window), an export of one player or of
// all, or one clear line saying what is wrong.

#include "parents/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    std::vector<std::string> arguments;
    std::string exportTo;      // the file read, or empty
    std::string player;        // the player read, or empty
    std::string problem;       // the line told, or empty
    bool verify = false;       // the setting is to be checked
    std::string factsTo = {};  // the file of the facts, or empty
};

void PrintTo(const Case& c, std::ostream* out) {
    for (const std::string& a : c.arguments) *out << '[' << a << "] ";
}

class ParentsCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(ParentsCommandLine, IsReadOrToldWrong) {
    const Case& c = GetParam();
    std::vector<const char*> argv{"vostrel-parents"};
    for (const std::string& a : c.arguments) argv.push_back(a.c_str());
    const auto read = parents::ReadOptions(static_cast<int>(argv.size()), argv.data());
    if (c.problem.empty()) {
        ASSERT_TRUE(std::holds_alternative<parents::Options>(read)) << std::get<QString>(read).toStdString();
        const parents::Options& options = std::get<parents::Options>(read);
        EXPECT_EQ(options.exportTo.value_or(QString()).toStdString(), c.exportTo);
        EXPECT_EQ(options.exportTo.has_value(), !c.exportTo.empty());
        EXPECT_EQ(options.player.value_or(QString()).toStdString(), c.player);
        EXPECT_EQ(options.player.has_value(), !c.player.empty());
        EXPECT_EQ(options.verify, c.verify);
        EXPECT_EQ(options.factsTo.value_or(QString()).toStdString(), c.factsTo);
        EXPECT_EQ(options.factsTo.has_value(), !c.factsTo.empty());
    } else {
        ASSERT_TRUE(std::holds_alternative<QString>(read));
        EXPECT_EQ(std::get<QString>(read).toStdString(), c.problem);
    }
}

const std::string Usage =
    " (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --faits FICHIER --joueur NOM | --verifier])";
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
        Case{{"--joueur", "Léa"}, "", "", P + "--joueur ne va qu'avec --exporter ou --faits" + Usage},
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
