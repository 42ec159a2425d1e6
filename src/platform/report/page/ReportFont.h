#pragma once

#include "platform/report/page/TextStyle.h"

#include <QFont>

namespace r10::report {

// The QFont that both measures and draws a TextStyle. Text is resolved at a fixed pixel size
// (kUnitsPerPt font pixels per point, no hinting) whatever the paint device, and drawn under a
// painter scale of kMmPerUnit, so the layout's line breaks and widths hold on screen, PNG, PDF
// and printer alike. Needs a QGuiApplication.
class ReportFont {
public:
    static constexpr qreal kUnitsPerPt = 64.0;
    // Length in mm of one font unit (one font pixel of the resolved QFont).
    static constexpr qreal kMmPerUnit = 25.4 / 72.0 / kUnitsPerPt;

    static QFont font(const TextStyle& style);

    // Makes "Arial" resolve to Liberation Sans, its metric twin, when Arial itself is not
    // installed: the system's Liberation Sans, else the faces in the folder "fonts" beside the
    // module. Called by font(); idempotent and cheap after the first call.
    static void ensureFonts();
};

} // namespace r10::report
