#pragma once
// The last days at a glance: a bar for the problems of each day, a line for the share right
// at the first try and a dashed one for the facts acquis at the end of each day, each with its
// axis, drawn by hand (a few bars and a line need no charting library). A tooltip
// gives each day's figures, and the accessible description says them all.

#include "record/figures.h"

#include <QWidget>

#include <vector>

namespace parents {

class DaysChart : public QWidget {
    Q_OBJECT

public:
    explicit DaysChart(QWidget* parent = nullptr);

    void Show(const std::vector<record::DayStats>& days);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the chart says in words: the days played and their figures.
    QString Summary() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF Plot() const;
    // The width given to each day, and the day's bar in it.
    double Slot() const;
    QRectF Bar(std::size_t day) const;
    int Ceiling() const;
    int KnownCeiling() const;

    std::vector<record::DayStats> days;
};

// One day's figures, as its tooltip says them.
QString DayText(const record::DayStats& day);

}  // namespace parents
