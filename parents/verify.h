#pragma once
// The school's setting checked as a class machine's game would use it: which file names the
// server, whether libpq reads it, whether it asks for an encrypted connection, whether the
// password file is there, whether the server answers and takes the role, whether its record is
// of this program's schema, and what the role may do there. Said in French, line by line, for
// "vostrel-parents --verifier" and for the window where it shows a server's error.

#include "record/config.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace parents {

struct Diagnosis {
    // Each line starts with "ok : " (what works), "à corriger : " (what to mend) or
    // "à savoir : " (what works, and what it means).
    QStringList lines;
    // No line to mend.
    bool allWell = false;
};

// Reads the setting in `files` (most important first, as the game reads them), connects as its
// role within `wait` (the server's addresses all included) and says what it found. Never quotes
// a password; names the server's host, database and role.
Diagnosis DiagnoseServer(const QStringList& files = record::ConfigFiles(),
                         std::chrono::milliseconds wait = std::chrono::seconds(10));

// "vostrel-parents --verifier": the diagnosis on standard output; 0 when all is well, 2 otherwise.
int RunVerifier();

}  // namespace parents
