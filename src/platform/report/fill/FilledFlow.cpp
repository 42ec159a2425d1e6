/*
 * Walks a child report's pipeline forward once and turns its rows into filled bands on demand.
 * Requests for a detail pull rows through fillNextRow() into a deque, while the footer and the
 * summary may drain the remaining rows into that same deque. Every band is filled by the one
 * shared filler, so the order of requests also decides the order in which bands are filled.
 */
#include "platform/report/fill/FilledFlow.h"

#include "platform/report/definition/Report.h"
#include "platform/report/fill/BandFiller.h"

#include <stdexcept>

namespace r10::report {

namespace {

std::optional<FilledBand> fillOptional(BandFiller& filler, std::optional<Band>& band, Report& owner) {
    return band ? filler.fillBand(*band, owner) : std::nullopt;
}

} // namespace

FilledFlow::FilledFlow(BandFiller& filler, Report& child)
    : m_filler(filler)
    , m_child(child)
    , m_leftMm(child.pageSetup.marginsMm.left())
    , m_columns(child.columns) {
    m_filler.run(child.beforePrint);
    m_filler.resetSums(child);
    if (child.pipeline)
        child.pipeline->first();
    // Filled with the pipeline on its first row and no row accumulated yet.
    m_title = fillOptional(m_filler, child.title, child);
    m_columnHeader = fillOptional(m_filler, child.columnHeader, child);
    // A child report without a pipeline prints its detail once.
    m_rowsLeft = !child.pipeline || !child.pipeline->eof();
}

bool FilledFlow::fillNextRow() {
    if (!m_rowsLeft)
        return false;
    // A row that yields no band adds nothing to m_details, yet it is still passed to
    // accumulateSums() and stepped over.
    if (std::optional<FilledBand> detail = fillOptional(m_filler, m_child.detail, m_child))
        m_details.push_back(std::move(*detail));
    m_filler.accumulateSums(m_child);
    if (m_child.pipeline) {
        m_child.pipeline->next();
        m_rowsLeft = !m_child.pipeline->eof();
    } else {
        m_rowsLeft = false;
    }
    return true;
}

const FilledBand* FilledFlow::detail(size_t index) {
    if (index < m_firstKept)
        throw std::logic_error("FilledFlow::detail: the detail was let go");
    // With m_firstKept at 40, index 42 gives 2, so rows are read until three bands are held; a
    // hidden row adds none, hence the loop.
    const size_t kept = index - m_firstKept;
    while (m_details.size() <= kept && fillNextRow()) {
    }
    return kept < m_details.size() ? &m_details[kept] : nullptr;
}

void FilledFlow::letGoBefore(size_t index) {
    while (m_firstKept < index && !m_details.empty()) {
        m_details.pop_front();
        ++m_firstKept;
    }
}

void FilledFlow::fillRemainingRows() {
    while (fillNextRow()) {
    }
}

const std::optional<FilledBand>& FilledFlow::columnFooter() {
    if (!m_columnFooter) {
        const std::optional<Band>& footer = m_child.columnFooter;
        // placeColumns() asks for the footer before its first detail, so such a footer makes it
        // hold all the rows at once.
        if (footer && (!footer->objects.empty() || footer->beforePrint))
            fillRemainingRows();
        m_columnFooter = fillOptional(m_filler, m_child.columnFooter, m_child);
    }
    return *m_columnFooter;
}

const std::optional<FilledBand>& FilledFlow::summary() {
    if (!m_summary) {
        // Keeps the footer filled before the summary even when the placement has not asked for it.
        columnFooter();
        fillRemainingRows();
        m_summary = fillOptional(m_filler, m_child.summary, m_child);
    }
    return *m_summary;
}

} // namespace r10::report
