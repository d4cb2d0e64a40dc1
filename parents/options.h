#pragma once
// The parents' program's command line: nothing (the window), "--exporter FICHIER
// [--joueur NOM]" (an export, with no window), "--verifier" (the school's setting checked, with
// no window), or one of the parents' code's commands, alone: "--code-parents" (sets or changes
// it), "--sans-code-parents" (removes it), "--oublier-code-parents" (removes a forgotten one).
// Codes are read from standard input, never from the command line. Read before Qt starts.

#include <QString>

#include <optional>
#include <variant>

namespace parents {

// What a command of the parents' code does.
enum class CodeCommand { Set, Remove, Forget };

struct Options {
    // The file to export to; none for the window.
    std::optional<QString> exportTo;
    // The one player to export; none for every player.
    std::optional<QString> player;
    // Check the school's setting and say what to mend.
    bool verify = false;
    // A command of the parents' code, run with no window.
    std::optional<CodeCommand> code;
};

// The options, or the one line (French, without its end of line) that says what is wrong.
std::variant<Options, QString> ReadOptions(int argc, const char* const* argv);

}  // namespace parents
