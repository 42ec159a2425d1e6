#pragma once

#include "platform/report/definition/Band.h"
#include "platform/report/page/TextStyle.h"

#include <QList>
#include <QString>

namespace r10::report {
class TextMeasurer;
}

namespace r10::ph {

// The lots of an opening in a chamber header: ppGroupHeaderBand1, and the header of each further
// opening (ppTitleBandAbertura), which holds the same objects and follows the same rule.
//
// While they fit the header's room (MaxGridRows rows of seven) they print in the grid
// ppSubReport2; a lot number wider than its cell (from 100 on) widens the cells of that grid to the
// left, within their column, and prints in a smaller font where it must, never cut. Beyond that
// room, or for numbers too long to read in a cell, the grid gives way to a range list in
// ppLblLotes ("1–57, 60, 62–118"), wrapped within the same room; a list that would still run past
// it ends by saying how many lots it leaves out. So a header never grows past the room, and every
// page it heads keeps room for half-carcass rows.
class LotList {
public:
    // Rows of the grid a header may hold; the range list gets the same height.
    static constexpr int MaxGridRows = 6;

    // header: a band built by the layout's chamber header.
    explicit LotList(report::Band& header);

    // Sets the header's lot objects for these lots (as Q_Lotes returns them, ascending) before the
    // band prints.
    void show(const QList<qint64>& lots, report::TextMeasurer& measurer);

    // "1–57, 60, 62–118": runs of consecutive numbers joined by an en dash; zeros (blank in the
    // grid) left out.
    static QString ranges(const QList<qint64>& lots);

private:
    QString fittedRanges(const QList<qint64>& lots, report::TextMeasurer& measurer) const;
    // Sizes the grid's cells for the lots; false when a number would not read in them.
    bool showGrid(const QList<qint64>& lots, report::TextMeasurer& measurer);

    report::PrintObject* m_grid;   // ppSubReport2
    report::PrintObject* m_cell;   // ppDBText18, in the grid's detail band
    report::PrintObject* m_ranges; // ppLblLotes
    QRectF m_cellRect;             // the cell's design
    report::TextStyle m_cellStyle;
    qreal m_columnPitchMm;
    qreal m_rowHeightMm; // of a grid row
};

} // namespace r10::ph
