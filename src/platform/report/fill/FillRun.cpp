#include "platform/report/fill/FillRun.h"

#include "platform/os/Fiber.h"
#include "platform/report/definition/Report.h"
#include "platform/report/fill/BandFiller.h"
#include "platform/report/fill/FlowPlacer.h"
#include "platform/report/fill/PageBuilder.h"

#include <QScopeGuard>

namespace r10::report {

// One fill of a main report: the driver of groups, details and pages. It runs on a fiber of its
// own, which hands control back after every row of the pipeline and every completed page, even
// from deep inside a subreport of thousands of rows.
class FillRun::Fill {
public:
    Fill(Report& report, TextMeasurer& measurer, const QLocale& locale, const QDateTime& printTime,
         QStringList& eventLog)
        : m_report(report)
        , m_formatter(locale)
        , m_filler(measurer, m_formatter, printTime, eventLog)
        , m_pages(report.pageSetup, report.pageFooter ? report.pageFooter->heightMm : 0.0, measurer) {
        m_pages.onPageStart = [this] { startPage(); };
        m_pages.onPageEnd = [this] { endPage(); };
        m_pages.onPageCompleted = [this] { m_fiber.suspend(); };
    }

    // Runs until the next row or page is done; false once the fill has finished.
    bool resume() { return m_fiber.resume(); }

    void abandon() { m_stage = Stage::Finished; }
    bool finished() const { return m_stage == Stage::Finished; }
    int completedPages() const { return finished() ? m_document.pageCount() : m_pages.completedPages(); }
    Document pages() const { return finished() ? m_document : m_pages.document(); }
    Document takeDocument() { return std::move(m_document); }

private:
    enum class Stage { Start, Rows, End, Finished };

    void run() {
        const auto ended = qScopeGuard([this] { m_filler.run(m_report.afterPrint); });
        while (step())
            m_fiber.suspend();
    }

    bool step() {
        switch (m_stage) {
        case Stage::Start:
            begin();
            break;
        case Stage::Rows:
            walkRow(*m_report.pipeline);
            if (m_report.pipeline->eof())
                m_stage = Stage::End;
            break;
        case Stage::End:
            place(present(m_report.summary));
            m_document = m_pages.finish(m_report.documentName);
            m_stage = Stage::Finished;
            break;
        case Stage::Finished:
            break;
        }
        return m_stage != Stage::Finished;
    }

    void begin() {
        m_filler.run(m_report.beforePrint);
        m_filler.resetSums(m_report);
        DataPipeline* pipeline = m_report.pipeline;
        if (pipeline)
            pipeline->first();
        m_pages.start();
        place(present(m_report.title));
        if (!pipeline)
            printDetail();
        m_stage = pipeline && !pipeline->eof() ? Stage::Rows : Stage::End;
    }

    static Band* present(std::optional<Band>& band) { return band ? &*band : nullptr; }

    void place(Band* band, bool newPage = false) {
        if (!band)
            return;
        // Break before filling, so the new page's header events run before this band's.
        if ((newPage || band->newPage) && !m_pages.atTop())
            m_pages.breakPage();
        if (std::optional<FilledBand> filled = m_filler.fillBand(*band, m_report))
            FlowPlacer::placeBand(*filled, m_pages.leftMm(), m_pages);
    }

    void placeHere(Band* band) {
        if (!band)
            return;
        if (std::optional<FilledBand> filled = m_filler.fillBand(*band, m_report))
            FlowPlacer::placeBandHere(*filled, m_pages.leftMm(), m_pages);
    }

    void startPage() {
        m_detailsOnPage = 0;
        placeHere(present(m_report.pageHeader));
        placeHere(present(m_report.columnHeader));
        for (size_t i = 0; i < m_openGroups; ++i) {
            if (m_report.groups[i].reprintHeader)
                placeHere(&m_report.groups[i].header);
        }
    }

    void endPage() {
        if (!m_report.pageFooter)
            return;
        m_pages.setY(m_pages.footerTopMm());
        placeHere(present(m_report.pageFooter));
    }

    std::vector<QVariant> groupValues(const DataPipeline& pipeline) const {
        std::vector<QVariant> values;
        for (const Group& group : m_report.groups)
            values.push_back(pipeline.value(group.field));
        return values;
    }

    // Index of the outermost group whose value differs; the group count when none does.
    static size_t changedLevel(const std::vector<QVariant>& before, const std::vector<QVariant>& after) {
        size_t level = 0;
        while (level < before.size() && before[level] == after[level])
            ++level;
        return level;
    }

    void printDetail() {
        if (m_report.maxDetailsPerPage > 0 && m_detailsOnPage >= m_report.maxDetailsPerPage)
            m_pages.breakPage();
        place(present(m_report.detail));
        ++m_detailsOnPage;
        m_filler.accumulateSums(m_report);
    }

    // One row: the headers of the groups it opens, its detail, and the footers of the groups it
    // closes; the pipeline then stands on the next row.
    void walkRow(DataPipeline& pipeline) {
        const size_t groupCount = m_report.groups.size();
        for (size_t level = m_opening; level < groupCount; ++level) {
            Group& group = m_report.groups[level];
            place(&group.header, group.newPage && !m_firstRow);
            m_openGroups = level + 1;
        }
        m_firstRow = false;
        printDetail();
        const std::vector<QVariant> before = groupValues(pipeline);
        pipeline.next();
        const bool atEnd = pipeline.eof();
        m_opening = atEnd ? 0 : changedLevel(before, groupValues(pipeline));
        if (m_opening == groupCount)
            return;
        // Footers print with the group's last row current.
        if (!atEnd)
            pipeline.prior();
        for (size_t level = groupCount; level-- > m_opening;) {
            place(&m_report.groups[level].footer);
            m_openGroups = level;
        }
        if (!atEnd)
            pipeline.next();
    }

    Report& m_report;
    const ValueFormatter m_formatter;
    BandFiller m_filler;
    PageBuilder m_pages;
    Stage m_stage = Stage::Start;
    Document m_document;
    size_t m_openGroups = 0;
    int m_detailsOnPage = 0;
    // Level of the outermost group the current row opens, and whether it is the first row.
    size_t m_opening = 0;
    bool m_firstRow = true;
    // Last: a run destroyed while suspended unwinds the fill before its parts go.
    os::Fiber m_fiber{[this](os::Fiber&) { run(); }};
};

FillRun::FillRun(Report& report, TextMeasurer& measurer, const QLocale& locale, const QDateTime& printTime,
                 QStringList& eventLog)
    : m_fill(std::make_unique<Fill>(report, measurer, locale, printTime, eventLog)) {}

FillRun::FillRun(FillRun&&) noexcept = default;
FillRun& FillRun::operator=(FillRun&&) noexcept = default;
FillRun::~FillRun() = default;

bool FillRun::step() {
    try {
        return m_fill->resume();
    } catch (...) {
        m_fill->abandon();
        throw;
    }
}

bool FillRun::finished() const {
    return m_fill->finished();
}

int FillRun::completedPages() const {
    return m_fill->completedPages();
}

Document FillRun::pages() const {
    return m_fill->pages();
}

Document FillRun::takeDocument() {
    return m_fill->takeDocument();
}

} // namespace r10::report
