#pragma once

#include "platform/report/definition/PageSetup.h"
#include "platform/report/fill/LayoutTarget.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/page/Document.h"

#include <functional>
#include <vector>

namespace r10::report {

// The pages of a main report as they are built (the emit-page step). The report filler supplies
// what starts and ends a page (headers, repeated group headers, footer); the body of a page runs
// from the foot of those headers to the top of the page footer.
class PageBuilder : public LayoutTarget {
public:
    // footerHeightMm is reserved at the foot of every page's printable area.
    PageBuilder(const PageSetup& setup, qreal footerHeightMm, TextMeasurer& measurer);

    // Called with the new page current and y() at its top margin; places the page's headers.
    std::function<void()> onPageStart;
    // Called before a page is left; places its footer (see footerTopMm()).
    std::function<void()> onPageEnd;

    void start();
    // Ends the last page, resolves page numbers and hands the pages over.
    Document finish(const QString& title);

    // Pages no further band can reach: every page before the current one.
    int completedPages() const { return static_cast<int>(m_pages.size()) - 1; }
    // A copy of a completed page whose page numbers read as far as they are known: "Página N de …"
    // until finish() knows the count.
    Page provisionalPage(int index) const;

    qreal footerTopMm() const { return m_footerTop; }
    qreal leftMm() const { return m_setup.marginsMm.left(); }

    qreal topMm() const override { return m_top; }
    qreal bottomMm() const override { return m_footerTop; }
    int pageIndex() const override { return static_cast<int>(m_pages.size()) - 1; }
    int addElement(int page, const StaticPart& part, const QPointF& offsetMm) override;
    void stretchElement(int page, int index, qreal bottomMm) override;
    void breakPage() override;

private:
    struct PendingNumber {
        int index;
        SystemVariableKind variable;
        bool autoSize;
    };

    void startPage();
    // Lays out the page numbers of page `index` for pageCount pages (0: not known yet).
    void resolveNumbers(Page& page, int index, int pageCount) const;

    PageSetup m_setup;
    qreal m_footerTop;
    qreal m_top = 0.0;
    TextMeasurer& m_measurer;
    std::vector<Page> m_pages;
    // Per page, its page-number texts still to be laid out.
    std::vector<std::vector<PendingNumber>> m_pendingNumbers;
    bool m_inPageSetup = false;
};

} // namespace r10::report
