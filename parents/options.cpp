#include "options.h"

#include "record/report.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace parents {

namespace {

const QString Usage = QStringLiteral(
    " (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --code-parents | --sans-code-parents |"
    " --oublier-code-parents])");

struct CodeOption {
    const char* name;
    CodeCommand command;
};
const CodeOption CodeOptions[] = {{"--code-parents", CodeCommand::Set},
                                  {"--sans-code-parents", CodeCommand::Remove},
                                  {"--oublier-code-parents", CodeCommand::Forget}};

const char* NameOf(CodeCommand command) {
    for (const CodeOption& option : CodeOptions)
        if (option.command == command) return option.name;
    return "";
}

QString Problem(const QString& what) {
    return QStringLiteral("vostrel-parents : ") + what;
}

// Is argv[i] the option, as "--option VALUE" or "--option=VALUE"? Then `value` is its value,
// or null when it is missing. The argument after the option is its value whatever it is, so a
// name may begin with a dash.
bool IsOption(const char* option, int argc, const char* const* argv, int& i, const char*& value) {
    const std::size_t length = std::strlen(option);
    const char* argument = argv[i];
    if (std::strncmp(argument, option, length) != 0) return false;
    if (argument[length] == '=') {
        value = argument + length + 1;
        return true;
    }
    if (argument[length] != '\0') return false;
    value = i + 1 < argc ? argv[++i] : nullptr;
    return true;
}

std::optional<QString> FromUtf8(const char* value) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(value));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

// The command of the parents' code that `argument` is ("--code-parents", or with "=" and more).
const CodeOption* FindCodeOption(const char* argument) {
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
            if (!value) return Problem(QStringLiteral("--exporter attend le nom du fichier") + Usage);
            if (options.exportTo) return Problem(QStringLiteral("--exporter ne peut être donné qu'une fois") + Usage);
            const std::optional<QString> path = FromUtf8(value);
            if (!path) return Problem(QStringLiteral("le nom du fichier n'est pas un texte UTF-8 valide"));
            if (path->isEmpty()) return Problem(QStringLiteral("le nom du fichier est vide"));
            options.exportTo = *path;
        } else if (IsOption("--joueur", argc, argv, i, value)) {
            if (!value) return Problem(QStringLiteral("--joueur attend le nom du joueur") + Usage);
            if (options.player) return Problem(QStringLiteral("--joueur ne peut être donné qu'une fois") + Usage);
            const std::optional<QString> name = FromUtf8(value);
            if (!name) return Problem(QStringLiteral("le nom du joueur n'est pas un texte UTF-8 valide"));
            if (const std::optional<QString> problem = record::NameProblem(*name)) return Problem(*problem);
            options.player = *name;
        } else if (const CodeOption* code = FindCodeOption(argument)) {
            // A code given here would stay in the shell's history and in every process list.
            if (std::strchr(argument, '='))
                return Problem(
                    QStringLiteral("le code parents se lit sur l'entrée standard, jamais sur la ligne de "
                                   "commande"));
            if (options.code)
                return Problem(QStringLiteral("%1 ne va avec aucune autre option").arg(QLatin1String(code->name)) +
                               Usage);
            options.code = code->command;
        } else if (argument[0] == '-') {
            return Problem(QStringLiteral("option inconnue « %1 »").arg(QString::fromUtf8(argument)) + Usage);
        } else {
            return Problem(QStringLiteral("argument inattendu « %1 »").arg(QString::fromUtf8(argument)) + Usage);
        }
    }
    if (options.code && (options.exportTo || options.player))
        return Problem(QStringLiteral("%1 ne va avec aucune autre option").arg(QLatin1String(NameOf(*options.code))) +
                       Usage);
    if (options.player && !options.exportTo)
        return Problem(QStringLiteral("--joueur ne va qu'avec --exporter") + Usage);
    return options;
}

}  // namespace parents
