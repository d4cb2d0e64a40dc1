#include "launcher.h"
#include <QDir>
namespace parents {
QString ApplicationsFolder() { return QDir::homePath() + "/.local/share/applications"; }
QString MenuEntryFile(const QString& f, const QString& n) { return f + "/x-" + QString::number(qHash(n)) + ".desktop"; }
QString MenuEntryText(const QString&, const QString&) { return {}; }
QStringList ExecArguments(const QString&) { return {}; }
std::optional<QString> WriteMenuEntry(const QString&, const QString&, const QString&) { return std::nullopt; }
void RemoveMenuEntry(const QString&, const QString&) {}
bool HasMenuEntry(const QString&, const QString&) { return false; }
}
