/*
 * Walks the arguments once, left to right, and returns at the first mistake with its message in
 * place of the options, so a name is kept only after it has decoded as UTF-8 and passed
 * record::NameProblem.
 */
#include "options.h"

#include "record/names.h"
#include "record/quote.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace app {

namespace {

const QString Usage = QStringLiteral(" (usage : vostrel [--joueur NOM])");

QString Problem(const QString& what) {
    return QStringLiteral("vostrel : ") + what;
}

}  // namespace

std::variant<Options, QString> ReadOptions(int argc, const char* const* argv) {
    Options options;
    const QString option = QStringLiteral("--joueur");
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        const char* value = nullptr;
        if (std::strcmp(argument, "--joueur") == 0) {
            if (i + 1 >= argc) return Problem(QStringLiteral("--joueur attend le nom du joueur") + Usage);
            // Taken whatever it looks like: "--joueur -reverse" gives the name "-reverse", and the
            // increment keeps the loop from reading it again as an option.
            value = argv[++i];
        } else if (std::strncmp(argument, "--joueur=", 9) == 0) {
            value = argument + 9;
        } else if (argument[0] == '-') {
            return Problem(QStringLiteral("option inconnue ") + record::Quoted(argument) + Usage);
        } else {
            return Problem(QStringLiteral("argument inattendu ") + record::Quoted(argument) + Usage);
        }
        // A second name is refused even when it equals the first.
        if (options.player) return Problem(option + QStringLiteral(" ne peut être donné qu'une fois") + Usage);
        // Stateless makes a character cut short at the end an error now, not bytes held for
        // another call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = utf8(QByteArrayView(value));
        if (utf8.hasError()) return Problem(QStringLiteral("le nom du joueur n'est pas un texte UTF-8 valide"));
        if (const std::optional<QString> problem = record::NameProblem(name)) return Problem(*problem);
        options.player = name;
    }
    return options;
}

}  // namespace app
