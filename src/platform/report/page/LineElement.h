#pragma once

#include "platform/report/page/BoxElement.h"

#include <QColor>
#include <QLineF>
#include <QString>

namespace r10::report {

// A straight line as placed on a page.
struct LineElement {
    QLineF lineMm; // end points in mm from the page's top-left corner
    QColor color = Qt::black;
    qreal widthMm = kThinLineMm;
    QString object;
    QString band;
};

} // namespace r10::report
