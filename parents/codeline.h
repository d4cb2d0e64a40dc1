#pragma once
// The parents' code on the command line. Every command that changes the record asks the code
// first, when one is set, on standard input: never from an argument, which the shell's history
// and any process list would show. On a terminal the question is written on standard error and
// what is typed is not echoed; from a pipe nothing is written, one line is read.

#include "parents/options.h"

#include <QString>

#include <functional>
#include <optional>

namespace record {
class ParentsCode;
}

namespace parents {

// One line of input after showing `prompt`, without its end of line; none at the end of input.
using LineReader = std::function<std::optional<QString>(const QString& prompt)>;

// Standard input, as above: at most 1,024 bytes of a line are kept (no code is so long).
LineReader StandardInput();

// For a command that changes the record: when a code is set, reads one line and checks it.
// None when the command may go on; else the line to tell (after "vostrel-parents : ") and exit
// 2 with: a wrong code (and the tries left), the wait after too many, no line at all.
// Throws record::StoreError.
std::optional<QString> CheckCodeOnInput(record::ParentsCode& code, const LineReader& read);

// Runs a command of the parents' code on this account's record, reading from `read`: 0 once
// done, or 2 with one line told on standard error and nothing changed.
// - Set: the code if one is set, then the new code twice;
// - Remove: the code if one is set;
// - Forget: "oui", which removes a forgotten code with no code at all: what guards it then is
//   the account itself, whose files anyone at its keyboard may change anyway.
// On a class machine (a school's server named in the setting) there is no code: 2.
int RunCodeCommand(CodeCommand command, const LineReader& read);

}  // namespace parents
