/*
 * Draws the figures of a run of days and puts the same figures into words. Show stores the days,
 * renews the accessible description and schedules a repaint. Painting and tooltips both work out
 * their geometry from Plot and Slot at the time of use, so they agree after a resize or a font
 * change. Bars, share and known facts share one plot area but have three scales: Ceiling, 0 to 100
 * % and KnownCeiling.
 */
#include "chart.h"

#include "words.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>

#include <algorithm>

namespace parents {

namespace {

// A round number of problems at or above the busiest day, for the left axis: its quarters are
// whole numbers too.
int RoundUp(int most) {
    // The smallest step that holds the value: 7 gives 8, with quarters 2, 4 and 6; 41 gives 100.
    // Each step must stay a multiple of 4 and the list ascending.
    for (const int step : {4, 8, 20, 40, 100, 200, 400, 1000})
        if (most <= step) return step;
    // Above 1000, the next multiple of 1000: 1001 gives 2000, and 2000 stays 2000.
    return (most + 999) / 1000 * 1000;
}

const QColor BarColour(86, 180, 233);  // sky blue
const QColor LineColour(213, 94, 0);   // vermillion: told from the blue by every eye
const QColor KnownColour(0, 110, 80);  // a dark bluish green, and dashed: told apart in grey too

}  // namespace

QString DayText(const record::DayStats& day) {
    return words::Day(day);
}

DaysChart::DaysChart(QWidget* parent) : QWidget(parent) {
    setAccessibleName(words::ChartName);
    // Lets the keyboard reach the chart, which otherwise takes no input; paintEvent draws the
    // focus frame itself.
    setFocusPolicy(Qt::TabFocus);
}

void DaysChart::Show(const std::vector<record::DayStats>& shown) {
    days = shown;
    // Summary reads the stored days, so they must be replaced first.
    setAccessibleDescription(Summary());
    update();
}

QSize DaysChart::sizeHint() const {
    return QSize(520, 200);
}

QSize DaysChart::minimumSizeHint() const {
    return QSize(300, 140);
}

QString DaysChart::Summary() const {
    int played = 0;
    int problems = 0;
    int right = 0;
    QStringList lines;
    for (const record::DayStats& day : days) {
        // Days without a problem are left out of the totals and the lines, but still count in the
        // length of the period.
        if (day.problems == 0) continue;
        ++played;
        problems += day.problems;
        right += day.right;
        lines << DayText(day);
    }
    const int knownLast = days.empty() ? 0 : days.back().known;
    // This return also guards the next one, which divides by problems and reads days.front().
    if (played == 0) return words::NoDayPlayed(int(days.size()), knownLast);
    // The share is taken over all problems together, not averaged by day: 1 of 2 and 8 of 8 give 9
    // / 10, not 75 %.
    return words::DaysSummary(played, int(days.size()), problems, double(right) / problems, days.front().known,
                              knownLast, lines);
}

int DaysChart::Ceiling() const {
    int most = 0;
    for (const record::DayStats& day : days) most = std::max(most, day.problems);
    // At least 1, so the ceiling is at least 4 and the divisions by it hold with no days or only
    // empty ones.
    return RoundUp(std::max(most, 1));
}

int DaysChart::KnownCeiling() const {
    int most = 0;
    for (const record::DayStats& day : days) most = std::max(most, day.known);
    return RoundUp(std::max(most, 1));
}

// The margins are measured in the widget's own font. The top leaves room for the upper half of the
// highest label, the bottom for a line of dates and the legend. The floor of 10 keeps the area
// positive in a tiny widget, so Slot is never zero when event divides by it.
QRectF DaysChart::Plot() const {
    const QFontMetrics metrics = fontMetrics();
    const double left = metrics.horizontalAdvance(QStringLiteral("0000")) + 8;
    // Two axes on the right: the share, then the facts acquis.
    const double right =
        metrics.horizontalAdvance(QStringLiteral("100 %")) + metrics.horizontalAdvance(QStringLiteral("0000")) + 16;
    const double top = metrics.height();
    const double bottom = metrics.height() * 2 + 4;
    return QRectF(left, top, std::max(10.0, width() - left - right), std::max(10.0, height() - top - bottom));
}

double DaysChart::Slot() const {
    return Plot().width() / double(std::max<std::size_t>(days.size(), 1));
}

// The bar takes the middle 70 % of its slot: 14 of 20 pixels, with 3 free on each side. In a plot
// 100 high with a ceiling of 8, 6 problems stand 75 high. The index is not checked, so it must be
// below days.size().
QRectF DaysChart::Bar(std::size_t day) const {
    const QRectF plot = Plot();
    const double slot = Slot();
    const double barHeight = plot.height() * days[day].problems / Ceiling();
    return QRectF(plot.left() + slot * double(day) + slot * 0.15, plot.bottom() - barHeight, slot * 0.7, barHeight);
}

void DaysChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = Plot();
    const QColor text = palette().color(QPalette::WindowText);
    const QFontMetrics metrics = fontMetrics();

