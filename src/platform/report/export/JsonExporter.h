#pragma once

#include "platform/report/export/ExportProgress.h"
#include "platform/report/page/Document.h"

#include <QByteArray>
#include <QString>

namespace r10::report {

// A stable text dump of a page model, for tests and for comparing generations: keys in a fixed
// order, lengths in mm rounded to 0.001. The format is described in docs/page-model-json.md.
class JsonExporter {
public:
    static QByteArray toJson(const Document& document);
    // Writes the dump page by page (only one page's text is held at a time). Throws r10::Error
    // when the file cannot be written; an existing file is then left untouched.
    static void write(const Document& document, const QString& filePath, const ExportProgress& progress = {});

private:
    // Hands the dump to sink in pieces, a page at a time.
    static void dump(const Document& document, const std::function<void(const QByteArray&)>& sink,
                     const ExportProgress& progress);
};

} // namespace r10::report
