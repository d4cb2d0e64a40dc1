#include "launcher.h"

#include "log.h"
#include "words.h"

#include "record/names.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace parents {

namespace {

// What the game's own menu entry says of the game, so that a player's entry sits beside it and
// its windows are the game's.
const QString Icon = QStringLiteral("vostrel");
const QString WindowClass = QStringLiteral("vostrel");
const QString Categories = QStringLiteral("Education;Math;Game;KidsGame;");

// Characters that the desktop entry format reserves in a command: an argument holding one is
// quoted.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Characters escaped by a backslash inside a quoted argument.
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

// A string value of the file: backslashes doubled, line ends and tabs written out, and spaces
// at either end written "\s" so that no reader trims them.
QString EscapeValue(const QString& text) {
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else if (c == u' ' && (i == 0 || i == text.size() - 1))
            value += QStringLiteral("\\s");
        else
            value += c;
    }
    return value;
}

// The reverse of EscapeValue; none for an escape the format does not know.
std::optional<QString> UnescapeValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            text += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i].unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'\\':
            text += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// One argument of the command, before the value's own escaping.
QString QuoteArgument(const QString& argument) {
    QString quoted = argument;
    if (std::any_of(argument.begin(), argument.end(), [](QChar c) { return Reserved.contains(c); })) {
        quoted.clear();
        for (const QChar c : argument) {
            if (EscapedInQuotes.contains(c)) quoted += u'\\';
            quoted += c;
        }
        quoted = u'"' + quoted + u'"';
    }
    return quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
}

bool IsFieldCode(const QString& argument) {
    static const QString codes = QStringLiteral("fFuUdDnNickvm");
    return argument.size() == 2 && argument[0] == u'%' && codes.contains(argument[1]);
}

QString EntryName(const QString& name) {
    return words::MenuEntryName(name);
}

}  // namespace

QString ApplicationsFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/applications");
}

QString MenuEntryFile(const QString& folder, const QString& name) {
    // Made of the name's hash alone: any name gives a file name of safe characters, in `folder`.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/" VOSTREL_APP_ID ".joueur-") + QString::fromLatin1(hash) +
           QStringLiteral(".desktop");
}

QString MenuEntryText(const QString& name, const QString& program) {
    const QString exec = QuoteArgument(program) + u' ' + QuoteArgument(QStringLiteral("--joueur=") + name);
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        // The newest version that Debian 12's desktop-file-validate knows; the entry uses nothing newer.
        QStringLiteral("Version=1.4"),
        QStringLiteral("Name=") + EscapeValue(EntryName(name)),
        QStringLiteral("Comment=") + EscapeValue(words::MenuEntryComment(name)),
        QStringLiteral("Exec=") + EscapeValue(exec),
        QStringLiteral("TryExec=") + EscapeValue(program),
        QStringLiteral("Icon=") + Icon,
        QStringLiteral("Terminal=false"),
        QStringLiteral("StartupNotify=true"),
        QStringLiteral("StartupWMClass=") + WindowClass,
        QStringLiteral("Categories=") + Categories,
    };
    return lines.join(u'\n') + u'\n';
}

QStringList ExecArguments(const QString& execValue) {
    const std::optional<QString> command = UnescapeValue(execValue);
    if (!command) return {};
    QStringList arguments;
    qsizetype i = 0;
    const qsizetype size = command->size();
    const auto at = [&](qsizetype n) { return n < size ? command->at(n) : QChar(); };
    while (i < size) {
        if (at(i) == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (at(i) == u'"') {
            for (++i;; ++i) {
                if (i >= size) return {};
                const QChar c = at(i);
                if (c == u'"') break;
                if (c == u'\\') {
                    if (++i >= size || !EscapedInQuotes.contains(at(i))) return {};
                    argument += at(i);
                } else if (c == u'%') {
                    // Inside quotes only a literal per cent is allowed, never a field code.
                    if (at(++i) != u'%') return {};
                    argument += u'%';
                } else {
                    argument += c;
                }
            }
            ++i;
            if (i < size && at(i) != u' ') return {};
        } else {
            const qsizetype start = i;
            while (i < size && at(i) != u' ') ++i;
            const QString word = command->mid(start, i - start);
            if (IsFieldCode(word)) continue;
            for (qsizetype k = 0; k < word.size(); ++k) {
                if (Reserved.contains(word[k])) return {};
                if (word[k] == u'%') {
                    if (k + 1 >= word.size() || word[k + 1] != u'%') return {};
                    ++k;
                }
                argument += word[k];
            }
        }
        arguments << argument;
    }
    return arguments;
}

std::optional<QString> WriteMenuEntry(const QString& folder, const QString& name, const QString& program) {
    if (const std::optional<QString> problem = record::NameProblem(name)) return problem;
    if (!QDir::isAbsolutePath(program)) return words::ProgramNotAbsolute(program);
    if (!QDir().mkpath(folder)) return words::FolderCannotBeMade(folder);
    const QString path = MenuEntryFile(folder, name);
    // The entry is a file of its own, never a link to somewhere else that the write would follow.
    if (QFileInfo(path).isSymLink()) QFile::remove(path);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(MenuEntryText(name, program).toUtf8());
        if (file.commit()) return std::nullopt;
    }
    LogFailure("writing a menu entry", file.errorString());
    return words::MenuEntryCannotBeWritten(path, words::WriteCause(path, file.error()));
}

void RemoveMenuEntry(const QString& folder, const QString& name) {
    QFile::remove(MenuEntryFile(folder, name));
}

bool HasMenuEntry(const QString& folder, const QString& name) {
    return QFileInfo(MenuEntryFile(folder, name)).isFile();
}

}  // namespace parents
