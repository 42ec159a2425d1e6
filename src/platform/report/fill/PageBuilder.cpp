#include "platform/report/fill/PageBuilder.h"

#include "platform/report/fill/BandFiller.h"

namespace r10::report {

PageBuilder::PageBuilder(const PageSetup& setup, qreal footerHeightMm, TextMeasurer& measurer)
    : m_setup(setup)
    , m_footerTop(setup.paperMm.height() - setup.marginsMm.bottom() - footerHeightMm)
    , m_measurer(measurer) {}

void PageBuilder::start() {
    startPage();
}

void PageBuilder::startPage() {
    Page page;
    page.number = static_cast<int>(m_pages.size()) + 1;
    page.sizeMm = m_setup.paperMm;
    m_pages.push_back(std::move(page));
    m_pendingNumbers.emplace_back();
    setY(m_setup.marginsMm.top());
    // Headers that do not fit are drawn over the body rather than starting yet another page.
    m_inPageSetup = true;
    m_top = y();
    if (onPageStart)
        onPageStart();
    m_top = y();
    runRepeats();
    m_top = y();
    m_inPageSetup = false;
}

void PageBuilder::breakPage() {
    if (m_inPageSetup)
        return;
    m_inPageSetup = true;
    if (onPageEnd)
        onPageEnd();
    m_inPageSetup = false;
    startPage();
}

int PageBuilder::addElement(int page, const StaticPart& part, const QPointF& offsetMm) {
    std::vector<Element>& elements = m_pages.at(static_cast<size_t>(page)).elements;
    elements.push_back(part.element);
    translateElement(elements.back(), offsetMm);
    const int index = static_cast<int>(elements.size()) - 1;
    if (part.pageVariable)
        m_pendingNumbers.at(static_cast<size_t>(page))
            .push_back({index, *part.pageVariable, part.pageVariableAutoSize});
    return index;
}

void PageBuilder::stretchElement(int page, int index, qreal bottomMm) {
    Element& element = m_pages.at(static_cast<size_t>(page)).elements.at(static_cast<size_t>(index));
    if (auto* box = std::get_if<BoxElement>(&element)) {
        box->rectMm.setBottom(std::max(box->rectMm.top(), bottomMm));
    } else if (auto* line = std::get_if<LineElement>(&element)) {
        line->lineMm.setP2(QPointF(line->lineMm.x2(), std::max(line->lineMm.y1(), bottomMm)));
    }
}

Page PageBuilder::provisionalPage(int index) const {
    Page page = m_pages.at(static_cast<size_t>(index));
    resolveNumbers(page, index, 0);
    return page;
}

void PageBuilder::resolveNumbers(Page& page, int index, int pageCount) const {
    for (const PendingNumber& pending : m_pendingNumbers.at(static_cast<size_t>(index))) {
        auto& text = std::get<TextElement>(page.elements.at(static_cast<size_t>(pending.index)));
        const TextElement laidOut =
            m_measurer.layout(BandFiller::pageText(pending.variable, index + 1, pageCount), text.style,
                              text.rectMm, false, pending.autoSize);
        text.rectMm = laidOut.rectMm;
        text.text = laidOut.text;
        text.lines = laidOut.lines;
    }
}

Document PageBuilder::finish(const QString& title) {
    m_inPageSetup = true;
    if (onPageEnd)
        onPageEnd();
    m_inPageSetup = false;
    const int count = static_cast<int>(m_pages.size());
    for (int index = 0; index < count; ++index)
        resolveNumbers(m_pages[static_cast<size_t>(index)], index, count);
    m_pendingNumbers.clear();
    Document document;
    document.title = title;
    for (Page& page : m_pages)
        document.appendPage(page);
    m_pages.clear();
    return document;
}

} // namespace r10::report
