#include "platform/report/export/CsvExporter.h"

#include "platform/report/export/OutputFile.h"

#include <QDateTime>
#include <QLocale>

namespace r10::report {

namespace {

QString field(const QVariant& value, const DataTable::Column& column) {
    if (value.isNull())
        return {};
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    switch (column.type) {
    case DataTable::Type::Integer:
        return QString::number(value.toLongLong());
    case DataTable::Type::Decimal:
        // No thousands separator: spreadsheets would read "1.234,5" as text in some settings.
        return brazil.toString(value.toDouble(), 'f', column.decimals).remove(brazil.groupSeparator());
    case DataTable::Type::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case DataTable::Type::Text:
        break;
    }
    // A spreadsheet would run a text that starts like a formula; the apostrophe keeps it a text.
    // Spreadsheets drop leading tabs and line ends as they read a cell, so those start one too.
    const QString text = value.toString();
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\n");
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? QLatin1Char('\'') + text : text;
}

// Runs after field(), so the apostrophe ends up inside the quotes: the text =A;"b" becomes '=A;"b"
// and then "'=A;""b""".
QString quoted(const QString& text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QByteArray CsvExporter::toCsv(const DataTable& table) {
    QString text;
    QStringList fields;
    for (const DataTable::Column& column : table.columns)
        fields << quoted(column.heading);
    text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const std::vector<QVariant>& row : table.rows) {
        fields.clear();
        // The columns set the width of each line: a short row is filled up with empty fields, and
        // cells beyond the last column are left out.
        for (size_t i = 0; i < table.columns.size(); ++i)
            fields << quoted(i < row.size() ? field(row[i], table.columns[i]) : QString());
        text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void CsvExporter::write(const DataTable& table, const QString& filePath) {
    OutputFile file(filePath);
    // A failed write makes commit() fail, which reports it.
    file.device().write(toCsv(table));
    file.commit();
}

} // namespace r10::report
