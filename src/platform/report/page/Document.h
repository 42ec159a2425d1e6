#pragma once

#include "platform/report/page/Page.h"

#include <QString>

#include <vector>

namespace r10::report {

// The pages of one generation of a report. Generated once, then shown, printed and exported as
// often as needed; copying a Document is cheap enough for preview and print to share one.
struct Document {
    // Job name for printers and title for PDF files.
    QString title = QStringLiteral("Report");
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

} // namespace r10::report
