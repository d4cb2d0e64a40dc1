// Writes the school's scripts, made from the record's own schema: a new class's database, and
// the upgrade of one made by an earlier version: make_classe_sql FILE UPGRADE_FILE

#include "record/script.h"

#include <QSaveFile>

#include <cstdio>

namespace {

bool Write(const char* name, const QString& text) {
    QSaveFile file(QString::fromLocal8Bit(name));
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit()) return true;
    std::fprintf(stderr, "make_classe_sql: cannot write %s\n", name);
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: make_classe_sql FILE UPGRADE_FILE\n", stderr);
        return 2;
    }
    return Write(argv[1], record::ServerScript()) && Write(argv[2], record::ServerUpgradeScript()) ? 0 : 1;
}
