#pragma once

#include "platform/report/export/DataTable.h"

#include <QString>

namespace r10::report {

// Writes a data table as an Excel workbook (.xlsx) of one sheet: a bold heading row (frozen, with
// an auto filter), then the rows with typed cells: numbers as numbers (decimals with their
// places), date-times as dates formatted dd/mm/yyyy hh:mm, texts as texts.
class XlsxExporter {
public:
    // Throws r10::Error when the file cannot be written; an existing file is then left untouched.
    static void write(const DataTable& table, const QString& filePath, const QString& sheetName);
};

} // namespace r10::report
