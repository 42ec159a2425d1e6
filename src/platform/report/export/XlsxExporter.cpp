#include "platform/report/export/XlsxExporter.h"

#include "platform/core/Error.h"
#include "platform/core/Version.h"
#include "platform/os/ClassicNumbers.h"
#include "platform/os/FileSystem.h"
#include "platform/report/export/OutputFile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace r10::report {

namespace {

// Frees the workbook when an exception leaves writeWorkbook. The result of closing is dropped
// because another error is already on its way; the normal path closes the workbook itself.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// What went wrong, in the user's terms: libxlsxwriter's own texts ("Zip generic error ZIP_ERRNO
// while creating the xlsx file") name its internals. Its file operations go through the C library,
// whose errno tells the cause (a full disk, a denied folder).
QString reason(lxw_error error) {
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memória insuficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: {
        const QString unknown = QStringLiteral("falha ao gravar os arquivos internos da planilha");
        return errno != 0 ? os::SystemError::fromErrno(errno).text(unknown) : unknown;
    }
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("um texto passa do limite de 32.767 caracteres de uma célula");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("as linhas passam do limite de 1.048.576 de uma planilha");
    default:
        return QStringLiteral("erro interno da biblioteca de planilhas (%1)")
            .arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

void check(lxw_error error, const QString& filePath) {
    if (error != LXW_NO_ERROR)
        throw Error(
            QStringLiteral("Não foi possível gravar a planilha '%1': %2.").arg(filePath, reason(error)));
}

// The width of a column in characters: its longest text, date or number, the heading with room for
// its filter button; never so narrow that "Conforme Para" is cut, nor wider than a screen.
class ColumnWidths {
public:
    explicit ColumnWidths(const DataTable& table) {
        for (const DataTable::Column& column : table.columns)
            m_widths.push_back(column.heading.size() + FilterButton);
    }
    void add(size_t column, qsizetype characters) {
        m_widths[column] = std::max(m_widths[column], characters);
    }
    double width(size_t column) const { return double(std::min(m_widths[column] + Margin, MaxWidth)); }

private:
    static constexpr qsizetype FilterButton = 3;
    static constexpr qsizetype Margin = 1;
    static constexpr qsizetype MaxWidth = 80;
    std::vector<qsizetype> m_widths;
};

// The format belongs to the workbook and is freed with it, so callers never delete it.
lxw_format* numberFormat(lxw_workbook* workbook, const char* pattern) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, pattern);
    return format;
}

// Takes the date and time as the value shows them, with no time zone conversion. Milliseconds
// become a fraction of the seconds: 7 s and 250 ms give 7.25.
lxw_datetime cellDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    return {date.year(), date.month(),  date.day(),
            time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// The workbook's document properties, as a PDF of the same report carries them.
void setProperties(lxw_workbook* workbook, const PdfMetadata& properties, const QString& path) {
    const QByteArray title = properties.title.toUtf8();
    const QByteArray author = properties.author.toUtf8();
    const QByteArray subject = properties.subject.toUtf8();
    const QByteArray comments =
        (properties.creator.isEmpty() ? QStringLiteral("R10 ") + r10::version() : properties.creator)
            .toUtf8();
    lxw_doc_properties values{};
    values.title = const_cast<char*>(title.constData());
    values.author = const_cast<char*>(author.constData());
    values.subject = const_cast<char*>(subject.constData());
    values.comments = const_cast<char*>(comments.constData());
    const QDateTime created =
        properties.created.isValid() ? properties.created : QDateTime::currentDateTime();
    values.created = static_cast<time_t>(created.toSecsSinceEpoch());
    check(workbook_set_properties(workbook, &values), path);
}

// Writes the workbook to path, a file name libxlsxwriter can open itself (it opens it with fopen()).
void writeWorkbook(const DataTable& table, const QString& path, const QString& sheetName,
                   const PdfMetadata& properties) {
    errno = 0;
    Workbook workbook(workbook_new(os::fopenName(path).constData()));
    if (!workbook)
        throw Error(QStringLiteral("Não foi possível criar a planilha '%1': %2.")
                        .arg(path, reason(LXW_ERROR_CREATING_XLSX_FILE)));
    setProperties(workbook.get(), properties, path);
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
    }
    ColumnWidths widths(table);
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
            case DataTable::Type::Text: {
                const QString text = value.toString();
                widths.add(c, text.size());
                check(worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr), path);
                break;
            }
            case DataTable::Type::Integer:
            case DataTable::Type::Decimal:
                widths.add(c, QString::number(value.toDouble(), 'f', table.columns[c].decimals).size());
                check(worksheet_write_number(sheet, row, column, value.toDouble(), formats[c]), path);
                break;
            case DataTable::Type::DateTime: {
                widths.add(c, qsizetype(sizeof("dd/mm/yyyy hh:mm") - 1));
                lxw_datetime when = cellDateTime(value.toDateTime());
                check(worksheet_write_datetime(sheet, row, column, &when, formats[c]), path);
                break;
            }
            }
        }
        ++row;
    }
    for (size_t c = 0; c < table.columns.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths.width(c), nullptr), path);
    worksheet_freeze_panes(sheet, 1, 0);
    if (!table.columns.empty())
        worksheet_autofilter(sheet, 0, 0, row - 1, static_cast<lxw_col_t>(table.columns.size() - 1));
    errno = 0;
    check(workbook_close(workbook.release()), path);
}

} // namespace

void XlsxExporter::write(const DataTable& table, const QString& filePath, const QString& sheetName,
                         const PdfMetadata& properties) {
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
        // In a host's process only this thread's locale may change.
        const os::ClassicNumbers classicNumbers;
        writeWorkbook(table, workbookPath, sheetName, properties);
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
