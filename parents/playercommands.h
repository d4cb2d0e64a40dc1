#pragma once
// The command line's changes to the list of players, as the window makes them, with no window
// and no display: "--ajouter NOM" adds a player with the game's settings at start-up, and
// "--joueur NOM --regler CLE=VALEUR ..." changes a player's settings, all or none. The record
// is the one the window shows: the school's server when the account's own setting names it (the
// teacher's), else the user's record file. A damaged file is told and left as it is.

#include "parents/options.h"
#include "record/config.h"
#include "record/store.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace parents {

// Asked once the command is read and the record open, when the change is known to be possible
// and just before it is made: none to go on, or the line (French) that refuses it. This is
// where the parents' code, when one is set, is asked. May throw record::StoreError.
using ChangeCheck = std::function<std::optional<QString>(record::Store& store)>;

// Adds the player `name` to the record file `recordFile` (made when missing). None once done,
// or the line (French, without the program's name) that says why nothing was changed: the name
// taken, the check refusing, a record damaged or that cannot be written.
std::optional<QString> AddPlayerTo(const QString& recordFile, const QString& name, const ChangeCheck& mayChange,
                                   game::Milliseconds now);
// Applies `changes` to the settings of `player` in the record file `recordFile`, and keeps them
// in one write when Espace parents takes them (SettingsProblem). None once done, or the line
// that says why nothing was changed: an unknown player (a missing record has none, and is not
// made), settings refused, the check refusing, a record damaged or that cannot be written.
std::optional<QString> SetSettingsIn(const QString& recordFile, const QString& player,
                                     const std::vector<SettingChange>& changes, const ChangeCheck& mayChange);

// The same on a school's server, as the teacher's role sees it.
std::optional<QString> AddPlayerOn(const record::ServerAddress& server, const QString& name,
                                   const ChangeCheck& mayChange, game::Milliseconds now);
std::optional<QString> SetSettingsOn(const record::ServerAddress& server, const QString& player,
                                     const std::vector<SettingChange>& changes, const ChangeCheck& mayChange);

// The command that `options` asks (options.add, or options.changes for options.player), on the
// record the window shows: the exit status, 0, or 2 after one line "vostrel-parents : ..." on
// standard error. Needs a QCoreApplication (Qt's SQL drivers are plugins).
int RunPlayerCommand(const Options& options, const ChangeCheck& mayChange);

}  // namespace parents
