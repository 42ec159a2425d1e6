#pragma once

#include <QtGlobal>

namespace r10::report {

// Order in which detail bands fill the columns of a report.
enum class ColumnOrder {
    DownThenAcross, // newspaper: down the first column to the page's foot, then the next column
    AcrossThenDown, // left to right along a row of cells, then the next row
};

// Columns of a report's detail band. Column i starts pitchMm * i to the right of the report's
// left margin; each column header and footer prints at the top and foot of every column.
struct ColumnLayout {
    int count = 1;
    qreal widthMm = 0.0; // width of one column; informational for the layout (bands keep their objects)
    qreal pitchMm = 0.0; // distance between the left edges of adjacent columns
    ColumnOrder order = ColumnOrder::DownThenAcross;
};

} // namespace r10::report
