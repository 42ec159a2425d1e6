#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace r10::report {

// The rows of a report as data, for spreadsheets: typed columns with their headings, and rows of
// values in column order. A null QVariant is an empty cell.
struct DataTable {
    enum class Type {
        Text,     // QString
        Integer,  // a whole number
        Decimal,  // a number shown with `decimals` places
        DateTime, // QDateTime, shown as dd/mm/yyyy hh:mm
    };
    struct Column {
        QString heading;
        Type type = Type::Text;
        int decimals = 0;
    };

    std::vector<Column> columns;
    std::vector<std::vector<QVariant>> rows;
};

} // namespace r10::report