    // Axes: problems on the left, share on the right, a faint line at each quarter.
    const int ceiling = Ceiling();
    const int knownCeiling = KnownCeiling();
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double y = plot.bottom() - plot.height() * quarter / 4.0;
        painter.setPen(QPen(palette().color(QPalette::Mid), 0, quarter == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(BarColour.darker(160));
        // Whole-number division loses nothing here, because RoundUp gives multiples of 4: 20 is
        // labelled 0, 5, 10, 15, 20.
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, plot.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(ceiling * quarter / 4));
        painter.setPen(LineColour);
        painter.drawText(QRectF(plot.right() + 4, y - metrics.height() / 2.0, width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, words::Percent(quarter / 4.0));
        painter.setPen(KnownColour);
        // The second right-hand column starts past the widest share label, "100 %", matching the
        // room Plot keeps for both.
        painter.drawText(QRectF(plot.right() + 12 + metrics.horizontalAdvance(QStringLiteral("100 %")),
                                y - metrics.height() / 2.0, width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(knownCeiling * quarter / 4));
    }

    // The share of each day played, drawn over the bars once they are all down.
    QPolygonF shares;
    QPolygonF known;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const QRectF bar = Bar(i);
        painter.fillRect(bar, BarColour);
        // Known facts get a point every day, played or not, so the dashed line spans the whole
        // period.
        known << QPointF(bar.center().x(), plot.bottom() - plot.height() * double(days[i].known) / knownCeiling);
        // A day without problems has no share, and dividing by its zero must be avoided; the line
        // then joins the played days on either side.
        if (days[i].problems > 0)
            shares << QPointF(bar.center().x(),
                              plot.bottom() - plot.height() * double(days[i].right) / days[i].problems);
        // A date under every fifth day, and under the last.
        if (i % 5 == 0 || i + 1 == days.size()) {
            painter.setPen(text);
            const QString date = days[i].day.toString(QStringLiteral("dd/MM"));
            const double w = metrics.horizontalAdvance(date);
            painter.drawText(QRectF(bar.center().x() - w / 2, plot.bottom() + 2, w, metrics.height()), Qt::AlignCenter,
                             date);
        }
    }
    painter.setPen(QPen(LineColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(shares);
    painter.setBrush(LineColour);
    // The dots also make a lone played day visible, since a line through one point draws nothing.
    for (const QPointF& point : shares) painter.drawEllipse(point, 3, 3);
    painter.setPen(QPen(KnownColour, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(known);

    // The legend, under the dates.
    const double y = plot.bottom() + metrics.height() + 4;
    painter.fillRect(QRectF(plot.left(), y + 3, 12, metrics.height() - 6), BarColour);
    painter.setPen(text);
    const QString problems = words::ProblemsPerDay;
    painter.drawText(QPointF(plot.left() + 16, y + metrics.ascent()), problems);
    // Each legend entry starts after the measured width of the one before, so a changed wording
    // moves the rest along.
    const double x = plot.left() + 16 + metrics.horizontalAdvance(problems) + 16;
    painter.setPen(QPen(LineColour, 2));
    painter.drawLine(QPointF(x, y + metrics.height() / 2.0), QPointF(x + 12, y + metrics.height() / 2.0));
    painter.setPen(text);
    painter.drawText(QPointF(x + 16, y + metrics.ascent()), words::ShareRightFirstTime);
    const double k = x + 16 + metrics.horizontalAdvance(words::ShareRightFirstTime) + 16;
    painter.setPen(QPen(KnownColour, 2, Qt::DashLine));
    painter.drawLine(QPointF(k, y + metrics.height() / 2.0), QPointF(k + 18, y + metrics.height() / 2.0));
    painter.setPen(text);
    painter.drawText(QPointF(k + 22, y + metrics.ascent()), words::KnownPerDay);

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // One pixel smaller each way, because the outline would otherwise fall outside the right
        // and bottom edges.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool DaysChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRectF plot = Plot();
        // Kept as a fraction so that a position left of the plot stays negative; cast first, -0.5
        // would become day 0. With the plot at 40 and slots of 16, x = 90 gives 3.125, day 3.
        // Height is not tested.
        const double index = (help->pos().x() - plot.left()) / Slot();
        if (index >= 0 && index < double(days.size()))
            QToolTip::showText(help->globalPos(), DayText(days[std::size_t(index)]), this);
        else
            QToolTip::hideText();
        return true;
    }
    // Everything else must reach QWidget, which dispatches painting and focus changes among
    // others.
    return QWidget::event(event);
}

}  // namespace parents
