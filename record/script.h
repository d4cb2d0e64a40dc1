#pragma once
// The school's script: what an administrator runs once on a new, empty database to make it a
// class's record, as
//
//     psql -v poste=ROLE -v enseignant=ROLE -d DATABASE -f classe.sql
//
// with two roles made beforehand: `poste`, which the class's machines connect as, and
// `enseignant`, the teacher's. It makes the schema from the very migrations the game's own
// files are made with, and gives each role its rights, and nobody else any:
//
// - the machines may read the class's players and their settings, add a player, keep a
//   player's settings (those a game changes only: not the practice nor the lock), add games and
//   answers, and end a game that has not ended (its end's two columns, once); they may read no
//   answer, change or delete no game or answer, empty no table, make nothing;
// - the teacher reads everything, adds, renames and removes players, keeps their settings, and
//   erases a player's games (their answers go with them);
// - nobody else may connect to the database: another class is another database, with roles of
//   its own.

#include <QString>

namespace record {

// The whole script's text.
QString ServerScript();

// The upgrade of a class's database made by an earlier version of the script, run the same way
// (classe-mise-a-jour.sql): the migrations the database has not had, in order, in one
// transaction, then every right given again from nothing. Run on a database already up to date,
// it changes no row and gives the same rights.
QString ServerUpgradeScript();

}  // namespace record
