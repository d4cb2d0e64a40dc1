/*
 * Turns argv into an Options, or into the first refusal met. One loop takes the arguments from
 * left to right and checks each value as it comes, so a bad value is told before a bad
 * combination. Once the loop ends, a chain of tests refuses the options that do not go together;
 * these look only at what was gathered, so the order on the command line makes no difference to
 * them. The helpers above ReadOptions split an argument from its value, decode it, and map the
 * commands of the parents' code to their spellings.
 */
#include "options.h"

#include "words.h"

#include "record/names.h"
#include "record/quote.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace parents {

namespace {

// Read in both directions: FindCodeOption goes from an argument to its command, NameOf from a
// command back to the spelling a message needs.
struct CodeOption {
    const char* name;
    CodeCommand command;
};
const CodeOption CodeOptions[] = {{"--code-parents", CodeCommand::Set},
                                  {"--sans-code-parents", CodeCommand::Remove},
                                  {"--oublier-code-parents", CodeCommand::Forget}};

QString NameOf(CodeCommand command) {
    for (const CodeOption& option : CodeOptions)
        if (option.command == command) return QLatin1String(option.name);
    return {};
}

// The text carries no end of line: main's Fail adds it when it prints the refusal.
QString Problem(const QString& what) {
    return words::Program + what;
}

// Is argv[i] the option, as "--option VALUE" or "--option=VALUE"? Then `value` is its value,
// or null when it is missing. The argument after the option is its value whatever it is, so a
// name may begin with a dash.
bool IsOption(const char* option, int argc, const char* const* argv, int& i, const char*& value) {
    // A common prefix is not enough, the character after it decides. "--exporter" has length 10,
    // so in "--exporter=a.csv" argument[10] is '=' and the value starts at index 11.
    const std::size_t length = std::strlen(option);
    const char* argument = argv[i];
    if (std::strncmp(argument, option, length) != 0) return false;
    if (argument[length] == '=') {
        // "--exporter=" gives an empty string here, not null: the caller sees a value that was
        // given and refuses it by its own rule.
        value = argument + length + 1;
        return true;
    }
    if (argument[length] != '\0') return false;
    // `i` is the index of the caller's loop, so the increment also keeps the value from being read
    // as an option in its turn. When the option is the last argument, `i` stays and the value is
    // null.
    value = i + 1 < argc ? argv[++i] : nullptr;
    return true;
}

// Stateless makes a sequence cut short at the end of the value an error at once, instead of being
// held for a next call.
std::optional<QString> FromUtf8(const char* value) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() has an answer only after
    // it.
    const QString text = utf8(QByteArrayView(value));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

// The command of the parents' code that `argument` is ("--code-parents", or with "=" and more).
const CodeOption* FindCodeOption(const char* argument) {
    // The form with '=' is matched too, so that ReadOptions can answer it with
    // CodeNotOnCommandLine rather than as an unknown option.
    for (const CodeOption& option : CodeOptions) {
        const std::size_t length = std::strlen(option.name);
        if (std::strncmp(argument, option.name, length) == 0 && (argument[length] == '\0' || argument[length] == '='))
            return &option;
    }
    return nullptr;
}

}  // namespace

