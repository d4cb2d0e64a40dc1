#include "export.h"

#include "log.h"
#include "words.h"

#include "record/config.h"
#include "record/store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>

#include <cstdio>

namespace parents {

namespace {

const QString Separator = QStringLiteral(";");
const QByteArray EndOfLine = QByteArrayLiteral("\r\n");

// What a spreadsheet takes for the start of a formula.
bool StartsAFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
}

// A sign then digits: a spreadsheet reads it as the number it is, and the game may have taken
// it for one, so it stays as typed.
bool IsPlainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    return number.match(text).hasMatch();
}

// Is the output the record itself (or its journal)? An export must never replace it.
bool IsRecordFile(const QString& output, const QString& recordFile) {
    const QString target = QFileInfo(output).canonicalFilePath();
    if (target.isEmpty()) return false;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (target == QFileInfo(recordFile + suffix).canonicalFilePath()) return true;
    return false;
}

QString Unreadable(const QString& recordFile, const record::StoreError& error) {
    if (error.kind == record::StoreError::Kind::Damaged) return words::RecordDamaged(recordFile);
    return words::RecordUnreadable(recordFile, words::Cause(error));
}

// Why the export file could not be written, in French; the file system's own words to the log.
QString NotWritten(const QString& output, const QSaveFile& file) {
    LogFailure("writing the export", file.errorString());
    return words::CannotWrite(output, words::WriteCause(output, file.error()));
}

// Ends the read transaction however the export ends, a failed read included: the connection
// may be the window's, whose later changes must not run inside it.
class ReadTransaction {
public:
    explicit ReadTransaction(QSqlDatabase database) : database(std::move(database)) { this->database.transaction(); }
    ~ReadTransaction() { database.rollback(); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    QSqlDatabase database;
};

// Writes the header, then the lines `each` gives, and puts the file in place: none, or why it
// could not be written.
std::optional<QString> WriteAnswers(QSaveFile& file, const QString& output, bool withHost,
                                    const std::function<void(const std::function<void(const QString&)>&)>& each) {
    if (!file.open(QIODevice::WriteOnly)) return NotWritten(output, file);
    bool written = true;
    const auto writeLine = [&file, &written](const QString& line) {
        const QByteArray bytes = line.toUtf8() + EndOfLine;
        written = file.write(bytes) == bytes.size() && written;
    };
    writeLine(CsvHeader(withHost));
    each(writeLine);
    // A write the system refuses (a full disk, a file-size limit) may show only when the
    // buffer is flushed, which the commit does not tell.
    written = file.flush() && written;
    if (!written) {
        file.cancelWriting();
        LogFailure("writing the export", file.errorString());
        return words::NotWrittenWhole(output);
    }
    if (!file.commit()) return NotWritten(output, file);
    return std::nullopt;
}

// Every answer of the player (or of every player) from the open record into the file; a
// server's record tells each answer's machine in a last column.
std::optional<QString> Export(record::Store& store, QSaveFile& file, const QString& output,
                              const std::optional<QString>& player) {
    record::Figures report(store);
    // One read transaction: the player and the answers come from the same moment of the
    // record, while a game may be writing to it.
    const ReadTransaction transaction(store.Database());
    std::optional<std::int64_t> playerId;
    if (player) {
        const std::optional<record::Player> found = report.FindPlayer(*player);
        if (!found) return words::UnknownPlayer(*player);
        playerId = found->id;
    }
    const bool withHost = store.OnServer();
    std::optional<QString> problem = WriteAnswers(file, output, withHost, [&](const auto& writeLine) {
        report.ForEachAnswer(playerId,
                             [&](const record::ExportedAnswer& answer) { writeLine(CsvLine(answer, withHost)); });
    });
    return problem;
}

// Opens the record with `open` and exports from it; a record that cannot be opened or read is
// told by `unreadable`, and an older export of that name stays as it was.
template <typename Open>
std::optional<QString> Opened(const QString& output, const std::optional<QString>& player, Open open,
                              const std::function<QString(const record::StoreError&)>& unreadable) {
    QSaveFile file(output);
    try {
        decltype(auto) store = open();
        return Export(store, file, output, player);
    } catch (const record::StoreError& error) {
        file.cancelWriting();
        LogFailure("exporting", error);
        return unreadable(error);
    }
}

}  // namespace

QString OperationName(std::int32_t operation) {
    return words::OperationName(operation);
}

QString CsvHeader(bool withHost) {
    return QStringLiteral("date;joueur;operation;a;b;reponse;resultat;duree_ms") +
           (withHost ? QStringLiteral(";poste") : QString());
}

QString CsvLine(const record::ExportedAnswer& answer, bool withHost) {
    const QString date = QDateTime::fromMSecsSinceEpoch(answer.at).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    QStringList fields{date,
                       answer.player,
                       OperationName(answer.operation),
                       QString::number(answer.a),
                       QString::number(answer.b),
                       answer.typed,
                       words::OutcomeName(answer.outcome),
                       QString::number(answer.durationMs)};
    QStringList written;
    if (withHost) fields << answer.host;
    for (const QString& field : fields) written << CsvField(field);
    return written.join(Separator);
}

QString CsvField(const QString& text) {
    QString field = text;
    if (StartsAFormula(field) && !IsPlainNumber(field)) field.prepend(u'\'');
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

std::optional<QString> ExportRecord(const QString& recordFile, const QString& output,
                                    const std::optional<QString>& player) {
    if (IsRecordFile(output, recordFile)) return words::IsTheRecord(output);
    // A missing record is one without players: nothing is made for it.
    if (!QFileInfo::exists(recordFile)) {
        if (player) return words::UnknownPlayer(*player);
        QSaveFile file(output);
        return WriteAnswers(file, output, false, [](const auto&) {});
    }
    // Only a regular file is opened: SQLite would wait for ever on a named pipe, and read a
    // device or a folder as a record of no players.
    if (const QString cause = words::NotAFileCause(recordFile); !cause.isEmpty())
        return words::RecordUnreadable(recordFile, cause);
    return Opened(
        output, player,
        [&] { return record::Store(recordFile, record::BusyTimeoutMs, record::Store::Access::ReadOnly); },
        [&](const record::StoreError& error) { return Unreadable(recordFile, error); });
}

std::optional<QString> ExportFromServer(const record::ServerAddress& server, const QString& output,
                                        const std::optional<QString>& player) {
    return Opened(
        output, player, [&] { return record::Store(server); },
        [&](const record::StoreError& error) { return words::ServerUnreadable(server.Shown(), words::Cause(error)); });
}

std::optional<QString> ExportFrom(record::Store& store, const QString& output, const std::optional<QString>& player) {
    return Opened(
        output, player, [&]() -> record::Store& { return store; },
        [](const record::StoreError& error) { return words::WindowRecordUnreadable(words::Cause(error)); });
}

int RunExport(const Options& options) {
    const QString output = options.exportTo.value_or(QString());
    const std::optional<record::ServerAddress> server = record::TeachersServer();
    const std::optional<QString> problem =
        server ? ExportFromServer(*server, output, options.player)
               : ExportRecord(record::RecordFile(record::DataFolder()), output, options.player);
    if (!problem) return 0;
    std::fputs((words::Program + *problem + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 2;
}

}  // namespace parents
