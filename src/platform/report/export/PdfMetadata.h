#pragma once

#include <QDateTime>
#include <QString>

namespace r10::report {

// The document properties a PDF carries, in its information dictionary and in its XMP metadata
// alike, so that archives and viewers find the same values in both.
struct PdfMetadata {
    QString title;     // empty: the document's title
    QString author;    // the user who produced the file
    QString subject;   // what the document holds
    QString creator;   // empty: "R10 <version>"
    QDateTime created; // invalid: the moment the file is written
    // PDF/A-1b (ISO 19005-1, level B) for long-term archiving, instead of plain PDF 1.4.
    bool pdfA = false;
};

} // namespace r10::report
