#pragma once
// The parents' program's command line: nothing (the window), "--exporter FICHIER
// [--joueur NOM]" (an export, with no window), "--faits FICHIER --joueur NOM" (the player's
// facts, with no window), "--verifier" (the school's setting checked, with no window),
// "--ajouter NOM" (a player added), "--joueur NOM --regler CLE=VALEUR [--regler CLE=VALEUR
// ...]" (a player's settings changed, all or none), or one of the parents' code's commands,
// alone: "--code-parents" (sets or changes it), "--sans-code-parents" (removes it),
// "--oublier-code-parents" (removes a forgotten one). Codes are read from standard input, never
// from the command line. Read before Qt starts.

#include "parents/playersettings.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace parents {

// What a command of the parents' code does.
enum class CodeCommand { Set, Remove, Forget };

struct Options {
    // The file to export to; none for the window.
    std::optional<QString> exportTo;
    // The file to write the player's facts to.
    std::optional<QString> factsTo;
    // The one player to export (none for every player), whose facts to write, or whose
    // settings change.
    std::optional<QString> player;
    // Check the school's setting and say what to mend.
    bool verify = false;
    // A new player of this name, with the game's settings at start-up.
    std::optional<QString> add;
    // The changes to the settings of `player`, in the order given; each key once.
    std::vector<SettingChange> changes;
    // A command of the parents' code, run with no window.
    std::optional<CodeCommand> code;
};

// The options, or the one line (French, without its end of line) that says what is wrong.
std::variant<Options, QString> ReadOptions(int argc, const char* const* argv);

}  // namespace parents
