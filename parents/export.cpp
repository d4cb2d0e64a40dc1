#include "export.h"
namespace parents {
QString CsvHeader() { return {}; }
QString CsvLine(const record::ExportedAnswer&) { return {}; }
QString CsvField(const QString& t) { return t; }
std::optional<QString> ExportRecord(const QString&, const QString&, const std::optional<QString>&) { return std::nullopt; }
}
