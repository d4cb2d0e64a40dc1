#pragma once
// The game's command line: nothing, or "--joueur NOM" for a player's game. Read before anything
// else starts, Qt included.

#include <QString>

#include <optional>
#include <variant>

namespace app {

struct Options {
    // The player of a player's game; none for the game as it always was.
    std::optional<QString> player;
};

// The options, or the one line (French, without its end of line) that says what is wrong.
// argv[0] is the program's name.
std::variant<Options, QString> ReadOptions(int argc, const char* const* argv);

}  // namespace app
