/*
 * Places filled bands, and the child reports inside them, on a LayoutTarget whose y is the running
 * cursor: each routine starts from it and leaves it below what it placed. placeBand settles page
 * breaks, then passes the band to placeBandHere or, when it is too tall, to placeAcrossPages. A
 * band with subreports goes through placeWithFlows to placeFlow, which calls placeBand for the
 * child's own bands, so nested subreports recurse. Fit tests run this same code on a
 * MeasureTarget, where PageBroken means that the content does not fit. Rows are let go only when
 * the target is not measuring, so a trial can be followed by the real placement.
 */
#include "platform/report/fill/FlowPlacer.h"

#include "platform/core/Error.h"
#include "platform/report/fill/MeasureTarget.h"

#include <algorithm>

namespace r10::report {

void FlowPlacer::addStatic(const FilledBand& band, const QPointF& originMm, int page, qreal bandBottomMm,
                           LayoutTarget& target) {
    for (const BandPart& part : band.parts) {
        const auto* item = std::get_if<StaticPart>(&part);
        if (!item)
            continue;
        const int index = target.addElement(page, *item, originMm);
        // A negative gap marks a part that keeps its size, and a negative index leaves nothing to
        // stretch. With the band's bottom at 70 and a gap of 2, the part's bottom goes to 68.
        if (item->stretchBottomGapMm >= 0.0 && index >= 0)
            target.stretchElement(page, index, bandBottomMm - item->stretchBottomGapMm);
    }
}

// Makes no fit test of its own, so the caller must have chosen the spot. Only a band with
// subreports can still move to another page from here.
void FlowPlacer::placeBandHere(const FilledBand& band, qreal xMm, LayoutTarget& target) {
    if (band.hasFlows()) {
        placeWithFlows(band, xMm, target);
        return;
    }
    const qreal top = target.y();
    addStatic(band, QPointF(xMm, top), target.pageIndex(), top + band.heightMm, target);
    target.setY(top + band.heightMm);
}

void FlowPlacer::placeBand(const FilledBand& band, qreal xMm, LayoutTarget& target) {
    if (band.newPage && !target.atTop())
        target.breakPage();
    // The height tested leaves out what subreports will add, so a band with subreports needs room
    // just for its own content to start on this page.
    if (!target.fits(band.heightMm) && !target.atTop())
        target.breakPage();
    // Tested after both breaks, because a break may be what brings the band to the page top. The
    // cursor stays put, so an omitted band takes no space.
    if (band.omitAtPageTop && target.atTop())
        return;
    if (!band.hasFlows() && !target.fits(band.heightMm))
        placeAcrossPages(band, xMm, target);
    else
        placeBandHere(band, xMm, target);
}

namespace {

// Detail `index` of the flow is on its page for good once placed on the pages (not measured).
void placed(FilledFlow& flow, size_t index, const LayoutTarget& target) {
    // A trial run leaves the rows in the flow, since the real placement reads them again and
    // asking for a released row throws. The row just placed is released too, so its pointer must
    // not be used after this call.
    if (!target.measures())
        flow.letGoBefore(index + 1);
}

// Splits a text between its lines: the lines that end above sliceBottomMm (band coordinates)
// stay in `text`, the others are returned. The lines share the text's height evenly, as wrapped
// text is laid out.
std::optional<TextElement> cutText(TextElement& text, qreal sliceBottomMm) {
    const int count = static_cast<int>(text.lines.size());
    // One line cannot be divided; this also keeps a text without lines from dividing by zero
    // below.
    if (count < 2)
        return std::nullopt;
    const qreal lineHeight = text.rectMm.height() / count;
    // Four lines in a text from 10 to 30 are 5 high each; a cut at 22 gives 12 / 5, so two lines
    // stay and the rest starts at 20. The epsilon keeps a line that ends right on the cut from
    // being lost to rounding.
    const int kept =
        static_cast<int>((sliceBottomMm - text.rectMm.top() + LayoutTarget::kEpsilonMm) / lineHeight);
    if (kept <= 0 || kept >= count)
        return std::nullopt;
    // Copied before the original is shortened, so that the rest keeps the style and can still take
    // its lines from the full list.
    TextElement rest = text;
    rest.lines.assign(text.lines.begin() + kept, text.lines.end());
    text.lines.resize(static_cast<size_t>(kept));
    const auto join = [](const std::vector<TextLine>& lines) {
        QStringList texts;
        for (const TextLine& line : lines)
            texts << line.text;
        return texts.join(QLatin1Char('\n'));
    };
    text.text = join(text.lines);
    rest.text = join(rest.lines);
    // setTop moves the top edge and leaves the bottom where it was, so the rest shrinks to the
    // height of its own lines.
    rest.rectMm.setTop(text.rectMm.top() + kept * lineHeight);
    text.rectMm.setHeight(kept * lineHeight);
    return rest;
}

} // namespace

// Cuts a band into page-high slices. The band must hold no subreports, as std::get throws on any
// other kind of part.
void FlowPlacer::placeAcrossPages(const FilledBand& band, qreal xMm, LayoutTarget& target) {
    std::vector<StaticPart> pending;
    for (const BandPart& part : band.parts)
        pending.push_back(std::get<StaticPart>(part));
    qreal sliceTop = 0.0; // band coordinate at the top of the current page
    while (true) {
        const qreal pageTop = target.y();
        // On a page whose free space runs from 20 to 270, the first slice covers band coordinates
        // 0 to 250. If the next slice starts at 250, a part at 260 lands 10 below the top of the
        // next page.
        const qreal sliceBottom = sliceTop + (target.bottomMm() - pageTop);
        std::vector<StaticPart> later;
        for (StaticPart& part : pending) {
            const QRectF rect = elementRectMm(part.element);
            if (rect.bottom() > sliceBottom + LayoutTarget::kEpsilonMm) {
                auto* text = std::get_if<TextElement>(&part.element);
                if (std::optional<TextElement> rest = text ? cutText(*text, sliceBottom) : std::nullopt) {
                    later.push_back(StaticPart{Element(std::move(*rest)), -1.0, part.pageVariable,
                                               part.pageVariableAutoSize});
                } else if (rect.top() > sliceTop + LayoutTarget::kEpsilonMm) {
                    // The whole part waits for the next slice, where it starts higher on the page.
                    // A part already at the slice top would gain nothing by moving and would be
                    // put off forever.
                    later.push_back(part);
                    continue;
                } // else it starts the page: it goes here even when taller than the page
            }
            target.addElement(target.pageIndex(), part, QPointF(xMm, pageTop - sliceTop));
        }
        // Remembered because breakPage may leave the target on the same page; comparing the index
        // is how the loop notices that it cannot go on.
        const int page = target.pageIndex();
        if (!later.empty())
            target.breakPage();
        if (later.empty() || target.pageIndex() == page) {
            // The last slice, or no further page to go to (while a page is being set up).
            for (const StaticPart& part : later)
                target.addElement(target.pageIndex(), part, QPointF(xMm, pageTop - sliceTop));
            // Only the band's height below this slice's top counts here: a band 400 high whose
            // last slice starts at 250 ends 150 below the page top.
            target.setY(std::max(target.y(), pageTop + band.heightMm - sliceTop));
            return;
        }
        // The next slice starts at the highest leftover part, not at the cut, so a part from 240
        // to 260 put off by a cut at 250 is shown whole. Leftovers keep their distances from one
        // another.
        sliceTop = elementRectMm(later.front().element).top();
        for (const StaticPart& part : later)
            sliceTop = std::min(sliceTop, elementRectMm(part.element).top());
        pending = std::move(later);
    }
}

void FlowPlacer::placeWithFlows(const FilledBand& band, qreal xMm, LayoutTarget& target) {
    struct End {
        int page = -1;
        qreal yMm = 0.0;
    };
    const qreal top = target.y();
    const int firstPage = target.pageIndex();
    // Page -1 means that no subreport has ended at this index, which stays true for static parts.
    std::vector<End> ends(band.parts.size());
    // Stretching boxes and lines are sized once the band's end is known.
    std::vector<std::pair<int, qreal>> stretched;
    for (size_t i = 0; i < band.parts.size(); ++i) {
        if (const auto* item = std::get_if<StaticPart>(&band.parts[i])) {
            // Static parts go to the first page by its index, even when an earlier subreport in
            // drawing order has already moved the target to a later page.
            const int index = target.addElement(firstPage, *item, QPointF(xMm, top));
            if (item->stretchBottomGapMm >= 0.0 && index >= 0)
                stretched.emplace_back(index, item->stretchBottomGapMm);
            continue;
        }
        // An anchored subreport follows the real end of its anchor: if that ended at 120 and the
        // gap is 5, it starts at 125. The anchor must come earlier in the parts, otherwise the
        // design position is used.
        const FlowPart& flow = std::get<FlowPart>(band.parts[i]);
        qreal y = top + flow.posMm.y();
        if (flow.anchor >= 0 && ends[static_cast<size_t>(flow.anchor)].page >= 0)
            y = ends[static_cast<size_t>(flow.anchor)].yMm + flow.gapMm;
        else if (target.pageIndex() != firstPage)
            y = target.y(); // an earlier subreport of the band ran on to this page
        target.setY(y);
        const qreal x = xMm + flow.posMm.x();
        // Kept together: to the next page when it fits there whole. Content longer than a page
        // starts here, rather than leaving the band's heading alone on this one.
        if (flow.keepTogether && !target.atTop() && !fitsFrom(*flow.flow, x, target, target.y()) &&
            fitsFrom(*flow.flow, x, target, target.topMm()))
            target.breakPage();
        placeFlow(*flow.flow, x, target);
        ends[i] = {target.pageIndex(), target.y()};
    }
    const bool samePage = target.pageIndex() == firstPage;
    // On the same page the band is at least its own height: from 100 with height 30 and a
    // subreport ending at 150, it ends at 150. After a page change, only subreports that ended on
    // the last page count, since the other ends are positions on other pages.
    qreal end = samePage ? top + band.heightMm : target.topMm();
    for (const End& flowEnd : ends) {
        if (flowEnd.page == target.pageIndex())
            end = std::max(end, flowEnd.yMm);
    }
    // These boxes stay on the first page, so when the band ran on they reach to that page's bottom
    // less their gap.
    for (const auto& [index, gap] : stretched)
        target.stretchElement(firstPage, index, (samePage ? end : target.bottomMm()) - gap);
    target.setY(end);
}

// Rows read by the trial stay in the flow for the real placement, and the trial stops at the first
// page break instead of reading the whole flow.
bool FlowPlacer::fitsFrom(FilledFlow& flow, qreal xMm, const LayoutTarget& target, qreal yMm) {
    MeasureTarget measure(target);
    measure.setY(yMm);
    try {
        placeFlow(flow, xMm, measure);
    } catch (const MeasureTarget::PageBroken&) {
        return false;
    }
    return true;
}

bool FlowPlacer::fitsWithNext(const FilledBand& band, qreal xMm, const LayoutTarget& target, qreal afterMm) {
    MeasureTarget measure(target);
    try {
        placeBand(band, xMm, measure);
    } catch (const MeasureTarget::PageBroken&) {
        return false;
    }
    return measure.fits(afterMm);
}

qreal FlowPlacer::firstRowHeight(FilledFlow& flow) {
    qreal height = flow.columnHeader() ? flow.columnHeader()->heightMm : 0.0;
    if (const FilledBand* first = flow.detail(0))
        height += first->heightMm;
    return height;
}

void FlowPlacer::placeFlow(FilledFlow& flow, qreal xMm, LayoutTarget& target) {
    const qreal origin = xMm + flow.leftMm();
    if (flow.title()) {
        const FilledBand& title = *flow.title();
        // A title that is dropped at a page top moves on unless the heading and first row fit
        // below it. After the break placeBand omits it, and the rows start the new page.
        if (title.omitAtPageTop && !target.atTop() &&
            !fitsWithNext(title, origin, target, firstRowHeight(flow)))
            target.breakPage();
        placeBand(title, origin, target);
    }
    if (flow.columns().count > 1) {
        placeColumns(flow, origin, target);
    } else {
        const std::optional<FilledBand>& header = flow.columnHeader();
        if (header) {
            placeBand(*header, origin, target);
            // Registered after the heading is placed, so a break made for the heading itself does
            // not print it twice. The callback refers to locals of this call, so it must be popped
            // before returning.
            target.pushRepeat([&header, origin, &target] { placeBandHere(*header, origin, target); });
        }
        for (size_t i = 0; const FilledBand* detail = flow.detail(i); ++i) {
            placeBand(*detail, origin, target);
            placed(flow, i, target);
        }
        // Popped before the column footer and summary, so a break made for them does not bring the
        // heading back without rows.
        if (header)
            target.popRepeat();
        if (flow.columnFooter())
            placeBand(*flow.columnFooter(), origin, target);
    }
    // Asked for last, because the summary needs all rows filled; asking earlier would hold the
    // whole flow in memory.
    if (flow.summary())
        placeBand(*flow.summary(), origin, target);
}

void FlowPlacer::placeColumns(FilledFlow& flow, qreal originMm, LayoutTarget& target) {
    const ColumnLayout& columns = flow.columns();
    const std::optional<FilledBand>& header = flow.columnHeader();
    // The footer's height is needed before the first row is placed. A footer that depends on the
    // rows therefore makes the flow fill all of them here.
    const std::optional<FilledBand>& footer = flow.columnFooter();
    const qreal headerHeight = header ? header->heightMm : 0.0;
    const qreal footerHeight = footer ? footer->heightMm : 0.0;
    const auto columnX = [&](int column) { return originMm + column * columns.pitchMm; };
    const auto placeAt = [&](const FilledBand* band, int column, qreal y) {
        if (!band)
            return;
        target.setY(y);
        placeBandHere(*band, columnX(column), target);
    };
    const FilledBand* const headerBand = header ? &*header : nullptr;
    const FilledBand* const footerBand = footer ? &*footer : nullptr;
    // Rows are read one by one as they are placed.
    const auto row = [&flow](size_t index) {
        const FilledBand* detail = flow.detail(index);
        // Column positions are worked out from heights known beforehand, which a subreport growing
        // during placement would upset.
        if (detail && detail->hasFlows())
            throw Error(QStringLiteral("Sub-relatório em banda de detalhe com colunas não é suportado (%1)")
                            .arg(detail->name));
        return detail;
    };
    // Headings start every column (across: every column of the first row on a page). A column is
    // started only where its heading and its first row fit, so a heading never stands alone at a
    // page's end and no row runs into the page footer.
    const auto atPageTop = [&](qreal yMm) { return yMm <= target.topMm() + LayoutTarget::kEpsilonMm; };
    qreal columnTop = target.y();
    int column = 0;
    qreal lowest = columnTop;
    if (columns.order == ColumnOrder::DownThenAcross) {
        qreal y = columnTop;
        bool started = false;       // the current column has its heading and at least one row
        bool noFurtherPage = false; // while a page is being set up, no page break is possible
        const auto nextColumn = [&] {
            // A column left without rows gets neither heading nor footer. It is simply passed over
            // when the next row does not fit in it.
            if (started) {
                placeAt(footerBand, column, y);
                lowest = std::max(lowest, y + footerHeight);
            }
            if (++column == columns.count) {
                const int page = target.pageIndex();
                // If the break does nothing, the cursor still stands at the lowest column end, so
                // the next set of columns starts below the content already placed.
                target.setY(lowest);
                target.breakPage();
                noFurtherPage = target.pageIndex() == page;
                column = 0;
                columnTop = target.y();
                lowest = columnTop;
            }
            y = columnTop;
            started = false;
        };
        // With the page bottom at 270, a row of 15 and a footer of 8 do not fit at 250, so the row
        // tries the next column. An unstarted column must also have room for its heading.
        for (size_t i = 0; const FilledBand* detail = row(i); ++i) {
            // Only a row taller than a whole column is placed where it does not fit.
            while (!target.fitsAt(y, (started ? 0.0 : headerHeight) + detail->heightMm + footerHeight) &&
                   !(!started && (atPageTop(columnTop) || noFurtherPage)))
                nextColumn();
            if (!started) {
                placeAt(headerBand, column, y);
                y += headerHeight;
                started = true;
            }
            placeAt(detail, column, y);
            y += detail->heightMm;
            lowest = std::max(lowest, y);
            placed(flow, i, target);
        }
        if (!started) { // no rows: the heading alone, where it fits
            if (!target.fits(headerHeight + footerHeight) && !target.atTop()) {
                target.breakPage();
                columnTop = lowest = y = target.y();
            }
            placeAt(headerBand, column, y);
            y += headerHeight;
        }
        placeAt(footerBand, column, y);
        lowest = std::max(lowest, y + footerHeight);
    } else {
        const auto headers = [&](qreal y) {
            for (int c = 0; c < columns.count; ++c)
                placeAt(headerBand, c, y);
        };
        const auto footers = [&](qreal y) {
            for (int c = 0; c < columns.count; ++c)
                placeAt(footerBand, c, y);
        };
        // The headings and the first row of cells start together.
        qreal firstRowHeight = 0.0;
        // Looks ahead over one row of cells to find the tallest; with fewer rows than columns, the
        // missing cells add nothing.
        for (size_t i = 0; i < static_cast<size_t>(columns.count); ++i) {
            if (const FilledBand* detail = row(i))
                firstRowHeight = std::max(firstRowHeight, detail->heightMm);
        }
        if (!target.fits(headerHeight + firstRowHeight + footerHeight) && !target.atTop()) {
            target.breakPage();
            columnTop = target.y();
        }
        headers(columnTop);
        qreal rowTop = columnTop + headerHeight;
        qreal rowHeight = 0.0;
        for (size_t i = 0; const FilledBand* detail = row(i); ++i) {
            // Cells 8, 12 and 10 high move the next row of cells down by 12, so it clears the
            // tallest.
            if (column == columns.count) {
                column = 0;
                rowTop += rowHeight;
                rowHeight = 0.0;
            }
            // Breaks fall between rows of cells, never inside one. The first row under the
            // headings is exempt, since breaking before it could repeat without end.
            if (column == 0 && rowTop > columnTop + headerHeight &&
                !target.fitsAt(rowTop, detail->heightMm + footerHeight)) {
                footers(rowTop);
                target.setY(rowTop + footerHeight);
                target.breakPage();
                columnTop = target.y();
                headers(columnTop);
                rowTop = columnTop + headerHeight;
            }
            placeAt(detail, column, rowTop);
            rowHeight = std::max(rowHeight, detail->heightMm);
            ++column;
            placed(flow, i, target);
        }
        lowest = rowTop + rowHeight;
        footers(lowest);
        lowest += footerHeight;
    }
    // Placing cells left the cursor at the last one placed, which may end higher than its
    // neighbours; what follows must start below the lowest column.
    target.setY(lowest);
}

} // namespace r10::report
