#include "helpfile.h"

#include "log.h"
#include "platform/core/files.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace platform {

Q_LOGGING_CATEGORY(LogHelp, "vostrel.help", QtWarningMsg)

namespace {

// Bounds on what one help file may declare, so a damaged file cannot make the viewer build
// huge lists. Our own help is far below every one of them.
constexpr qsizetype MaxTopics = 500;
constexpr qsizetype MaxTopicNameLength = 64;
constexpr qsizetype MaxTitleLength = 200;
constexpr qsizetype MaxKeywordLength = 100;
constexpr qsizetype MaxKeywordsPerTopic = 200;

const QString Signature = QStringLiteral("VOSTREL-AIDE 1");

bool IsTopicName(const QString& name) {
    if (name.isEmpty() || name.size() > MaxTopicNameLength) {
        return false;
    }
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               c == QLatin1Char('-');
    });
}

struct TopicDraft {
    HelpTopic topic;
    QStringList bodyLines;
    qsizetype line = 0;
    bool hasTitle = false;
};

HelpBook Unreadable(const QString& detail) {
    HelpBook book;
    book.status = HelpFileStatus::Unreadable;
    book.detail = detail;
    return book;
}

QString AtLine(qsizetype line, const QString& what) {
    return QStringLiteral("ligne %1, %2").arg(line).arg(what);
}

// Closes a topic: its body without blank lines at either end.
QString JoinedBody(QStringList lines) {
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) {
        lines.removeFirst();
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

HelpBook ParseHelpText(const QByteArray& bytes) {
    if (bytes.size() > MaxHelpFileBytes) {
        return Unreadable(QStringLiteral("le fichier est trop grand"));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return Unreadable(QStringLiteral("le texte n'est pas en UTF-8"));
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (lines.first().trimmed() != Signature) {
        return Unreadable(QStringLiteral("la première ligne n'est pas « %1 »").arg(Signature));
    }

    QList<TopicDraft> drafts;
    QHash<QString, qsizetype> names;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const qsizetype lineNumber = n + 1;
        if (line.startsWith(QStringLiteral("@@"))) {
            if (!drafts.isEmpty()) {
                drafts.last().bodyLines.append(line.mid(1));
            }
            continue;
        }
        if (!line.startsWith(QLatin1Char('@'))) {
            if (!drafts.isEmpty()) {
                drafts.last().bodyLines.append(line);
            }
            continue;
        }

        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString directive = space < 0 ? line : line.left(space);
        const QString argument = space < 0 ? QString() : line.mid(space + 1).trimmed();
        if (directive == QStringLiteral("@sujet")) {
            if (!IsTopicName(argument)) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("nom de sujet incorrect")));
            }
            if (names.contains(argument)) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("le sujet « %1 » existe déjà").arg(argument)));
            }
            if (drafts.size() >= MaxTopics) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("trop de sujets")));
            }
            names.insert(argument, drafts.size());
            TopicDraft draft;
            draft.topic.id = argument;
            draft.line = lineNumber;
            drafts.append(std::move(draft));
            continue;
        }
        if (directive != QStringLiteral("@titre") && directive != QStringLiteral("@index")) {
            return Unreadable(AtLine(lineNumber, QStringLiteral("directive inconnue « %1 »").arg(directive.left(40))));
        }
        if (drafts.isEmpty()) {
            return Unreadable(AtLine(lineNumber, QStringLiteral("%1 avant le premier sujet").arg(directive)));
        }
        TopicDraft& draft = drafts.last();
        if (directive == QStringLiteral("@titre")) {
            if (draft.hasTitle) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("titre en double")));
            }
            if (argument.isEmpty() || argument.size() > MaxTitleLength) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("titre incorrect")));
            }
            draft.topic.title = argument;
            draft.hasTitle = true;
            continue;
        }
        const QStringList keywords = argument.split(QLatin1Char(';'));
        for (const QString& raw : keywords) {
            const QString keyword = raw.trimmed();
            if (keyword.isEmpty()) {
                continue;
            }
            if (keyword.size() > MaxKeywordLength || draft.topic.keywords.size() >= MaxKeywordsPerTopic) {
                return Unreadable(AtLine(lineNumber, QStringLiteral("mot-clé incorrect")));
            }
            draft.topic.keywords.append(keyword);
        }
    }

    if (drafts.isEmpty()) {
        return Unreadable(QStringLiteral("il ne contient aucun sujet"));
    }
    HelpBook book;
    book.topics.reserve(drafts.size());
    for (TopicDraft& draft : drafts) {
        if (!draft.hasTitle) {
            return Unreadable(
                AtLine(draft.line, QStringLiteral("le sujet « %1 » n'a pas de titre").arg(draft.topic.id)));
        }
        draft.topic.body = JoinedBody(std::move(draft.bodyLines));
        book.topics.append(std::move(draft.topic));
    }
    return book;
}

HelpBook ReadHelpFile(const QString& name) {
    const FileBytes file = ReadFileBytes(name, MaxHelpFileBytes);
    HelpBook book;
    if (file.status != FileStatus::Read && file.status != FileStatus::TooLarge) {
        book.status = HelpFileStatus::CannotOpen;
    } else {
        // A file that is too long is refused by the parser, which sees one byte too many.
        book = ParseHelpText(file.bytes);
    }
    if (book.status != HelpFileStatus::Read) qCInfo(LogHelp) << HelpProblemMessage(name, book);
    return book;
}

QString HelpProblemMessage(const QString& name, const HelpBook& book) {
    switch (book.status) {
    case HelpFileStatus::Read:
        return {};
    case HelpFileStatus::CannotOpen:
        return QStringLiteral("Impossible d'ouvrir le fichier d'aide %1.").arg(name);
    case HelpFileStatus::Unreadable:
        return QStringLiteral("Le fichier d'aide %1 est illisible : %2.").arg(name, book.detail);
    }
    return {};
}

}  // namespace platform
