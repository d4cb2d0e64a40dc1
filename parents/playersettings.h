#pragma once
// A player's settings as Espace parents keeps them, in its window and on its command line: what
// it refuses beyond what the game's settings dialog refuses, and the command line's form of one
// setting, "CLE=VALEUR" (--regler).

#include "game/events.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace parents {

// What Espace parents refuses to keep, which the game's dialog takes (it imposes no range): a
// division whose largest number is below 2 (no divisor but 0) or whose constant, in force, is
// below 1 (the constant is the divisor). None, or the clause (French) that says why.
std::optional<QString> SettingsProblem(const game::Settings& settings);

// The keys of --regler, in the order the manual page gives them.
enum class SettingKey {
    Operation,  // operation: addition, soustraction, multiplication, division
    MaxNumber,  // nombre_max: a number
    Constant,   // constante: a number (in force), or non
    Clock,      // horloge: seconds (the clock on), or non
    MaxErrors,  // erreurs_max: a number
    ToWin,      // pour_gagner: a number
    Sound,      // son: oui, non
    Practice,   // entrainement: hasard, cible
    Threshold,  // seuil: 2, 3, 6, 12 (seconds), aucun
    Locked,     // verrouille: oui, non
};

// The key as the command line writes it: "nombre_max".
const char* KeyName(SettingKey key);

// One setting given on the command line, and what it does to a player's settings.
struct SettingChange {
    SettingKey key = SettingKey::Operation;
    std::function<void(game::Settings&)> apply;
};

// "CLE=VALEUR" as --regler reads it: the key exactly as written above, and the value as the
// game's settings dialog reads a number (game::ParseInteger: leading blanks, a sign, "$" or
// "0x" hexadecimal, within 32 bits) or one of the key's words. Or the one line (French) that
// says what is wrong, quoting the argument as given (record::Quoted).
std::variant<SettingChange, QString> ReadSetting(const char* argument);

// `settings` with every change applied, in order.
game::Settings Applied(game::Settings settings, const std::vector<SettingChange>& changes);

}  // namespace parents
