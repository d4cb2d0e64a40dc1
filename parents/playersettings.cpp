/*
 * Reads a "key=value" setting into a SettingChange, whose function writes the value into a
 * game::Settings later on. The two steps are apart because the command line is read before the
 * record is open and the player's settings are known. ReadSetting finds the key, ValueOf hands the
 * value to the reader for its kind, and a reader that returns nothing leads to a message built
 * from Expected. Applied then runs the functions over a copy of the settings, and SettingsProblem
 * judges the whole, which no single key could show.
 */
#include "playersettings.h"

#include "words.h"

#include "game/number.h"
#include "record/quote.h"

#include <cstring>
#include <string>

namespace parents {

namespace {

using Apply = std::function<void(game::Settings&)>;

// One line of the table below, searched by name in FindKey and by key in KeyName. A new SettingKey
// needs its line there and its case in both ValueOf and Expected.
struct Key {
    const char* name;
    SettingKey key;
};

// The keys as the command line writes them: plain ASCII, so that a script types them anywhere.
constexpr Key Keys[] = {
    {"operation", SettingKey::Operation}, {"nombre_max", SettingKey::MaxNumber},  {"constante", SettingKey::Constant},
    {"horloge", SettingKey::Clock},       {"erreurs_max", SettingKey::MaxErrors}, {"pour_gagner", SettingKey::ToWin},
    {"son", SettingKey::Sound},           {"entrainement", SettingKey::Practice}, {"seuil", SettingKey::Threshold},
    {"verrouille", SettingKey::Locked},
};

// The choices of a seuil, in seconds.
constexpr std::int32_t ThresholdSeconds[] = {2, 3, 6, 12};

// The comparison is exact, case included: "Son" is not a key.
const Key* FindKey(const std::string& name) {
    for (const Key& key : Keys)
        if (name == key.name) return &key;
    return nullptr;
}

// "oui" or "non" as a switch.
std::optional<Apply> Switch(const std::string& value, bool game::Settings::*field) {
    if (value != "oui" && value != "non") return std::nullopt;
    const bool on = value == "oui";
    // The pointer to member and the bool are captured by value, since the function is run long
    // after `value` is gone.
    return [field, on](game::Settings& s) { s.*field = on; };
}

// A number, as the game's dialog reads it.
std::optional<Apply> Number(const std::string& value, std::int32_t game::Settings::*field) {
    const std::optional<std::int32_t> number = game::TryParseInteger(value);
    if (!number) return std::nullopt;
    return [field, n = *number](game::Settings& s) { s.*field = n; };
}

// A number that also switches its setting on, or "non", which switches it off and keeps the
// number, as the game's dialog does with its box unticked.
std::optional<Apply> NumberOrOff(const std::string& value, bool game::Settings::*on,
                                 std::int32_t game::Settings::*field) {
    if (value == "non") return [on](game::Settings& s) { s.*on = false; };
    const std::optional<std::int32_t> number = game::TryParseInteger(value);
    if (!number) return std::nullopt;
    // "horloge=60" sets clockOn and makes timeLimit 60; "horloge=non" took the branch above and
    // leaves timeLimit as stored.
    return [on, field, n = *number](game::Settings& s) {
        s.*on = true;
        s.*field = n;
    };
}

// The accepted words are those of OperationName itself, so there is no second list of them to keep
// in step.
std::optional<Apply> OperationOf(const std::string& value) {
    for (const std::int32_t operation : {game::Addition, game::Subtraction, game::Multiplication, game::Division})
        if (QString::fromStdString(value) == words::OperationName(operation))
            return [operation](game::Settings& s) { s.operation = operation; };
    return std::nullopt;
}

std::optional<Apply> PracticeOf(const std::string& value) {
    if (value != "hasard" && value != "cible") return std::nullopt;
    // Past the test above the value is one of the two words, so whatever is not "hasard" is
    // "cible".
    const game::Practice practice = value == "hasard" ? game::Practice::Random : game::Practice::Targeted;
    return [practice](game::Settings& s) { s.practice = practice; };
}

std::optional<Apply> ThresholdOf(const std::string& value) {
    if (value == "aucun") return [](game::Settings& s) { s.thresholdMs = game::NoThreshold; };
    const std::optional<std::int32_t> seconds = game::TryParseInteger(value);
    // An optional without a value equals none of the choices, so unreadable text is refused along
    // with a number not offered: "6" gives 6000 ms, "5" gives nothing.
    for (const std::int32_t choice : ThresholdSeconds)
        if (seconds == choice) return [choice](game::Settings& s) { s.thresholdMs = choice * 1000; };
    return std::nullopt;
}

std::optional<Apply> ValueOf(SettingKey key, const std::string& value) {
    using S = game::Settings;
    // There is no default, so that a compiler warning about unhandled enumerators can point at a
    // key added without its reader.
    switch (key) {
    case SettingKey::Operation:
        return OperationOf(value);
    case SettingKey::MaxNumber:
        return Number(value, &S::maxNumber);
    case SettingKey::Constant:
        return NumberOrOff(value, &S::constantOn, &S::constantValue);
    case SettingKey::Clock:
        return NumberOrOff(value, &S::clockOn, &S::timeLimit);
    case SettingKey::MaxErrors:
        return Number(value, &S::maxErrors);
    case SettingKey::ToWin:
        return Number(value, &S::operationsToWin);
    case SettingKey::Sound:
        return Switch(value, &S::soundOn);
    case SettingKey::Practice:
        return PracticeOf(value);
    case SettingKey::Threshold:
        return ThresholdOf(value);
    case SettingKey::Locked:
        return Switch(value, &S::locked);
    }
    return std::nullopt;
}

// What a key's value may be, as the message says it.
QString Expected(SettingKey key) {
    // Must agree with the readers chosen in ValueOf. Constant and Clock share NumberOrOff there
    // but differ here, because the clock's number is in seconds.
    switch (key) {
    case SettingKey::Operation:
        return words::ExpectedOperation;
    case SettingKey::MaxNumber:
    case SettingKey::MaxErrors:
    case SettingKey::ToWin:
        return words::ExpectedNumber;
    case SettingKey::Constant:
        return words::ExpectedNumberOrNo;
    case SettingKey::Clock:
        return words::ExpectedSecondsOrNo;
    case SettingKey::Sound:
    case SettingKey::Locked:
        return words::ExpectedYesOrNo;
    case SettingKey::Practice:
        return words::ExpectedPractice;
    case SettingKey::Threshold:
        return words::ExpectedThreshold;
    }
    return {};
}

}  // namespace

// The pointer is into the constant table, so it stays valid for the whole run and the caller frees
// nothing.
const char* KeyName(SettingKey key) {
    for (const Key& known : Keys)
        if (known.key == key) return known.name;
    return "";
}

std::optional<QString> SettingsProblem(const game::Settings& settings) {
    // Only division has rules that tie settings together; the other operations pass whatever the
    // rest holds.
    if (settings.operation != game::Division) return std::nullopt;
    if (settings.maxNumber < 2) return words::DivisionNeedsLargest;
    // The constant counts only while it is switched on: a stored 0 with constantOn false does not
    // prevent division.
    if (settings.constantOn && settings.constantValue < 1) return words::DivisionNeedsDivisor;
    return std::nullopt;
}

std::variant<SettingChange, QString> ReadSetting(const char* argument) {
    const char* equals = std::strchr(argument, '=');
    // The first '=' is the one that splits. "son" has none and "=5" has no key before it, so both
    // are refused here.
    if (!equals || equals == argument) return words::SettingNotAssignment(record::Quoted(argument));
    // Copies the characters before the '='. "son=oui" gives "son", and "oui" goes to ValueOf; a
    // further '=' stays in the value, so "son=oui=non" is refused there.
    const std::string name(argument, equals);
    const Key* key = FindKey(name);
    if (!key) return words::UnknownSettingKey(record::Quoted(name.c_str()));
    std::optional<Apply> apply = ValueOf(key->key, std::string(equals + 1));
    // The message quotes the whole argument, key included, beside what that key would take.
    if (!apply) return words::BadSettingValue(record::Quoted(argument), Expected(key->key));
    return SettingChange{key->key, std::move(*apply)};
}

// `settings` is taken by value, so the caller's own stay untouched and nothing is kept until the
// result is saved.
game::Settings Applied(game::Settings settings, const std::vector<SettingChange>& changes) {
    for (const SettingChange& change : changes) change.apply(settings);
    return settings;
}

}  // namespace parents
