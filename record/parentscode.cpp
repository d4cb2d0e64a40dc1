/*
 * Keeps one derived key in row 1 of parents_code and judges tries against it. Set and Check both
 * go through Derive, so a key matches only with the salt and count stored beside it. Check looks
 * at a running wait first, then compares, and only a wrong code reaches the transaction that
 * counts it. No copy of the row is held between calls.
 */
#include "parentscode.h"

#include "statement.h"
#include "store.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace record {

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// The schema refuses more; a file edited to ask more would hold every try for minutes.
constexpr int MaxCodeIterations = 10'000'000;

// The fields follow the order of the columns in Read, whose braces fill them by position: a change
// of order must be made in both.
struct Kept {
    QByteArray salt;
    int iterations = 0;
    QByteArray key;
    int wrongTries = 0;
    game::Milliseconds waitsUntil = 0;
};

QByteArray Salt() {
    // Four 32-bit words make the 16 bytes. SaltBytes must stay a multiple of 4, or the division
    // would drop the rest and the copy below would read past the array.
    std::array<quint32, SaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), SaltBytes);
}

// PBKDF2-HMAC-SHA256 of the code's digits; empty when libcrypto fails, or when the kept
// salt or count is not one a code of ours was ever set with.
QByteArray Derive(const QString& code, const QByteArray& salt, int iterations) {
    if (salt.size() != SaltBytes || iterations < MinCodeIterations || iterations > MaxCodeIterations) return {};
    const QByteArray digits = code.toUtf8();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(digits.constData(), int(digits.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), KeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

bool SameKey(const QByteArray& a, const QByteArray& b) {
    // The sizes come first because Derive fails with an empty key: two empty keys must not match,
    // and CRYPTO_memcmp reads KeyBytes from each side.
    return a.size() == KeyBytes && b.size() == KeyBytes && CRYPTO_memcmp(a.constData(), b.constData(), KeyBytes) == 0;
}

std::optional<Kept> Read(Store& store) {
    Statement select(store.Database(),
                     "SELECT salt, iterations, derived_key, wrong_tries, waits_until FROM parents_code WHERE id = 1",
                     "reading the parents' code");
    QSqlQuery& row = select.Run();
    if (!row.next()) return std::nullopt;
    return Kept{row.value(0).toByteArray(), row.value(1).toInt(), row.value(2).toByteArray(), row.value(3).toInt(),
                row.value(4).toLongLong()};
}

void NoCodeOnServer(const Store& store) {
    if (store.OnServer())
        throw StoreError(StoreError::Kind::Other, QStringLiteral("a school's server keeps no parents' code"));
}

// Rounds up, so that a wait still running is not told as 0 seconds: 1 ms gives 1, 29001 ms gives
// 30.
int SecondsFrom(game::Milliseconds ms) {
    return int((ms + 999) / 1000);
}

}  // namespace

std::optional<QString> CodeProblem(const QString& code) {
    // ASCII digits only, so size() below counts digits one for one. An empty code passes here and
    // is refused for its length.
    if (!std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QStringLiteral("le code parents ne peut avoir que des chiffres");
    if (code.size() < MinCodeLength || code.size() > MaxCodeLength)
        return QStringLiteral("le code parents a de %1 à %2 chiffres").arg(MinCodeLength).arg(MaxCodeLength);
    return std::nullopt;
}

ParentsCode::ParentsCode(Store& store, Clock clock) : store(store), clock(std::move(clock)) {
    if (!this->clock) this->clock = [] { return game::Milliseconds(QDateTime::currentMSecsSinceEpoch()); };
}

bool ParentsCode::IsSet() {
    return !store.OnServer() && Read(store).has_value();
}

std::optional<QString> ParentsCode::Set(const QString& code, int iterations) {
    NoCodeOnServer(store);
    if (std::optional<QString> problem = CodeProblem(code)) return problem;
    // Derive gives an empty key for a count outside these bounds, which would make Set throw.
    iterations = std::clamp(iterations, MinCodeIterations, MaxCodeIterations);
    const QByteArray salt = Salt();
    const QByteArray key = Derive(code, salt, iterations);
    if (key.isEmpty()) throw StoreError(StoreError::Kind::Other, QStringLiteral("PBKDF2 failed"));
    // Replaces the whole row, so changing the code also ends a wait that is running.
    Statement set(store.Database(),
                  "INSERT OR REPLACE INTO parents_code (id, salt, iterations, derived_key, wrong_tries, waits_until)"
                  " VALUES (1, ?, ?, ?, 0, 0)",
                  "keeping the parents' code");
    set << salt << iterations << key;
    set.Run();
    return std::nullopt;
}

void ParentsCode::Clear() {
    NoCodeOnServer(store);
    Statement clear(store.Database(), "DELETE FROM parents_code", "forgetting the parents' code");
    clear.Run();
}

CodeTry ParentsCode::Check(const QString& code) {
    if (store.OnServer()) return {};
    const std::optional<Kept> kept = Read(store);
    if (!kept) return {};
    const game::Milliseconds now = clock();
    if (now < kept->waitsUntil) {
        // A clock put back must not make the wait longer than a wait is.
        game::Milliseconds left = kept->waitsUntil - now;
        // A wait is set to end CodeWaitMs after its try, so more than that left means the clock
        // went back. With an hour left, the row is rewritten to end in 30 seconds, and later tries
        // count down from there.
        if (left > CodeWaitMs) {
            left = CodeWaitMs;
            Statement shorten(store.Database(), "UPDATE parents_code SET waits_until = ? WHERE id = 1",
                              "keeping the wait of the parents' code");
            shorten << qint64(now + CodeWaitMs);
            shorten.Run();
        }
        return {CodeTry::Result::Waiting, 0, SecondsFrom(left)};
    }
    if (SameKey(Derive(code, kept->salt, kept->iterations), kept->key)) {
        if (kept->wrongTries != 0 || kept->waitsUntil != 0) {
            Statement reset(store.Database(), "UPDATE parents_code SET wrong_tries = 0, waits_until = 0 WHERE id = 1",
                            "counting the tries of the parents' code");
            reset.Run();
        }
        return {};
    }
    // One statement counts the try, so two programs trying at once each count theirs; the row
    // read back is the count after both.
    CodeTry result{CodeTry::Result::Wrong, 0, 0};
    store.InTransaction("counting the tries of the parents' code", [&] {
        Statement count(store.Database(),
                        "UPDATE parents_code SET"
                        " waits_until = CASE WHEN wrong_tries + 1 >= ? THEN ? ELSE waits_until END,"
                        " wrong_tries = CASE WHEN wrong_tries + 1 >= ? THEN 0 ELSE wrong_tries + 1 END"
                        " WHERE id = 1",
                        "counting the tries of the parents' code");
        // Both CASEs see the row's old values. With wrong_tries at 4, 4 + 1 reaches 5: the wait is
        // set and the count returns to 0. With 2, the count becomes 3 and the wait stays as it
        // was.
        count << TriesBeforeWait << qint64(now + CodeWaitMs) << TriesBeforeWait;
        count.Run();
        // The wait is tested before the count, since the try that starts it leaves the count at 0,
        // which would read as five tries left. A count of 3 leaves 2.
        const std::optional<Kept> after = Read(store);
        if (!after)
            result = {};  // forgotten meanwhile: nothing guards any more
        else if (now < after->waitsUntil)
            result = {CodeTry::Result::Waiting, 0, SecondsFrom(after->waitsUntil - now)};
        else
            result.triesLeft = TriesBeforeWait - after->wrongTries;
    });
    return result;
}

}  // namespace record