std::variant<Options, QString> ReadOptions(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = nullptr;
        if (IsOption("--exporter", argc, argv, i, value)) {
            if (!value) return Problem(words::ExportNeedsFile);
            // A filled optional means "already given". The empty path is refused below, so what is
            // stored is a usable name.
            if (options.exportTo) return Problem(words::OnlyOnce(QStringLiteral("--exporter")));
            const std::optional<QString> path = FromUtf8(value);
            if (!path) return Problem(words::FileNameNotUtf8);
            if (path->isEmpty()) return Problem(words::FileNameEmpty);
            options.exportTo = *path;
        } else if (IsOption("--faits", argc, argv, i, value)) {
            if (!value) return Problem(words::FactsNeedsFile);
            if (options.factsTo) return Problem(words::OnlyOnce(QStringLiteral("--faits")));
            const std::optional<QString> path = FromUtf8(value);
            if (!path) return Problem(words::FileNameNotUtf8);
            if (path->isEmpty()) return Problem(words::FileNameEmpty);
            options.factsTo = *path;
        } else if (IsOption("--joueur", argc, argv, i, value)) {
            if (!value) return Problem(words::PlayerNeedsName);
            if (options.player) return Problem(words::OnlyOnce(QStringLiteral("--joueur")));
            const std::optional<QString> name = FromUtf8(value);
            if (!name) return Problem(words::PlayerNameNotUtf8);
            if (const std::optional<QString> problem = record::NameProblem(*name)) return Problem(*problem);
            options.player = *name;
        } else if (IsOption("--ajouter", argc, argv, i, value)) {
            if (!value) return Problem(words::AddNeedsName);
            if (options.add) return Problem(words::OnlyOnce(QStringLiteral("--ajouter")));
            const std::optional<QString> name = FromUtf8(value);
            if (!name) return Problem(words::PlayerNameNotUtf8);
            if (const std::optional<QString> problem = record::NameProblem(*name)) return Problem(*problem);
            options.add = *name;
        } else if (IsOption("--regler", argc, argv, i, value)) {
            if (!value) return Problem(words::SettingNeedsValue);
            std::variant<SettingChange, QString> change = ReadSetting(value);
            if (const QString* problem = std::get_if<QString>(&change)) return Problem(*problem);
            // Copied out before the change is moved into the list below.
            const SettingKey key = std::get<SettingChange>(change).key;
            // One key is taken once, whatever the values: "--regler son=oui --regler son=non" is
            // refused, so the last one does not silently win.
            for (const SettingChange& given : options.changes)
                if (given.key == key) return Problem(words::SettingTwice(QString::fromLatin1(KeyName(key))));
            options.changes.push_back(std::move(std::get<SettingChange>(change)));
        } else if (std::strcmp(argument, "--verifier") == 0) {
            if (options.verify) return Problem(words::OnlyOnce(QStringLiteral("--verifier")));
            options.verify = true;
        } else if (const CodeOption* code = FindCodeOption(argument)) {
            // A code given here would stay in the shell's history and in every process list.
            if (std::strchr(argument, '=')) return Problem(words::CodeNotOnCommandLine);
            // A second command of the code is refused even when it repeats the first; the message
            // names the second.
            if (options.code) return Problem(words::Alone(QLatin1String(code->name)));
            options.code = code->command;
        } else if (argument[0] == '-') {
            return Problem(words::UnknownOption(record::Quoted(argument)));
        } else {
            // An empty argument ends here as well, its first character being the terminator and
            // not a dash.
            return Problem(words::UnexpectedArgument(record::Quoted(argument)));
        }
    }
    // From here on the first test that applies gives the message, so their order chooses which one
    // is shown.
    const bool changing = !options.changes.empty();
    if (options.code &&
        (options.exportTo || options.factsTo || options.player || options.verify || options.add || changing))
        return Problem(words::Alone(NameOf(*options.code)));
    if (options.add && (options.exportTo || options.factsTo || options.verify || options.player || changing))
        return Problem(words::AddAlone);
    if (changing && (options.exportTo || options.factsTo || options.verify))
        return Problem(words::SettingsOnlyWithPlayer);
    // Past this test a list of changes comes with a player, which RunPlayerCommand relies on.
    if (changing && !options.player) return Problem(words::SettingsNeedPlayer);
    if (options.verify && options.exportTo) return Problem(words::VerifyNotWithExport);
    if (options.verify && options.factsTo) return Problem(words::VerifyNotWithFacts);
    if (options.factsTo && options.exportTo) return Problem(words::FactsNotWithExport);
    if (options.factsTo && !options.player) return Problem(words::FactsNeedsPlayer);
    // What is left for this test is --joueur alone or beside --verifier: the code's commands and
    // --ajouter have already refused it.
    if (options.player && !options.exportTo && !options.factsTo && !changing)
        return Problem(words::PlayerOnlyWithExport);
    // With no argument neither the loop nor the tests do anything, and the untouched Options
    // stands for the window.
    return options;
}

}  // namespace parents
