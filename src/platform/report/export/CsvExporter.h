#pragma once

#include "platform/report/export/DataTable.h"

#include <QByteArray>
#include <QString>

namespace r10::report {

// Writes a data table as CSV the way Brazilian spreadsheets read it: UTF-8 with a byte order mark,
// ";" between fields, decimal comma, dates as dd/mm/yyyy hh:mm, a heading row, CRLF line ends
// (RFC 4180). Fields holding ";", quotes or line breaks are quoted, their quotes doubled; a text
// that starts with "=", "+", "-" or "@" gets a leading apostrophe, so that no spreadsheet takes it
// for a formula.
class CsvExporter {
public:
    static QByteArray toCsv(const DataTable& table);
    // Throws r10::Error when the file cannot be written; an existing file is then left untouched.
    static void write(const DataTable& table, const QString& filePath);
};

} // namespace r10::report
