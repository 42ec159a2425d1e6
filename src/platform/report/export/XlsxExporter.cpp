#include "platform/report/export/XlsxExporter.h"

#include "platform/core/Error.h"
#include "platform/os/FileSystem.h"
#include "platform/report/export/OutputFile.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <clocale>
#include <memory>
#include <string>

namespace r10::report {

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

void check(lxw_error error, const QString& filePath) {
    if (error != LXW_NO_ERROR)
        throw Error(QStringLiteral("Não foi possível gravar a planilha '%1': %2")
                        .arg(filePath, QString::fromUtf8(lxw_strerror(error))));
}

lxw_format* numberFormat(lxw_workbook* workbook, const char* pattern) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, pattern);
    return format;
}

lxw_datetime cellDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    return {date.year(), date.month(),  date.day(),
            time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// Writes the workbook to path, a file name libxlsxwriter can open itself (it opens it with fopen()).
void writeWorkbook(const DataTable& table, const QString& path, const QString& sheetName) {
    Workbook workbook(workbook_new(os::fopenName(path).constData()));
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível criar a planilha '%1'.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.toUtf8().constData());
    lxw_format* heading = workbook_add_format(workbook.get());
    format_set_bold(heading);
    lxw_format* dateTime = numberFormat(workbook.get(), "dd/mm/yyyy hh:mm");
    lxw_format* integer = numberFormat(workbook.get(), "0");

    for (size_t c = 0; c < table.columns.size(); ++c) {
        const lxw_col_t column = static_cast<lxw_col_t>(c);
        check(
            worksheet_write_string(sheet, 0, column, table.columns[c].heading.toUtf8().constData(), heading),
            path);
        const bool wide = table.columns[c].type == DataTable::Type::Text ||
                          table.columns[c].type == DataTable::Type::DateTime;
        worksheet_set_column(sheet, column, column, wide ? 18 : 10, nullptr);
    }
    std::vector<lxw_format*> formats;
    for (const DataTable::Column& column : table.columns) {
        if (column.type == DataTable::Type::Decimal) {
            const QByteArray pattern =
                column.decimals > 0 ? "0." + QByteArray(column.decimals, '0') : QByteArray("0");
            formats.push_back(numberFormat(workbook.get(), pattern.constData()));
        } else {
            formats.push_back(column.type == DataTable::Type::DateTime  ? dateTime
                              : column.type == DataTable::Type::Integer ? integer
                                                                        : nullptr);
        }
    }

    lxw_row_t row = 1;
    for (const std::vector<QVariant>& values : table.rows) {
        for (size_t c = 0; c < table.columns.size() && c < values.size(); ++c) {
            const QVariant& value = values[c];
            if (value.isNull())
                continue;
            const lxw_col_t column = static_cast<lxw_col_t>(c);
            switch (table.columns[c].type) {
            case DataTable::Type::Text:
                check(worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(),
                                             nullptr),
                      path);
                break;
            case DataTable::Type::Integer:
            case DataTable::Type::Decimal:
                check(worksheet_write_number(sheet, row, column, value.toDouble(), formats[c]), path);
                break;
            case DataTable::Type::DateTime: {
                lxw_datetime when = cellDateTime(value.toDateTime());
                check(worksheet_write_datetime(sheet, row, column, &when, formats[c]), path);
                break;
            }
            }
        }
        ++row;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    if (!table.columns.empty())
        worksheet_autofilter(sheet, 0, 0, row - 1, static_cast<lxw_col_t>(table.columns.size() - 1));
    check(workbook_close(workbook.release()), path);
}

} // namespace

void XlsxExporter::write(const DataTable& table, const QString& filePath, const QString& sheetName) {
    // libxlsxwriter writes only to a file name of its own; the finished workbook then replaces the
    // target in one step.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw Error(QStringLiteral("Não foi possível criar uma pasta temporária para a planilha: %1")
                        .arg(scratch.errorString()));
    const QString workbookPath = scratch.filePath(QStringLiteral("planilha.xlsx"));
    {
        // libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC: under a
        // locale with a decimal comma (pt_BR, which a Qt program on Linux takes from its
        // environment) the sheet would hold "5,71", which spreadsheets do not read as a number.
        const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const auto restore = qScopeGuard([&numeric] { std::setlocale(LC_NUMERIC, numeric.c_str()); });
        writeWorkbook(table, workbookPath, sheetName);
    }

    QFile workbook(workbookPath);
    if (!workbook.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a planilha gerada: %1").arg(workbook.errorString()));
    OutputFile file(filePath);
    // A failed write makes commit() fail, which reports it.
    file.device().write(workbook.readAll());
    file.commit();
}

} // namespace r10::report
