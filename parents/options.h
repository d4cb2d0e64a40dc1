#pragma once
// The parents' program's command line: nothing (the window), "--exporter FICHIER
// [--joueur NOM]" (an export, with no window), "--faits FICHIER --joueur NOM" (the player's
// facts, with no window), or "--verifier" (the school's setting checked, with no window). Read
// before Qt starts.

#include <QString>

#include <optional>
#include <variant>

namespace parents {

struct Options {
    // The file to export to; none for the window.
    std::optional<QString> exportTo;
    // The file to write the player's facts to.
    std::optional<QString> factsTo;
    // The one player to export (none for every player), or whose facts to write.
    std::optional<QString> player;
    // Check the school's setting and say what to mend.
    bool verify = false;
};

// The options, or the one line (French, without its end of line) that says what is wrong.
std::variant<Options, QString> ReadOptions(int argc, const char* const* argv);

}  // namespace parents
