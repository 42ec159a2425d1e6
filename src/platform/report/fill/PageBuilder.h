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
// from the foot of those headers to the top of the page footer. Only the page being built is held
// here: each page goes to the Document as the next one starts, and the few later changes to it
// (parts placed behind a subreport that ran on, page numbers) go there too. A page's numbers read
// as far as they are known when it goes there ("Página N de …"), and in full once finish() knows
// the count.
class PageBuilder : public LayoutTarget {
public:
    // footerHeightMm is reserved at the foot of every page's printable area.
    PageBuilder(const PageSetup& setup, qreal footerHeightMm, TextMeasurer& measurer);

    // Called with the new page current and y() at its top margin; places the page's headers.
    std::function<void()> onPageStart;
    // Called before a page is left; places its footer (see footerTopMm()).
    std::function<void()> onPageEnd;
    // Called once a page is complete and the next one set up (completedPages() has grown).
    std::function<void()> onPageCompleted;

    void start();
    // Ends the last page, resolves page numbers and hands the pages over.
    Document finish(const QString& title);

    // Pages no further band can reach but for the late changes above: every page before the
    // current one.
    int completedPages() const { return m_document.pageCount(); }
    // The completed pages (a handle on the pages finish() hands over).
    const Document& document() const { return m_document; }

    qreal footerTopMm() const { return m_footerTop; }
    qreal leftMm() const { return m_setup.marginsMm.left(); }

    qreal topMm() const override { return m_top; }
    qreal bottomMm() const override { return m_footerTop; }
    int pageIndex() const override { return m_document.pageCount(); }
    int addElement(int page, const StaticPart& part, const QPointF& offsetMm) override;
    void stretchElement(int page, int index, qreal bottomMm) override;
    void breakPage() override;

private:
    // A page-number text as placed, to be laid out again once its number and the count are known.
    struct PendingNumber {
        int index = 0;
        TextElement placed;
        SystemVariableKind variable = SystemVariableKind::PageNumber;
        bool autoSize = false;
    };

    void startPage();
    // Page-number text `pending` of page `pageIndex` for pageCount pages (0: not known yet).
    TextElement numberText(const PendingNumber& pending, int pageIndex, int pageCount) const;

    PageSetup m_setup;
    qreal m_footerTop;
    qreal m_top = 0.0;
    TextMeasurer& m_measurer;
    Document m_document;
    Page m_current;
    // Per page, its page-number texts still to be laid out.
    std::vector<std::vector<PendingNumber>> m_pendingNumbers;
    bool m_inPageSetup = false;
};

} // namespace r10::report
