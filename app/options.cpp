/*
 * Walks the arguments once, from left to right, and stops at the first mistake, so the caller gets
 * either filled options or one French message. A name's bytes are decoded as UTF-8 before
 * NameProblem looks at the text for blankness, length and control characters, in that order. No
 * step needs a Qt application object.
 */
#include "options.h"

#include "record/store.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace app {

namespace {

const QString Usage = QStringLiteral(" (usage : vostrel [--joueur NOM])");

QString Problem(const QString& what) {
    return QStringLiteral("vostrel : ") + what;
}

// What is wrong with a name, if anything: a name is any text of 1 to 40 characters, with no
// control character (a parent types it; it also goes into menu entries).
std::optional<QString> NameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) return Problem(QStringLiteral("le nom du joueur est vide"));
    // Counted in code points, not in QChars: an emoji stored as a surrogate pair counts once.
    const QList<uint> characters = name.toUcs4();
    if (characters.size() > record::MaxNameLength)
        return Problem(QStringLiteral("le nom du joueur a %1 caractères, %2 au plus sont permis")
                           .arg(characters.size())
                           .arg(record::MaxNameLength));
    for (const uint c : characters)
        if (QChar::category(c) == QChar::Other_Control)
            return Problem(QStringLiteral("le nom du joueur contient un caractère de contrôle"));
    return std::nullopt;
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
            // Taken as the name whatever it looks like, so "--joueur -x" names a player "-x".
            value = argv[++i];
        } else if (std::strncmp(argument, "--joueur=", 9) == 0) {
            // Skips the 9 characters of "--joueur="; with nothing after them the name is empty and
            // NameProblem refuses it.
            value = argument + 9;
        } else if (argument[0] == '-') {
            return Problem(QStringLiteral("option inconnue « %1 »").arg(QString::fromUtf8(argument)) + Usage);
        } else {
            return Problem(QStringLiteral("argument inattendu « %1 »").arg(QString::fromUtf8(argument)) + Usage);
        }
        if (options.player) return Problem(option + QStringLiteral(" ne peut être donné qu'une fois") + Usage);
        // Stateless makes a sequence cut short at the end an error now, rather than input kept for
        // a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = utf8(QByteArrayView(value));
        if (utf8.hasError()) return Problem(QStringLiteral("le nom du joueur n'est pas un texte UTF-8 valide"));
        if (const std::optional<QString> problem = NameProblem(name)) return *problem;
        options.player = name;
    }
    return options;
}

}  // namespace app
