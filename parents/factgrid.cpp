/*
 * Shows one operation's facts as a coloured table and draws the scale that explains its colours.
 * FactGrid::Show splits the facts into first and second operands, has Operands turn each list into
 * an axis, then looks up every row and column pair to fill its cell. The cells and the ShareScale
 * bar both take their colours from ShareColour, so the two must keep using it to agree. Each Show
 * rebuilds the whole table and keeps no reference to the facts it was given.
 */
#include "factgrid.h"

#include "words.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace parents {

namespace {

// Stops along the scale, from the "cividis" map made for colour-blind readers.
constexpr std::array<std::array<int, 3>, 5> ScaleStops = {{
    {0, 32, 77},
    {65, 77, 107},
    {124, 123, 120},
    {188, 175, 111},
    {255, 234, 70},
}};

// A side of the table is the whole range while it stays this small.
constexpr std::int64_t MaxRange = 31;

}  // namespace

// Blends linearly between the two nearest stops, channel by channel. A share of 0.6 gives position
// 2.4, so stops 2 and 3 with t = 0.4, and the colour (150, 144, 116).
QColor ShareColour(double share) {
    share = std::clamp(share, 0.0, 1.0);
    const double position = share * double(ScaleStops.size() - 1);
    // Capped at the last but one stop because low + 1 is read below: a share of 1 gives position
    // 4, and the cap makes it low = 3 with t = 1, the last stop exactly.
    const std::size_t low = std::min(std::size_t(position), ScaleStops.size() - 2);
    const double t = position - double(low);
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i)
        rgb[i] = int(std::lround(ScaleStops[low][i] + t * (ScaleStops[low + 1][i] - ScaleStops[low][i])));
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QColor TextOn(const QColor& background) {
    return background.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

// The set sorts the values and drops duplicates, so either result is ascending and names each
// operand once.
std::vector<std::int32_t> Operands(const std::vector<std::int32_t>& played) {
    const std::set<std::int32_t> values(played.begin(), played.end());
    if (values.empty()) return {};
    // Zero starts the axis unless a smaller value was played: 3 and 7 give 0 to 7, while -2 and 5
    // give -2 to 5. In 64 bits the subtraction below cannot overflow.
    const std::int64_t first = std::min<std::int64_t>(0, *values.begin());
    const std::int64_t last = *values.rbegin();
    // A full range holds at most 31 values: a largest value of 30 still gives 0 to 30, but 31
    // leaves only the values played.
    if (last - first >= MaxRange) return {values.begin(), values.end()};
    std::vector<std::int32_t> all;
    for (std::int64_t v = first; v <= last; ++v) all.push_back(std::int32_t(v));
    return all;
}

FactGrid::FactGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every cell holds at most a mark and "100 %": one width for all, measured once, rather
    // than each cell measured at each showing (a table of 100 facts took longer to lay out
    // than to read from the record).
    QFont bold = font();
    // Measured in bold because Show sets known facts in bold, the wider case.
    bold.setBold(true);
    const int cell = QFontMetrics(bold).horizontalAdvance(QStringLiteral("\u2713 100\u00a0%")) + 12;
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(cell);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(bold).height() + 6);
    setAccessibleName(words::FactsName);
    // Tab leaves the table for the next control, as everywhere else; the arrows move inside it.
    setTabKeyNavigation(false);
}

void FactGrid::Show(std::int32_t operation, const std::vector<record::FactStats>& facts) {
    std::vector<std::int32_t> firsts;
    std::vector<std::int32_t> seconds;
    // Points into `facts`, so it is valid only during this call; if a pair came twice, the later
    // one would be shown.
    std::map<std::pair<std::int32_t, std::int32_t>, const record::FactStats*> byFact;
    for (const record::FactStats& fact : facts) {
        firsts.push_back(fact.a);
        seconds.push_back(fact.b);
        byFact[{fact.a, fact.b}] = &fact;
    }
    const std::vector<std::int32_t> rows = Operands(firsts);
    const std::vector<std::int32_t> columns = Operands(seconds);
    // Drops the old items and header labels but not the dimensions, which are set next, before the
    // labels that need existing rows and columns.
    clear();
    setRowCount(int(rows.size()));
    setColumnCount(int(columns.size()));
    QStringList rowNames;
    for (const std::int32_t a : rows) rowNames << QString::number(a);
    QStringList columnNames;
    for (const std::int32_t b : columns) columnNames << QString::number(b);
    setVerticalHeaderLabels(rowNames);
    setHorizontalHeaderLabels(columnNames);
    setAccessibleDescription(words::FactsDescription(operation));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem;
            const auto found = byFact.find({rows[r], columns[c]});
            QString description;
            // A full range also holds pairs absent from `facts`; they look the same as facts
            // without a first try, with no text and the plain background.
            if (found == byFact.end() || found->second->firstTries == 0) {
                description = words::UnplayedDescription(operation, rows[r], columns[c]);
                item->setBackground(palette().base());
            } else {
                const record::FactStats& fact = *found->second;
                const QColor colour = ShareColour(fact.ShareRight());
                item->setBackground(colour);
                item->setForeground(TextOn(colour));
                // The state told by a mark as well as by words: a black-and-white screen shows it.
                const QString mark = words::StateMark(fact.state);
                item->setText(mark.isEmpty() ? words::Percent(fact.ShareRight())
                                             : mark + QLatin1Char(' ') + words::Percent(fact.ShareRight()));
                if (fact.state == game::FactState::Known) {
                    QFont bold = item->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                description = words::FactDescription(operation, fact);
            }
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(description);
            item->setData(Qt::AccessibleTextRole, description);
            // The table takes ownership of the item.
            setItem(int(r), int(c), item);
        }
    }
}

ShareScale::ShareScale(QWidget* parent) : QWidget(parent) {
    setAccessibleName(words::ScaleName);
    setAccessibleDescription(words::ScaleDescription);
    // Reads back the description set just above, so it must come after it.
    setToolTip(accessibleDescription());
}

QSize ShareScale::sizeHint() const {
    return QSize(240, fontMetrics().height() * 2 + 8);
}

void ShareScale::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int textHeight = fontMetrics().height();
    // Leaves one line of text and a 4 pixel margin under the bar: at the hinted height with 16
    // pixel text, 40 in all, the bar takes 20.
    const QRectF bar(0, 0, width(), height() - textHeight - 4);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Samples the scale at eleven points, 0 to 1 by tenths; Qt blends between them.
    for (int i = 0; i <= 10; ++i) gradient.setColorAt(i / 10.0, ShareColour(i / 10.0));
    painter.fillRect(bar, gradient);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF labels(0, bar.bottom() + 2, width(), textHeight);
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, words::Percent(0));
    painter.drawText(labels, Qt::AlignHCenter | Qt::AlignVCenter, words::Percent(0.5));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, words::Percent(1));
}

}  // namespace parents
