#pragma once
// An argument of a command line as an error message may quote it: on one line, and with nothing
// a terminal would act on. Both programs' command lines, and the school's setting's verifier,
// quote through it.

#include <QString>

namespace record {

// `bytes` in « » quotes: valid UTF-8 as it is, except a control character (C0, DEL, C1), a
// line or paragraph separator and a bidirectional control, each written as \n, \t, \r, \e
// or \xNN, or \uNNNN; a byte that is not UTF-8 as \xNN. A backslash stays as it is.
QString Quoted(const char* bytes);

}  // namespace record
