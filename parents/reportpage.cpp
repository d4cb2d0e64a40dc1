/*
 * Builds the page's widgets once, then refills them at each call of Show with figures it is
 * handed; it reads no record itself. Control goes round through the window: a new choice in the
 * combo box emits operationChanged, and the page keeps its old content until Show is called with
 * the matching figures. Show takes the operation from the combo box rather than from its
 * arguments, so SetOperation has to come before it when the figures are for another operation.
 * Export and erase leave the page as signals too.
 */
#include "reportpage.h"

#include "chart.h"
#include "factgrid.h"
#include "review.h"
#include "words.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace parents {

ReportPage::ReportPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* operationLabel = new QLabel(words::OperationLabel);
    operation = new QComboBox;
    // The items go in by operation code from 0, so that an item's index is its code: Operation()
    // returns the index as it is and SetOperation sets it. Another order here would show one
    // operation's name over another's figures.
    for (std::int32_t i = game::Addition; i <= game::Division; ++i) operation->addItem(words::OperationName(i));
    operation->setAccessibleName(words::OperationChoice);
    operationLabel->setBuddy(operation);
    // Connected once the items are in: the first addItem moves the index from -1 to 0, which is no
    // choice of the parent's.
    connect(operation, &QComboBox::currentIndexChanged, this, &ReportPage::operationChanged);
    top->addWidget(operationLabel);
    top->addWidget(operation);
    top->addStretch();
    auto* exportButton = new QPushButton(words::ExportButton);
    connect(exportButton, &QPushButton::clicked, this, &ReportPage::exportRequested);
    auto* eraseButton = new QPushButton(words::EraseButton);
    connect(eraseButton, &QPushButton::clicked, this, &ReportPage::eraseRequested);
    top->addWidget(exportButton);
    top->addWidget(eraseButton);
    layout->addLayout(top);

    totals = new QLabel;
    totals->setWordWrap(true);
    totals->setAccessibleName(words::TotalsName);
    layout->addWidget(totals);
    known = new QLabel;
    known->setAccessibleName(words::KnownName);
    layout->addWidget(known);

    auto* middle = new QHBoxLayout;
    auto* factsColumn = new QVBoxLayout;
    factsLabel = new QLabel(words::FactsLabel);
    facts = new FactGrid;
    factsLabel->setBuddy(facts);
    factsColumn->addWidget(factsLabel);
    factsColumn->addWidget(facts, 1);
    factsColumn->addWidget(new ShareScale);
    middle->addLayout(factsColumn, 5);

    auto* reviewColumn = new QVBoxLayout;
    auto* reviewLabel = new QLabel(words::ReviewLabel);
    review = new QListWidget;
    review->setAccessibleName(words::ReviewName);
    review->setWordWrap(true);
    review->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each line wraps again at the list's width rather than end cut short ("moye…"), and the
    // list keeps room for a few words a line.
    review->setResizeMode(QListView::Adjust);
    review->setTextElideMode(Qt::ElideNone);
    review->setMinimumWidth(review->fontMetrics().averageCharWidth() * 18);
    reviewLabel->setBuddy(review);
    reviewColumn->addWidget(reviewLabel);
    reviewColumn->addWidget(review, 1);
    auto* dueLabel = new QLabel(words::DueLabel);
    due = new QListWidget;
    due->setAccessibleName(words::DueName);
    due->setWordWrap(true);
    due->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    due->setResizeMode(QListView::Adjust);
    due->setTextElideMode(Qt::ElideNone);
    dueLabel->setBuddy(due);
    reviewColumn->addWidget(dueLabel);
    reviewColumn->addWidget(due, 1);
    middle->addLayout(reviewColumn, 2);
    layout->addLayout(middle, 1);

    auto* chartLabel = new QLabel(words::ChartLabel);
    chart = new DaysChart;
    chartLabel->setBuddy(chart);
    layout->addWidget(chartLabel);
    layout->addWidget(chart);
}

std::int32_t ReportPage::Operation() const {
    return operation->currentIndex();
}

void ReportPage::SetOperation(std::int32_t chosen) {
    // A code with no item is dropped: setCurrentIndex would leave nothing chosen, and Operation()
    // would then return -1.
    if (chosen < 0 || chosen >= operation->count()) return;
    const QSignalBlocker blocker(operation);
    operation->setCurrentIndex(chosen);
}

void ReportPage::TakeFocus() {
    facts->setFocus(Qt::OtherFocusReason);
}

void ReportPage::Show(const record::Overview& overview, const game::Settings& settings) {
    const std::int32_t shown = Operation();
    factsLabel->setText(words::FactsLabelOf(shown));
    facts->Show(shown, overview.facts);
    // The operation is the one shown, not settings.operation: the report can be on divisions while
    // the player's next game is set to additions.
    const game::PracticeRange range{shown, settings.maxNumber, settings.constantOn, settings.constantValue};
    std::set<std::pair<std::int32_t, std::int32_t>> acquired;
    for (const record::FactStats& fact : overview.facts)
        if (fact.state == game::FactState::Known) acquired.emplace(fact.a, fact.b);
    const std::vector<game::Fact> inRange = game::FactsInRange(range);
    // Goes through the range's facts, not the known ones, so that a fact acquired outside the
    // range does not count: with 12 known, 2 of them outside, and 100 facts in range, the label is
    // given 10 and 100.
    const auto knownInRange = std::count_if(inRange.begin(), inRange.end(), [&](const game::Fact& fact) {
        return acquired.count({fact.first, fact.second}) > 0;
    });
    known->setText(words::KnownInRange(int(knownInRange), int(inRange.size())));
    known->setAccessibleDescription(known->text());
    due->clear();
    // Read once, so that each fact is held to the same date even around midnight. A review dated
    // today or earlier is due; a fact with no valid date is not listed.
    const QDate today = QDate::currentDate();
    for (const record::FactStats& fact : overview.facts)
        if (fact.state == game::FactState::Known && fact.nextReview.isValid() && fact.nextReview <= today)
            due->addItem(words::DueReview(shown, fact, today));
    // An empty list gets a line that says so, as the review list does below.
    if (due->count() == 0) due->addItem(words::NothingDue);
    review->clear();
    for (const ReviewItem& item : ToReview(overview.facts, ReviewLength)) review->addItem(ReviewText(shown, item));
    if (review->count() == 0) review->addItem(words::NothingToReview);
    totals->setText(words::Typeset(words::Totals(overview.totals)));
    // A label named for a screen reader says its name only: its text is its description.
    totals->setAccessibleDescription(totals->text());
    chart->Show(overview.days);
}

}  // namespace parents
