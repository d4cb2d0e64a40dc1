#pragma once
// The record as a CSV file, for scripts and teachers: one line per answer, oldest first, UTF-8
// without a byte order mark, ";"-separated, under the header
// "date;joueur;operation;a;b;reponse;resultat;duree_ms", every line (the last one included)
// ended by CR LF as RFC 4180 says.
//
// date: local time, as 2026-12-16T17:45:03; operation: "addition", "soustraction",
// "multiplication" or "division"; a, b: the operands as shown (for a division, the dividend and
// the divisor); reponse: the text typed, as typed; resultat: "juste", "faux" or "pas un
// nombre"; duree_ms: from the problem appearing to the answer.
//
// Every field goes through CsvField: one holding ";", a quote, a CR or an LF is quoted as RFC
// 4180 says (its quotes doubled), and one that a spreadsheet would run as a formula (starting
// with "=", "+", "-", "@", a tab or a CR) is written with a leading apostrophe, except a plain
// number, an optional sign then digits, such as "-5" or "+3", which stays as typed.

#include "parents/options.h"
#include "record/config.h"
#include "record/figures.h"

#include <QString>

#include <optional>

namespace parents {

// An operation's name, as the export and the parents' view write it: "addition",
// "soustraction", "multiplication", "division" (a code the game never records is written as it
// is).
QString OperationName(std::int32_t operation);

// The header line, without its end of line; a school server's record adds a last column
// "poste", the machine each answer was played on.
QString CsvHeader(bool withHost = false);
// One answer's line, without its end of line.
QString CsvLine(const record::ExportedAnswer& answer, bool withHost = false);
// One field as it goes between the separators.
QString CsvField(const QString& text);

// Writes every answer of `player` (or of every player) from the record file `recordFile` into
// `output`, replacing it only once the whole export is written: a failed export leaves an
// older file of that name as it was. The record is only read: a missing record file (or
// folder) is not made, and counts as a record without players. Returns none, or the one line
// (French, without the program's name and without an end of line) that says what went wrong:
// unknown player, unwritable file, damaged or unreadable record, output that is the record.
std::optional<QString> ExportRecord(const QString& recordFile, const QString& output,
                                    const std::optional<QString>& player);

// The same from a school's server (its answers with their machines), or from a record already
// open (the window's).
std::optional<QString> ExportFromServer(const record::ServerAddress& server, const QString& output,
                                        const std::optional<QString>& player);
std::optional<QString> ExportFrom(record::Store& store, const QString& output, const std::optional<QString>& player);

// A player's facts as a CSV file, written as the export is (UTF-8, ";", CR LF, QSaveFile):
// one line per fact the player met, by operation then operands, under the header
// "operation;a;b;etat;premiers_essais;justes_du_premier_coup;temps_median_ms;prochaine_revision".
// etat: "nouveau", "en cours" or "acquis" under the player's threshold; premiers_essais and
// justes_du_premier_coup: its tries (each showing, judged at its first answer that is a number)
// and those right; temps_median_ms: the median time of its tries (empty when none);
// prochaine_revision: the local day of its next review, as 2027-01-09 (empty for a new fact).
QString FactsHeader();
QString FactsLine(std::int32_t operation, const record::FactStats& fact, std::optional<std::int64_t> medianMs);
// Writes the facts of `player` from the record file `recordFile` (only read) or a school's
// server into `output`: none, or the one line that says what went wrong, as ExportRecord.
std::optional<QString> FactsRecord(const QString& recordFile, const QString& output, const QString& player);
std::optional<QString> FactsFromServer(const record::ServerAddress& server, const QString& output,
                                       const QString& player);
// The facts that the command line asks (options.factsTo and options.player set), as RunExport.
int RunFacts(const Options& options);

// The export that the command line asks (options.exportTo set) from the user's record file, or
// from the school's server when the setting (vostrel.conf) names one:
// returns the exit status, 0, or 2 after one line "vostrel-parents : ..." on standard error.
// Needs a QCoreApplication (Qt's SQL drivers are plugins), and neither a window nor a display.
int RunExport(const Options& options);

}  // namespace parents
