/*
 * Renders pages to images and PNG files, and replaces a folder's numbered page set as a unit.
 * imageOf() paints a page and save() writes the image through an OutputFile that is committed only
 * once encoding has succeeded. writePages() runs those two steps for each page into a staging
 * folder, and only then moves the earlier set aside and the new one in. That order keeps the
 * target's pages untouched while rendering can still fail.
 */
#include "platform/report/export/PngExporter.h"

#include "platform/core/Error.h"
#include "platform/core/OutputTarget.h"
#include "platform/os/FileSystem.h"
#include "platform/report/export/OutputFile.h"
#include "platform/report/render/PageRenderer.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace r10::report {

namespace {

// Moves every name from one folder to the other; on failure puts back what it moved and returns
// why the move failed (no failure when all moved).
os::SystemError moveAll(const QStringList& names, const QDir& from, const QDir& to) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        const os::SystemError error = os::replaceFile(from.filePath(names.at(i)), to.filePath(names.at(i)));
        if (error.failed()) {
            // Undoes only the moves that succeeded: a failure at i = 2 puts back names 0 and 1.
            // The error returned stays that of the first failed move.
            for (qsizetype back = 0; back < i; ++back)
                (void)os::replaceFile(to.filePath(names.at(back)), from.filePath(names.at(back)));
            return error;
        }
    }
    return {};
}

// The message promises that the earlier pages are still there, so call it only before they are
// moved or after they have been put back.
[[noreturn]] void failSet(const QString& folder, const os::SystemError& error) {
    throw Error(QStringLiteral("Não foi possível gravar as páginas em \"%1\": %2. As páginas anteriores "
                               "foram mantidas.")
                    .arg(folder, error.text()));
}

QImage imageOf(const Page& page, qreal dpi, PageRenderer& renderer) {
    // Millimetres to inches to pixels, rounded: A4 portrait at 300 dpi gives 2480 × 3508.
    const QSize size(static_cast<int>(std::lround(page.sizeMm.width() / 25.4 * dpi)),
                     static_cast<int>(std::lround(page.sizeMm.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw Error(QStringLiteral("Não foi possível criar a imagem da página %1").arg(page.number));
    // PNG stores its resolution per metre: 300 dpi becomes 11811.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, so the paper must be painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(PageRenderer::mmToDevice(dpi));
    renderer.draw(page, painter);
    return image;
}

void save(const QImage& image, const QString& filePath) {
    OutputFile file(filePath);
    if (!image.save(&file.device(), "PNG")) {
        // Gives the cause of a failed write the first chance to be reported; the general message
        // below covers the other failures.
        file.checkWrites();
        throw Error(QStringLiteral("Não foi possível gravar a imagem \"%1\".").arg(filePath));
    }
    file.commit();
}

} // namespace

QImage PngExporter::toImage(const Page& page, qreal dpi) {
    PageRenderer renderer;
    return imageOf(page, dpi, renderer);
}

void PngExporter::write(const Page& page, const QString& filePath, qreal dpi) {
    save(toImage(page, dpi), filePath);
}

QString PngExporter::pageFileName(int number) {
    // Three is a minimum width: 7 gives pagina-007.png, 1000 gives pagina-1000.png.
    return QStringLiteral("pagina-%1.png").arg(number, 3, 10, QLatin1Char('0'));
}

void PngExporter::writePages(const Document& document, const QString& folder, qreal dpi,
                             const ExportProgress& progress) {
    // An empty set would replace the earlier pages with nothing.
    if (document.pageCount() == 0)
        throw UserError(
            QStringLiteral("O relatório não tem nenhuma página; nada foi gravado em \"%1\".").arg(folder));
    OutputTarget::checkFolder(folder);
    os::SystemError::clearLast();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\": %2.")
                        .arg(folder, os::SystemError::last().text()));
    const QDir target(folder);

    os::SystemError::clearLast();
    // Being inside the target keeps staging on the same file system, so pages can be moved by
    // renaming.
    QTemporaryDir staging(target.filePath(QStringLiteral(".r10-paginas-XXXXXX")));
    if (!staging.isValid())
        failSet(folder, os::SystemError::last());
    QStringList pages;
    // One renderer for the set: a line that recurs on the pages is shaped once.
    PageRenderer renderer;
    for (int index = 0; index < document.pageCount(); ++index) {
        const Page page = document.page(index);
        pages << pageFileName(page.number);
        save(imageOf(page, dpi, renderer), QDir(staging.path()).filePath(pages.last()));
        if (progress)
            progress(index + 1, document.pageCount());
    }

    static const QRegularExpression pageName(QStringLiteral("^pagina-\\d{3,}\\.png$"));
    // Lists every earlier page, not just the names about to be reused: when three pages replace
    // five, 004 and 005 must go too.
    const QStringList earlier = target.entryList(QDir::Files | QDir::Hidden | QDir::System).filter(pageName);
    // The earlier set waits aside until the new one is in place; it goes with this folder.
    os::SystemError::clearLast();
    QTemporaryDir aside(target.filePath(QStringLiteral(".r10-paginas-anteriores-XXXXXX")));
    if (!aside.isValid())
        failSet(folder, os::SystemError::last());
    if (const os::SystemError error = moveAll(earlier, target, QDir(aside.path())); error.failed())
        failSet(folder, error);
    // On failure moveAll() has already taken the new pages back out, which frees the names for the
    // earlier set.
    if (const os::SystemError error = moveAll(pages, QDir(staging.path()), target); error.failed()) {
        (void)moveAll(earlier, QDir(aside.path()), target);
        failSet(folder, error);
    }
}

} // namespace r10::report
