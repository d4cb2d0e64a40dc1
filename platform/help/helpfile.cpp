#include "helpfile.h"

#include "log.h"
#include "platform/core/files.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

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

// Why a help text cannot be read, in French, for the viewer's message; nothing when it can.
using Problem = std::optional<QString>;

QString AtLine(qsizetype line, const QString& what) {
    return QStringLiteral("ligne %1, %2").arg(line).arg(what);
}

// ---- Decoding: the bytes into lines ----

// The text's lines, without a byte order mark or the CR of a CR LF, after checking that the
// bytes are a help text of this game at all.
Problem DecodeLines(const QByteArray& bytes, QStringList& lines) {
    if (bytes.size() > MaxHelpFileBytes) {
        return QStringLiteral("le fichier est trop grand");
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return QStringLiteral("le texte n'est pas en UTF-8");
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    if (lines.first().trimmed() != Signature) {
        return QStringLiteral("la première ligne n'est pas « %1 »").arg(Signature);
    }
    return std::nullopt;
}

// ---- Directives: the lines into topics ----

struct TopicDraft {
    HelpTopic topic;
    QStringList bodyLines;
    qsizetype line = 0;
    bool hasTitle = false;
};

struct Drafts {
    QList<TopicDraft> topics;
    QHash<QString, qsizetype> names;
};

Problem StartTopic(Drafts& drafts, const QString& name, qsizetype lineNumber) {
    if (!IsTopicName(name)) {
        return AtLine(lineNumber, QStringLiteral("nom de sujet incorrect"));
    }
    if (drafts.names.contains(name)) {
        return AtLine(lineNumber, QStringLiteral("le sujet « %1 » existe déjà").arg(name));
    }
    if (drafts.topics.size() >= MaxTopics) {
        return AtLine(lineNumber, QStringLiteral("trop de sujets"));
    }
    drafts.names.insert(name, drafts.topics.size());
    TopicDraft draft;
    draft.topic.id = name;
    draft.line = lineNumber;
    drafts.topics.append(std::move(draft));
    return std::nullopt;
}

Problem SetTitle(TopicDraft& draft, const QString& title, qsizetype lineNumber) {
    if (draft.hasTitle) {
        return AtLine(lineNumber, QStringLiteral("titre en double"));
    }
    if (title.isEmpty() || title.size() > MaxTitleLength) {
        return AtLine(lineNumber, QStringLiteral("titre incorrect"));
    }
    draft.topic.title = title;
    draft.hasTitle = true;
    return std::nullopt;
}

Problem AddKeywords(TopicDraft& draft, const QString& list, qsizetype lineNumber) {
    const QStringList keywords = list.split(QLatin1Char(';'));
    for (const QString& raw : keywords) {
        const QString keyword = raw.trimmed();
        if (keyword.isEmpty()) {
            continue;
        }
        if (keyword.size() > MaxKeywordLength || draft.topic.keywords.size() >= MaxKeywordsPerTopic) {
            return AtLine(lineNumber, QStringLiteral("mot-clé incorrect"));
        }
        draft.topic.keywords.append(keyword);
    }
    return std::nullopt;
}

// A line that begins with "@" (and not "@@"): a topic, its title or its keywords.
Problem ReadDirective(Drafts& drafts, const QString& line, qsizetype lineNumber) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString directive = space < 0 ? line : line.left(space);
    const QString argument = space < 0 ? QString() : line.mid(space + 1).trimmed();
    if (directive == QStringLiteral("@sujet")) {
        return StartTopic(drafts, argument, lineNumber);
    }
    if (directive != QStringLiteral("@titre") && directive != QStringLiteral("@index")) {
        return AtLine(lineNumber, QStringLiteral("directive inconnue « %1 »").arg(directive.left(40)));
    }
    if (drafts.topics.isEmpty()) {
        return AtLine(lineNumber, QStringLiteral("%1 avant le premier sujet").arg(directive));
    }
    TopicDraft& draft = drafts.topics.last();
    if (directive == QStringLiteral("@titre")) {
        return SetTitle(draft, argument, lineNumber);
    }
    return AddKeywords(draft, argument, lineNumber);
}

// One line after the signature: a directive, or a line of the current topic's body (text
// before the first topic is ignored).
Problem ReadLine(Drafts& drafts, const QString& line, qsizetype lineNumber) {
    const bool escaped = line.startsWith(QStringLiteral("@@"));
    if (!escaped && line.startsWith(QLatin1Char('@'))) {
        return ReadDirective(drafts, line, lineNumber);
    }
    if (!drafts.topics.isEmpty()) {
        drafts.topics.last().bodyLines.append(escaped ? line.mid(1) : line);
    }
    return std::nullopt;
}

// ---- Assembling: the topics into the book ----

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

HelpBook Unreadable(const QString& detail) {
    HelpBook book;
    book.status = HelpFileStatus::Unreadable;
    book.detail = detail;
    return book;
}

// The book of every topic, each checked whole.
HelpBook Assemble(QList<TopicDraft> drafts) {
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

}  // namespace

HelpBook ParseHelpText(const QByteArray& bytes) {
    QStringList lines;
    if (const Problem problem = DecodeLines(bytes, lines)) {
        return Unreadable(*problem);
    }
    Drafts drafts;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (const Problem problem = ReadLine(drafts, lines[n], n + 1)) {
            return Unreadable(*problem);
        }
    }
    return Assemble(std::move(drafts.topics));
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
