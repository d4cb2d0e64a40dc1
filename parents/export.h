#pragma once
// The record as a CSV file, for scripts and teachers: one line per answer, oldest first, UTF-8,
// ";"-separated, under the header "date;joueur;operation;a;b;reponse;resultat;duree_ms".
// A field holding ";", a quote or an end of line is quoted as RFC 4180 says, and a text that a
// spreadsheet would run as a formula is written with a leading apostrophe, while a plain number
// such as "-5" stays as typed.

#include "record/report.h"

#include <QString>

#include <optional>

namespace parents {

// The header line, without its end of line.
QString CsvHeader();
// One answer's line, without its end of line; `date` in local time, as 2026-12-16T17:45:03.
QString CsvLine(const record::ExportedAnswer& answer);
// One field as it goes between the separators.
QString CsvField(const QString& text);

// Writes every answer of `player` (or of every player) from the record file `recordFile` into
// `output`, replacing it only once the whole export is written. Returns none, or the one line
// (French, without its end of line) that says what went wrong: unknown player, unwritable
// file, unreadable record.
std::optional<QString> ExportRecord(const QString& recordFile, const QString& output,
                                    const std::optional<QString>& player);

}  // namespace parents
