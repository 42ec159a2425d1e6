#pragma once

#include "platform/report/page/Document.h"

#include <QString>

namespace r10::app {

// Writes the pages as FOLDER/pagina-001.png ... at dpi; a failure removes the pages already
// written. Throws r10::Error.
void writePngPages(const report::Document& document, const QString& folder, qreal dpi);

} // namespace r10::app
