#pragma once
// The facts' table of one operation: a row for each first operand, a column for each second,
// each cell coloured by the share answered right at the first try on a scale that reads the
// same to colour-blind eyes (dark blue to yellow, lightness rising all along), with the share
// written in the cell with the fact's state as a mark (✓ acquis, • en cours, none for a new
// fact), and the figures, the state, the time to fluency and the next review in its tooltip
// and its accessible name.

#include "record/figures.h"

#include <QColor>
#include <QTableWidget>

#include <vector>

namespace parents {

// The scale's colour for a share from 0 to 1, and the text colour that reads on it.
QColor ShareColour(double share);
QColor TextOn(const QColor& background);

// The operands the table shows along one side: every value from 0 (or the smallest played)
// to the largest played when that makes a small table, otherwise only the values played.
std::vector<std::int32_t> Operands(const std::vector<std::int32_t>& played);

class FactGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit FactGrid(QWidget* parent = nullptr);

    void Show(std::int32_t operation, const std::vector<record::FactStats>& facts);
};

// The scale itself, from 0 % to 100 %, to read the table's colours by.
class ShareScale : public QWidget {
    Q_OBJECT

public:
    explicit ShareScale(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace parents
