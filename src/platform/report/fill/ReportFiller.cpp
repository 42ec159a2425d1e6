#include "platform/report/fill/ReportFiller.h"

#include "platform/report/fill/BandFiller.h"
#include "platform/report/fill/FlowPlacer.h"
#include "platform/report/fill/PageBuilder.h"

namespace r10::report {

namespace {

// One fill of a main report: the driver of groups, details and pages.
class MainFill {
public:
    MainFill(Report& report, BandFiller& filler, TextMeasurer& measurer)
        : m_report(report)
        , m_filler(filler)
        , m_pages(report.pageSetup, report.pageFooter ? report.pageFooter->heightMm : 0.0, measurer) {
        m_pages.onPageStart = [this] { startPage(); };
        m_pages.onPageEnd = [this] { endPage(); };
    }

    Document run() {
        m_filler.run(m_report.beforePrint);
        m_filler.resetSums(m_report);
        DataPipeline* pipeline = m_report.pipeline;
        if (pipeline)
            pipeline->first();
        m_pages.start();
        place(present(m_report.title));
        if (!pipeline)
            printDetail();
        else if (!pipeline->eof())
            walkRows(*pipeline);
        place(present(m_report.summary));
        return m_pages.finish(QStringLiteral("Report"));
    }

private:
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

    void walkRows(DataPipeline& pipeline) {
        const size_t groupCount = m_report.groups.size();
        size_t opening = 0;
        bool firstRow = true;
        while (!pipeline.eof()) {
            for (size_t level = opening; level < groupCount; ++level) {
                Group& group = m_report.groups[level];
                place(&group.header, group.newPage && !firstRow);
                m_openGroups = level + 1;
            }
            firstRow = false;
            printDetail();
            const std::vector<QVariant> before = groupValues(pipeline);
            pipeline.next();
            const bool atEnd = pipeline.eof();
            opening = atEnd ? 0 : changedLevel(before, groupValues(pipeline));
            if (opening == groupCount)
                continue;
            // Footers print with the group's last row current.
            if (!atEnd)
                pipeline.prior();
            for (size_t level = groupCount; level-- > opening;) {
                place(&m_report.groups[level].footer);
                m_openGroups = level;
            }
            if (!atEnd)
                pipeline.next();
        }
    }

    Report& m_report;
    BandFiller& m_filler;
    PageBuilder m_pages;
    size_t m_openGroups = 0;
    int m_detailsOnPage = 0;
};

} // namespace

ReportFiller::ReportFiller()
    : ReportFiller(Options()) {}

ReportFiller::ReportFiller(Options options)
    : m_options(std::move(options)) {}

Document ReportFiller::fill(Report& report) {
    const ValueFormatter formatter(m_options.locale);
    m_eventLog.clear();
    BandFiller filler(m_measurer, formatter, m_options.printTime, m_eventLog);
    return MainFill(report, filler, m_measurer).run();
}

} // namespace r10::report
