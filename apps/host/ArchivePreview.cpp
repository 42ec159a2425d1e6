/*
 * Reads a saved report and shows it in the preview window, giving the window its metadata before
 * its document.
 */
#include "ArchivePreview.h"

#include "forms/TCF_Preview7.h"
#include "platform/core/Error.h"
#include "platform/os/Console.h"
#include "platform/report/archive/ReportArchive.h"

namespace r10::host {

int showArchive(const QString& filePath) {
    // Declared before the try and before preview, since the lambda below only refers to it.
    report::ReportArchive::Contents contents;
    try {
        contents = report::ReportArchive::read(filePath);
    } catch (const Error& error) {
        os::writeErrorLine(QStringLiteral("r10host: ") + error.message());
        return 1;
    }
    forms::TCF_Preview7 preview;
    preview.setArchiveMetadata(contents.metadata);
    preview.Execute([&contents] { return contents.document; });
    return 0;
}

} // namespace r10::host
