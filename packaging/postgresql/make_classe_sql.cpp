// Writes the school's script, made from the record's own schema: make_classe_sql FILE

#include "record/script.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make_classe_sql FILE\n", stderr);
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(record::ServerScript().toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "make_classe_sql: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
