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

#include <algorithm>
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
std::optional<QString> WriteLines(QSaveFile& file, const QString& output, const QString& header,
                                  const std::function<void(const std::function<void(const QString&)>&)>& each) {
    if (!file.open(QIODevice::WriteOnly)) return NotWritten(output, file);
    bool written = true;
    const auto writeLine = [&file, &written](const QString& line) {
        const QByteArray bytes = line.toUtf8() + EndOfLine;
        written = file.write(bytes) == bytes.size() && written;
    };
    writeLine(header);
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
    std::optional<QString> problem = WriteLines(file, output, CsvHeader(withHost), [&](const auto& writeLine) {
        report.ForEachAnswer(playerId,
                             [&](const record::ExportedAnswer& answer) { writeLine(CsvLine(answer, withHost)); });
    });
    return problem;
}

// The median of the times (the mean of the two middle ones for an even count).
std::int64_t Median(std::vector<std::int64_t> times) {
    const std::size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(middle), times.end());
    const std::int64_t upper = times[middle];
    if (times.size() % 2 == 1) return upper;
    const std::int64_t lower = *std::max_element(times.begin(), times.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

// Every fact the player met, operation by operation, from the open record into the file, their
// state under the player's threshold.
std::optional<QString> ExportFacts(record::Store& store, QSaveFile& file, const QString& output,
                                   const std::optional<QString>& player) {
    record::Figures report(store);
    const ReadTransaction transaction(store.Database());
    const std::optional<record::Player> found = player ? report.FindPlayer(*player) : std::nullopt;
    if (!found) return words::UnknownPlayer(player.value_or(QString()));
    const auto times = report.TryTimes(found->id);
    std::vector<std::pair<std::int32_t, record::FactStats>> facts;
    for (std::int32_t operation = game::Addition; operation <= game::Division; ++operation)
        for (const record::FactStats& fact :
             report.OverviewOf(found->id, operation, {}, {}, found->settings.thresholdMs).facts)
            facts.emplace_back(operation, fact);
    return WriteLines(file, output, FactsHeader(), [&](const auto& writeLine) {
        for (const auto& [operation, fact] : facts) {
            const auto tried = times.find({operation, fact.a, fact.b});
            const std::optional<std::int64_t> median =
                tried == times.end() || tried->second.empty() ? std::nullopt : std::optional(Median(tried->second));
            writeLine(FactsLine(operation, fact, median));
        }
    });
}

using Work =
    std::function<std::optional<QString>(record::Store&, QSaveFile&, const QString&, const std::optional<QString>&)>;

// Opens the record with `open` and writes from it with `work`; a record that cannot be opened
// or read is told by `unreadable`, and an older file of that name stays as it was.
template <typename Open>
std::optional<QString> Opened(const QString& output, const std::optional<QString>& player, Open open,
                              const std::function<QString(const record::StoreError&)>& unreadable,
                              const Work& work = Export) {
    QSaveFile file(output);
    try {
        decltype(auto) store = open();
        return work(store, file, output, player);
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
        return WriteLines(file, output, CsvHeader(), [](const auto&) {});
    }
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

QString FactsHeader() {
    return QStringLiteral(
        "operation;a;b;etat;premiers_essais;justes_du_premier_coup;temps_median_ms;"
        "prochaine_revision");
}

QString FactsLine(std::int32_t operation, const record::FactStats& fact, std::optional<std::int64_t> medianMs) {
    const QStringList fields{OperationName(operation),
                             QString::number(fact.a),
                             QString::number(fact.b),
                             words::StateName(fact.state),
                             QString::number(fact.firstTries),
                             QString::number(fact.rightFirstTime),
                             medianMs ? QString::number(*medianMs) : QString(),
                             fact.state == game::FactState::New || !fact.nextReview.isValid()
                                 ? QString()
                                 : fact.nextReview.toString(QStringLiteral("yyyy-MM-dd"))};
    QStringList written;
    for (const QString& field : fields) written << CsvField(field);
    return written.join(Separator);
}

std::optional<QString> FactsRecord(const QString& recordFile, const QString& output, const QString& player) {
    if (IsRecordFile(output, recordFile)) return words::IsTheRecord(output);
    if (!QFileInfo::exists(recordFile)) return words::UnknownPlayer(player);
    return Opened(
        output, player,
        [&] { return record::Store(recordFile, record::BusyTimeoutMs, record::Store::Access::ReadOnly); },
        [&](const record::StoreError& error) { return Unreadable(recordFile, error); }, ExportFacts);
}

std::optional<QString> FactsFromServer(const record::ServerAddress& server, const QString& output,
                                       const QString& player) {
    return Opened(
        output, player, [&] { return record::Store(server); },
        [&](const record::StoreError& error) { return words::ServerUnreadable(server.Shown(), words::Cause(error)); },
        ExportFacts);
}

int RunFacts(const Options& options) {
    const QString output = options.factsTo.value_or(QString());
    const QString player = options.player.value_or(QString());
    const std::optional<record::ServerAddress> server = record::TeachersServer();
    const std::optional<QString> problem = server
                                               ? FactsFromServer(*server, output, player)
                                               : FactsRecord(record::RecordFile(record::DataFolder()), output, player);
    if (!problem) return 0;
    std::fputs((words::Program + *problem + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 2;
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
