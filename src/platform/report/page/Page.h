#pragma once

#include "platform/report/page/Element.h"

#include <QSizeF>

#include <vector>

namespace r10::report {

// One generated page: a flat list of primitives in absolute mm. Nothing in it depends on a device.
struct Page {
    int number = 1;                       // 1-based
    QSizeF sizeMm = QSizeF(297.0, 210.0); // paper size as printed (A4 landscape by default)
    std::vector<Element> elements;        // drawing order
};

} // namespace r10::report
