#pragma once
// The class page, "Tous les joueurs": one line per player (a class's pupils, on a school's
// server) with the week's problems, the share right at the first try and the facts missed most,
// in the order a French reader expects of names. A line opened asks the window for that player's
// own report (pupilOpened).

#include "record/figures.h"

#include <QWidget>

#include <vector>

class QTableWidget;

namespace parents {

class ClassPage : public QWidget {
    Q_OBJECT

public:
    explicit ClassPage(QWidget* parent = nullptr);

    void Show(std::vector<record::PupilLine> lines);
    void Clear();

signals:
    void pupilOpened(const QString& name);

private:
    QTableWidget* pupils = nullptr;
};

}  // namespace parents
