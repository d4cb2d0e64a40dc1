#pragma once
// A family's parents' code: 4 to 8 digits that Espace parents asks before it shows anything of
// the record, and that its command lines which change the record read from standard input. It
// keeps a child out of Espace parents; it is no password for the record's data, which anyone
// who can read the account's files reads without it.
//
// The record's SQLite file keeps only a salted slow hash of it: PBKDF2-HMAC-SHA256 (OpenSSL's
// libcrypto) over a salt of 16 random bytes, with the count of iterations beside it, compared
// in constant time. Five wrong tries in a row make every try wait 30 seconds, whatever the try;
// the count and the end of the wait are in the file too, so quitting and starting the program
// again neither forgets the tries nor shortens the wait. A right code starts the count again.
//
// A school's server keeps no parents' code: the teacher's seat reads the class's record with the
// teacher's own role, whose password already guards it, and the machines' role has nothing to
// read of a family's code. On a server no code is set, and none can be.
//
// Used from the thread of its store, as the store is.

#include "game/events.h"

#include <QString>

#include <functional>
#include <optional>

namespace record {

class Store;

// The length of a parents' code, in digits.
inline constexpr int MinCodeLength = 4;
inline constexpr int MaxCodeLength = 8;
// Wrong tries in a row before every try waits, and for how long.
inline constexpr int TriesBeforeWait = 5;
inline constexpr game::Milliseconds CodeWaitMs = 30'000;
// PBKDF2's iterations for a new code (OWASP's figure for PBKDF2-HMAC-SHA256: about a tenth of a
// second on a desktop's core), and the fewest ever taken; the file keeps each code's own count.
inline constexpr int CodeIterations = 600'000;
inline constexpr int MinCodeIterations = 100'000;

// Why `code` cannot be a parents' code, in French (lower case first, no full stop), or none.
std::optional<QString> CodeProblem(const QString& code);

// What a try of the code gave.
struct CodeTry {
    enum class Result {
        Right,    // the code (or no code is set)
        Wrong,    // not the code: `triesLeft` more before the wait
        Waiting,  // too many wrong tries: no try is looked at for `waitSeconds` more
    };
    Result result = Result::Right;
    int triesLeft = 0;
    int waitSeconds = 0;

    bool operator==(const CodeTry&) const = default;
};

class ParentsCode {
public:
    // Milliseconds since the epoch, as the record counts them.
    using Clock = std::function<game::Milliseconds()>;

    // The code of `store`'s record; `clock` tells the time of the tries (the system's when empty).
    explicit ParentsCode(Store& store, Clock clock = {});

    // Whether a code guards Espace parents: never on a school's server.
    bool IsSet();
    // Sets the code, or changes it, with no wrong try counted: why it was refused (CodeProblem),
    // or none once it is kept. `iterations` below MinCodeIterations are taken as that.
    // StoreError on a server.
    std::optional<QString> Set(const QString& code, int iterations = CodeIterations);
    // Forgets the code: nothing guards Espace parents any more. StoreError on a server.
    void Clear();
    // Tries `code`: Right when it is the code or no code is set, else Wrong (counted) or Waiting
    // (not looked at, and not counted). The fifth wrong try in a row already gives Waiting.
    CodeTry Check(const QString& code);

private:
    Store& store;
    Clock clock;
};

}  // namespace record
