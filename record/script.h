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
// - the machines reach no table: only functions of the schema (the script's, running with its
//   runner's rights), which read the class's list and each pupil's settings, start a game for a
//   pupil of the list, and take the answers and the end of a game still open from the machine
//   that started it (which proves it with the game's secret), with times, durations and texts
//   a game can give; they change no pupil's settings and no list, read no answer, lock no row,
//   make nothing; their connections are counted (-v connexions, 40 unless said), and no
//   statement or idle transaction of theirs lasts more than 30 seconds by default;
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
