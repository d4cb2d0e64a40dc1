/*
 * Fills a read-only table with one line per player and reports the name on a line that is opened.
 * The constructor builds the table and its connection once; Show then replaces all lines with a
 * sorted set, and Clear empties them. Column 0 ties the two halves together: Show writes the name
 * there and the activation handler reads it back.
 */
#include "classpage.h"

#include "words.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace parents {

ClassPage::ClassPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(words::Typeset(words::ClassHint));
    label->setWordWrap(true);
    layout->addWidget(label);
    // Has no parent yet; adding it to the layout below makes the page its owner.
    pupils = new QTableWidget(0, 4);
    pupils->setAccessibleName(words::ClassName);
    pupils->setHorizontalHeaderLabels(
        {words::PupilColumn, words::ProblemsColumn, words::RightColumn, words::MissedColumn});
    pupils->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pupils->setSelectionBehavior(QAbstractItemView::SelectRows);
    pupils->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control; the arrows move from line to line.
    pupils->setTabKeyNavigation(false);
    pupils->verticalHeader()->hide();
    pupils->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pupils->horizontalHeader()->setStretchLastSection(true);
    connect(pupils, &QTableWidget::itemActivated, this, [this](QTableWidgetItem* item) {
        // Whichever cell was activated, the name comes from column 0, so that cell must hold the
        // name unaltered.
        if (const QTableWidgetItem* name = pupils->item(item->row(), 0)) emit pupilOpened(name->text());
    });
    layout->addWidget(pupils, 1);
}

void ClassPage::Show(std::vector<record::PupilLine> lines) {
    // Sorts the page's own copy; equal names keep the order they came in. ReadsBefore must be a
    // strict ordering, false for equal names.
    std::stable_sort(lines.begin(), lines.end(), [](const record::PupilLine& x, const record::PupilLine& y) {
        return words::ReadsBefore(x.name, y.name);
    });
    pupils->setRowCount(int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const record::PupilLine& line = lines[i];
        QStringList missed;
        for (const record::MissedFact& m : line.mostMissed) missed << words::MissedFact(m);
        // The order must match the header labels. A player without problems gets the placeholder
        // instead of a share.
        const QString cells[4] = {line.name, QString::number(line.problems),
                                  line.problems > 0 ? words::Percent(line.ShareRight()) : words::Nothing,
                                  missed.isEmpty() ? words::Nothing : missed.join(QStringLiteral(", "))};
        // The table owns each item and deletes the one it replaces.
        for (int c = 0; c < 4; ++c) pupils->setItem(int(i), c, new QTableWidgetItem(cells[c]));
    }
}

void ClassPage::Clear() {
    // Removes the lines but keeps the column headers, which QTableWidget::clear would drop.
    pupils->setRowCount(0);
}

}  // namespace parents
