#pragma once
// The rule of a player's name, the same in the game (vostrel --joueur), Espace parents and the
// export, and what makes two names one: names that a person reads as the same are one player.

#include "record/error.h"

#include <QString>

#include <optional>

namespace record {

// The longest name of a player, in characters (Unicode code points).
inline constexpr int MaxNameLength = 40;

// What may be called a player, or the one line (French) that says why not. Blanks at either end
// do not count (they are not kept); what is left is 1 to 40 characters of valid text, with a
// character that shows, no control character and no character that turns the direction of the
// text (which would make a name look like another).
std::optional<QString> NameProblem(const QString& name);

// The name as a new player, or a renamed one, keeps it: without the blanks at its ends.
QString KeptName(const QString& name);

// What two names that read the same have in common, for "is this name taken": the kept name in
// Unicode compatibility form (NFKC: full-width letters as ordinary ones), case folded, without
// the characters that do not show (zero-width spaces and joiners, soft hyphens, variation
// selectors), its blanks made single spaces.
QString NameKey(const QString& name);

// A name another player already has, or one that reads the same.
class NameTaken : public StoreError {
public:
    explicit NameTaken(const QString& name);
};

}  // namespace record
