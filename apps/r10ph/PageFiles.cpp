/*
 * Writes a document's pages one by one as numbered PNG files, remembering each finished path so
 * that an exception can delete them before it goes on to the caller.
 */
#include "PageFiles.h"

#include "platform/core/Error.h"
#include "platform/report/export/PngExporter.h"

#include <QDir>
#include <QFile>

namespace r10::app {

void writePngPages(const report::Document& document, const QString& folder, qreal dpi) {
    if (!QDir().mkpath(folder))
        throw UserError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    QStringList written;
    try {
        for (const report::Page& page : document.pages) {
            // Padded to three digits: page 7 becomes pagina-007.png, page 1000 pagina-1000.png.
            const QString path = QDir(folder).filePath(
                QStringLiteral("pagina-%1.png").arg(page.number, 3, 10, QLatin1Char('0')));
            report::PngExporter::write(page, path, dpi);
            written << path;
        }
    } catch (...) {
        for (const QString& path : written)
            QFile::remove(path);
        throw;
    }
}

} // namespace r10::app
