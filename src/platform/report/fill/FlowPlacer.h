#pragma once

#include "platform/report/fill/FilledBand.h"
#include "platform/report/fill/FilledFlow.h"
#include "platform/report/fill/LayoutTarget.h"

namespace r10::report {

// Places filled bands and child reports on a target, breaking pages where they do not fit.
// xMm is the left edge of the band (or of the subreport) in mm from the page's left edge.
class FlowPlacer {
public:
    // A band without subreports is placed whole: on the next page when it does not fit in the
    // space left; one taller than a whole body runs over further pages. A band with subreports
    // keeps its own objects on its first page and lets the subreports run on; it ends at the
    // lowest of its design bottom and their ends.
    // A band omitted at a page's top is not placed where, after any page break, it would start
    // the body.
    static void placeBand(const FilledBand& band, qreal xMm, LayoutTarget& target);
    // Places a band at the target's position without any page break.
    static void placeBandHere(const FilledBand& band, qreal xMm, LayoutTarget& target);
    static void placeFlow(FilledFlow& flow, qreal xMm, LayoutTarget& target);
    // Whether the flow placed from yMm on the target's current page stays on that page. Reads the
    // flow only as far as the page reaches.
    static bool fitsFrom(FilledFlow& flow, qreal xMm, const LayoutTarget& target, qreal yMm);

private:
    // A band taller than the whole body of a page runs over as many pages as it needs, cut between
    // its elements and between the lines of its texts, so nothing is lost or drawn over a footer.
    static void placeAcrossPages(const FilledBand& band, qreal xMm, LayoutTarget& target);
    static void placeWithFlows(const FilledBand& band, qreal xMm, LayoutTarget& target);
    static void placeColumns(FilledFlow& flow, qreal originMm, LayoutTarget& target);
    // Whether the band, and then afterMm more, fit from the target's position on its page.
    static bool fitsWithNext(const FilledBand& band, qreal xMm, const LayoutTarget& target, qreal afterMm);
    // Height of the column heading and first detail of a flow (0 without either).
    static qreal firstRowHeight(FilledFlow& flow);
    static void addStatic(const FilledBand& band, const QPointF& originMm, int page, qreal bandBottomMm,
                          LayoutTarget& target);
};

} // namespace r10::report
