#pragma once

#include "platform/report/definition/ColumnLayout.h"
#include "platform/report/fill/FilledBand.h"

#include <deque>
#include <optional>

namespace r10::report {

class BandFiller;
struct Report;

// A child report as the placement of its subreport reads it. Its title and column heading are
// filled when the flow is made, each detail row when the placement first asks for it, and its
// summary once every row is filled (its sums need them all): a subreport of thousands of rows
// starts on its page before its last row is read. So is its column footer, unless it reads nothing
// of the rows (no objects, no event): then it is filled when first asked for. A flow is read while its band
// is placed, before the owning report moves on, so the child's pipeline stands where the flow left
// it; a band read twice (to find whether the flow fits, then to place it) is filled once.
class FilledFlow {
public:
    // Runs the child's before-print event and fills its title and column heading.
    FilledFlow(BandFiller& filler, Report& child);

    qreal leftMm() const { return m_leftMm; } // offset of its bands from the subreport's left edge
    const ColumnLayout& columns() const { return m_columns; }
    const std::optional<FilledBand>& title() const { return m_title; }
    const std::optional<FilledBand>& columnHeader() const { return m_columnHeader; }
    // The detail band printed `index`-th (rows whose band is hidden print none); null past the
    // last. The band stays where it is as later ones are filled, until let go.
    const FilledBand* detail(size_t index);
    // The placement is done with the details before `index` for good: they are let go, so that
    // a long flow holds about a page of rows. Asking for one of them again throws.
    void letGoBefore(size_t index);
    const std::optional<FilledBand>& columnFooter();
    const std::optional<FilledBand>& summary();

private:
    // Fills the current row and moves past it; false when no row was left.
    bool fillNextRow();
    void fillRemainingRows();

    BandFiller& m_filler;
    Report& m_child;
    qreal m_leftMm;
    ColumnLayout m_columns;
    std::optional<FilledBand> m_title;
    std::optional<FilledBand> m_columnHeader;
    std::deque<FilledBand> m_details; // from the detail m_firstKept on
    size_t m_firstKept = 0;
    bool m_rowsLeft;
    std::optional<std::optional<FilledBand>> m_columnFooter; // outer: filled yet
    std::optional<std::optional<FilledBand>> m_summary;
};

} // namespace r10::report
