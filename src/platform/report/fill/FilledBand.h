#pragma once

#include "platform/report/definition/PrintObject.h"
#include "platform/report/page/Element.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace r10::report {

class FilledFlow;

// An element of a filled band, in mm from the band's top-left corner.
struct StaticPart {
    Element element;
    // >= 0: a box or line whose bottom follows the band's actual bottom, keeping this gap.
    qreal stretchBottomGapMm = -1.0;
    // A page-number text, resolved once the page (and, for "page N of M", the count) is known.
    std::optional<SystemVariableKind> pageVariable;
    // That text sizes its width to the number, its aligned edge in place (the object's auto size).
    bool pageVariableAutoSize = false;
};

// A subreport of a filled band: its child report, filled as the band's placement reads it.
struct FlowPart {
    QString object;
    QPointF posMm; // from the band's top-left corner
    bool keepTogether = false;
    int anchor = -1; // index in the band's parts of the subreport this one shifts relative to
    qreal gapMm = 0.0;
    std::shared_ptr<FilledFlow> flow;
};

using BandPart = std::variant<StaticPart, FlowPart>;

// One printing of a band: its events have run and its objects have taken their values; what is
// left is to place it on a page.
struct FilledBand {
    QString name;
    // Height with its own stretching content (wrapped texts, regions); subreports add to it
    // only when placed.
    qreal heightMm = 0.0;
    bool newPage = false;
    bool omitAtPageTop = false;  // Band::omitAtPageTop
    std::vector<BandPart> parts; // drawing order

    bool hasFlows() const {
        for (const BandPart& part : parts) {
            if (std::holds_alternative<FlowPart>(part))
                return true;
        }
        return false;
    }
};

} // namespace r10::report
