#pragma once
// A player's report: the totals of one operation, the facts acquis of the player's range, its
// facts' table with each fact's state, the facts to go over again, those acquis whose review
// has come, and the last 30 days. The window reads the figures and gives them (Show); the page asks for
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
    // `settings`: the player's, whose range (its largest number and constant, with the
    // operation shown) says how many facts there are to acquire.
    void Show(const record::Overview& overview, const game::Settings& settings);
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
    QLabel* known = nullptr;
    QLabel* factsLabel = nullptr;
    FactGrid* facts = nullptr;
    QListWidget* review = nullptr;
    QListWidget* due = nullptr;
    DaysChart* chart = nullptr;
};

}  // namespace parents
