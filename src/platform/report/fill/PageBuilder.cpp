/*
 * Builds one page at a time in m_current and appends it to m_document when it ends. Page-number
 * texts are remembered per page in m_pendingNumbers, laid out without a count when their page
 * closes, and laid out again in finish() with the real one. start() has to come before any
 * placing, and finish() closes the last page and gives the document away.
 */
#include "platform/report/fill/PageBuilder.h"

#include "platform/report/fill/BandFiller.h"

#include <optional>

namespace r10::report {

PageBuilder::PageBuilder(const PageSetup& setup, qreal footerHeightMm, TextMeasurer& measurer)
    : m_setup(setup)
    , m_footerTop(setup.paperMm.height() - setup.marginsMm.bottom() - footerHeightMm)
    , m_measurer(measurer) {}

void PageBuilder::start() {
    startPage();
}

void PageBuilder::startPage() {
    m_current = Page();
    m_current.number = m_document.pageCount() + 1;
    m_current.sizeMm = m_setup.paperMm;
    // addElement() looks up the page's list by index, so it must exist before the headers are
    // placed.
    m_pendingNumbers.emplace_back();
    setY(m_setup.marginsMm.top());
    // Headers that do not fit are drawn over the body rather than starting yet another page.
    m_inPageSetup = true;
    // The top moves down as headers are placed: with a 10 mm margin, 15 mm of page headers and a 6
    // mm repeated heading it is 10, then 25, then 31.
    m_top = y();
    if (onPageStart)
        onPageStart();
    m_top = y();
    runRepeats();
    m_top = y();
    m_inPageSetup = false;
}

void PageBuilder::breakPage() {
    // Callers notice a refused break by pageIndex() staying the same.
    if (m_inPageSetup)
        return;
    // Content placed by onPageEnd must not break the page that is being closed.
    m_inPageSetup = true;
    if (onPageEnd)
        onPageEnd();
    m_inPageSetup = false;
    const int index = pageIndex();
    for (const PendingNumber& pending : m_pendingNumbers.at(static_cast<size_t>(index)))
        m_current.elements.at(static_cast<size_t>(pending.index)) = numberText(pending, index, 0);
    // Appended before startPage(), which takes the next page's number from the document's page
    // count.
    m_document.appendPage(m_current);
    startPage();
    if (onPageCompleted)
        onPageCompleted();
}

int PageBuilder::addElement(int page, const StaticPart& part, const QPointF& offsetMm) {
    Element element = part.element;
    translateElement(element, offsetMm);
    std::optional<PendingNumber> number;
    // Copied after the move, so the kept text is in page coordinates; its index is set once the
    // element has been added.
    if (part.pageVariable)
        number =
            PendingNumber{0, std::get<TextElement>(element), *part.pageVariable, part.pageVariableAutoSize};
    int index = 0;
    if (page == pageIndex()) {
        m_current.elements.push_back(std::move(element));
        index = static_cast<int>(m_current.elements.size()) - 1;
    } else {
        // This page has already been through breakPage(), so its number is laid out now rather
        // than left blank until finish().
        if (number)
            element = numberText(*number, page, 0);
        index = m_document.addElement(page, std::move(element));
    }
    if (number) {
        number->index = index;
        m_pendingNumbers.at(static_cast<size_t>(page)).push_back(std::move(*number));
    }
    return index;
}

void PageBuilder::stretchElement(int page, int index, qreal bottomMm) {
    const auto stretch = [bottomMm](Element& element) {
        if (auto* box = std::get_if<BoxElement>(&element)) {
            // A bottom above the top would turn the box over: top 50 with bottom 45 gives bottom
            // 50, a height of zero.
            box->rectMm.setBottom(std::max(box->rectMm.top(), bottomMm));
        } else if (auto* line = std::get_if<LineElement>(&element)) {
            line->lineMm.setP2(QPointF(line->lineMm.x2(), std::max(line->lineMm.y1(), bottomMm)));
        }
    };
    if (page == pageIndex()) {
        stretch(m_current.elements.at(static_cast<size_t>(index)));
        return;
    }
    // A band's boxes behind a subreport that ran on to later pages: read back, once per such band.
    Element element = m_document.page(page).elements.at(static_cast<size_t>(index));
    stretch(element);
    m_document.replaceElement(page, index, std::move(element));
}

TextElement PageBuilder::numberText(const PendingNumber& pending, int pageIndex, int pageCount) const {
    TextElement text = pending.placed;
    // Each layout starts from the text as first placed, so an auto-sized width from the earlier
    // pass does not carry over into the final one.
    const TextElement laidOut =
        m_measurer.layout(BandFiller::pageText(pending.variable, pageIndex + 1, pageCount), text.style,
                          text.rectMm, false, pending.autoSize);
    text.rectMm = laidOut.rectMm;
    text.text = laidOut.text;
    text.lines = laidOut.lines;
    return text;
}

Document PageBuilder::finish(const QString& title) {
    m_inPageSetup = true;
    if (onPageEnd)
        onPageEnd();
    m_inPageSetup = false;
    m_document.appendPage(m_current);
    m_current = Page();
    const int count = m_document.pageCount();
    for (int index = 0; index < count; ++index) {
        // Runs after the last page is appended, since only then is the count right; the last
        // page's own numbers are laid out here for the first time.
        for (const PendingNumber& pending : m_pendingNumbers.at(static_cast<size_t>(index)))
            m_document.replaceElement(index, pending.index, numberText(pending, index, count));
    }
    m_pendingNumbers.clear();
    Document document = std::move(m_document);
    document.title = title;
    return document;
}

} // namespace r10::report
