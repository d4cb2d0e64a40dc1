#pragma once
// A player's report: the totals of one operation, its facts' table, the facts to go over again
// and the last 30 days. The window reads the figures and gives them (Show); the page asks for
// another operation, an export or an erase through its signals.

#include "record/figures.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace parents {

class DaysChart;
class FactGrid;

class ReportPage : public QWidget {
    Q_OBJECT

public:
    // The facts "À revoir" lists at most, and the days of the chart, today included.
    static constexpr std::size_t ReviewLength = 8;
    static constexpr int ChartDays = 30;

    explicit ReportPage(QWidget* parent = nullptr);

    // The operation chosen for the report.
    std::int32_t Operation() const;
    // Chooses it without asking for the figures (operationChanged is not emitted).
    void SetOperation(std::int32_t operation);
    void Show(const record::Overview& overview);
    // Gives the keyboard focus to the facts' table, the heart of the report.
    void TakeFocus();

signals:
    // The parent chose another operation: the window gives its figures.
    void operationChanged();
    void exportRequested();
    void eraseRequested();

private:
    QComboBox* operation = nullptr;
    QLabel* totals = nullptr;
    FactGrid* facts = nullptr;
    QListWidget* review = nullptr;
    DaysChart* chart = nullptr;
};

}  // namespace parents
