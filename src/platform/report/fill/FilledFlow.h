#pragma once

#include "platform/report/definition/ColumnLayout.h"
#include "platform/report/fill/FilledBand.h"

#include <optional>
#include <vector>

namespace r10::report {

// A child report filled in full: the bands it printed, in order, ready to be placed from the
// point where its subreport starts.
struct FilledFlow {
    qreal leftMm = 0.0; // offset of its bands from the subreport's left edge
    ColumnLayout columns;
    std::optional<FilledBand> title;
    std::optional<FilledBand> columnHeader;
    std::vector<FilledBand> details;
    std::optional<FilledBand> columnFooter;
    std::optional<FilledBand> summary;
};

} // namespace r10::report
