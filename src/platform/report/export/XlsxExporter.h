#pragma once

#include "platform/report/export/DataTable.h"
#include "platform/report/export/PdfMetadata.h"

#include <QString>

namespace r10::report {

// Writes a data table as an Excel workbook (.xlsx) of one sheet: a bold heading row (frozen, with
// an auto filter), then the rows with typed cells: numbers as numbers (decimals with their
// places), date-times as dates formatted dd/mm/yyyy hh:mm, texts as texts; each column as wide as
// its longest value or heading. The workbook carries the title, author and subject of properties
// as the report's PDF does; the creator ("R10 <version>" when empty) as its comment, created
// (invalid: now) as its creation time.
class XlsxExporter {
public:
    // Throws r10::Error, with the reason in Portuguese, when the file cannot be written; an
    // existing file is then left untouched.
    static void write(const DataTable& table, const QString& filePath, const QString& sheetName,
                      const PdfMetadata& properties = {});
};

} // namespace r10::report
