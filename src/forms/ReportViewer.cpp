/*
 * Shows one page of a report at a time in a scrolling view, with zoom, a status text and an
 * optional highlighted area. The current page counts from 1, with 0 for no page, while the
 * document is indexed from 0. Page changes pass through one method that bounds the number,
 * refreshes the scroll bars and emits the signals. Sizes derive from one scale in pixels per
 * millimetre, computed anew from the zoom setting, the page and the view. Drawn pages are cached
 * by page and scale, so replacing the document must also clear the cache.
 */
#include "forms/ReportViewer.h"

#include "platform/report/render/PageRenderer.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <iterator>

namespace r10::forms {

namespace {
// Margin in pixels on each side of the page, so the scrolled content is 60 pixels wider and higher
// than the page.
constexpr int Gap = 30;
constexpr qreal MmPerInch = 25.4;
// Cache size in KiB: some 100 A4 pages at page width.
constexpr int CacheKiB = 256 * 1024;
} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_cache(CacheKiB) {
    setObjectName(QStringLiteral("ppViewer1"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    // Painting covers only the page; the area around it gets this darker colour from the
    // viewport's automatic background fill.
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    viewport()->setPalette(palette);
    verticalScrollBar()->setSingleStep(20);
    // At page width the page's height follows the view's width: a vertical bar that came and went
    // with it would shift the page sideways and move the bottom under Page Down.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(20);
}

void ReportViewer::setDocument(report::Document document) {
    m_document = std::move(document);
    m_markPage = 0;
    m_cache.clear();
    // Both flags are reset here, so a document that is still growing needs setGrowing(true) after
    // this call, not before.
    m_growing = false;
    m_partial = false;
    // With 0 as the current page, showPage does not return early when the previous document was
    // also on page 1.
    m_page = 0;
    showPage(1);
}

void ReportViewer::setGrowing(bool growing) {
    m_growing = growing;
    updateStatus();
}

void ReportViewer::pagesAppended() {
    if (m_page == 0)
        showPage(1);
}

void ReportViewer::setPartial() {
    m_growing = false;
    m_partial = true;
    updateStatus();
}

// Unlike setDocument, this keeps the current page, the scroll position as far as the new ranges
// allow, and the mark. Only when no page was shown, or the shown one no longer exists, does it go
// to page 1.
void ReportViewer::completeDocument(report::Document document) {
    m_document = std::move(document);
    m_cache.clear();
    m_growing = false;
    m_partial = false;
    if (m_page == 0 || m_page > pageCount()) {
        m_page = 0;
        showPage(1);
        return;
    }
    updateScrollBars();
    viewport()->update();
    updateStatus();
}

void ReportViewer::firstPage() {
    showPage(1);
}

void ReportViewer::priorPage() {
    showPage(m_page - 1);
}

void ReportViewer::nextPage() {
    showPage(m_page + 1);
}

void ReportViewer::lastPage() {
    showPage(pageCount());
}

void ReportViewer::gotoPage(int page) {
    showPage(page);
}

void ReportViewer::showPage(int page) {
    if (pageCount() == 0)
        return;
    // The page buttons rely on this bound: going back from page 1 asks for 0, gets 1 and ends
    // below as no change, without signals.
    page = qBound(1, page, pageCount());
    if (page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    viewport()->update();
    updateStatus();
    emit pageChanged(m_page);
}

void ReportViewer::updateStatus() {
    if (m_page == 0)
        return;
    // Growing is tested first because the total is not yet final; the text then shows "…" in its
    // place.
    if (m_growing)
        setStatus(QStringLiteral("Página %1 de …").arg(m_page));
    else if (m_partial)
        setStatus(QStringLiteral("Página %1 de %2 de um relatório parcial (a geração foi interrompida)")
                      .arg(m_page)
                      .arg(pageCount()));
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
}

void ReportViewer::setStatus(const QString& status) {
    m_status = status;
    emit statusChanged(status);
}

void ReportViewer::setZoomSetting(ZoomSetting setting) {
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percentage) {
    m_percentage = qMax(1, percentage);
    setZoomSetting(ZoomSetting::Percentage);
}

namespace {
constexpr int ZoomSteps[] = {10, 25, 50, 75, 100, 150, 200, 300, 400};
} // namespace

void ReportViewer::zoomIn() {
    const int current = zoomPercentage();
    for (const int step : ZoomSteps) {
        // The comparison is strict, so each call leaves the current size: from a fitted 87% it
        // goes to 100, from 100 to 150. At 400 or more nothing happens and no signal is sent.
        if (step > current) {
            setZoomPercentage(step);
            emit zoomStepped();
            return;
        }
    }
}

void ReportViewer::zoomOut() {
    const int current = zoomPercentage();
    for (auto step = std::rbegin(ZoomSteps); step != std::rend(ZoomSteps); ++step) {
        if (*step < current) {
            setZoomPercentage(*step);
            emit zoomStepped();
            return;
        }
    }
}

void ReportViewer::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A notch of the wheel away from the user enlarges the page, as in other viewers.
    const int delta = event->angleDelta().y();
    // One event moves one step, however large its delta. A purely sideways movement has delta 0
    // and changes nothing.
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    event->accept();
}

// Derived from the effective scale, so the fitted settings give a percentage too, and zooming can
// go on from there.
int ReportViewer::zoomPercentage() const {
    return qRound(pixelsPerMm() / pixelsPerMmAtFullSize() * 100);
}

qreal ReportViewer::pixelsPerMmAtFullSize() const {
    // At 96 dots per inch this is about 3.78 pixels per millimetre.
    return logicalDpiX() / MmPerInch;
}

qreal ReportViewer::pixelsPerMm() const {
    const qreal fullSize = pixelsPerMmAtFullSize();
    if (m_page == 0 || m_zoomSetting == ZoomSetting::Percentage)
        return fullSize * m_percentage / 100.0;
    const QSizeF pageMm = m_document.pageSizeMm(m_page - 1);
    // An A4 page, 210 mm wide, in a view 854 pixels wide gets 794 / 210, about 3.78. The lower
    // bound of 1 keeps the scale positive when the view is narrower than the two margins.
    const qreal widthFit = qMax(1, viewport()->width() - 2 * Gap) / pageMm.width();
    if (m_zoomSetting == ZoomSetting::PageWidth)
        return widthFit;
    return qMin(widthFit, qMax(1, viewport()->height() - 2 * Gap) / pageMm.height());
}

QSize ReportViewer::pageSizePx() const {
    if (m_page == 0)
        return {};
    const QSizeF pageMm = m_document.pageSizeMm(m_page - 1);
    return (pageMm * pixelsPerMm()).toSize();
}

void ReportViewer::updateScrollBars() {
    const QSize content = pageSizePx() + QSize(2 * Gap, 2 * Gap);
    const QSize visible = viewport()->size();
    // A page 1123 pixels high makes content of 1183; in a view of 683 the bar runs from 0 to 500.
    // A range of 0 means that the page fits with its margins.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    verticalScrollBar()->setRange(0, qMax(0, content.height() - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
}

QPixmap ReportViewer::drawPage(const report::Page& page, qreal pixelsPerMm, qreal devicePixelRatio) {
    const QSize size = (page.sizeMm * pixelsPerMm * devicePixelRatio).toSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setTransform(
        QTransform::fromScale(pixelsPerMm * devicePixelRatio, pixelsPerMm * devicePixelRatio));
    report::PageRenderer::render(page, painter);
    painter.end();
    // Set only after painting, because the painter's transform already includes the ratio and
    // would otherwise apply it twice. At ratio 2, a page 800 units wide has 1600 pixels and is
    // still shown 800 wide.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

int ReportViewer::costKiB(const QPixmap& drawn) {
    // Four bytes are counted per pixel: 794 by 1123 pixels cost 3483 KiB. The product is taken in
    // 64 bits so that a large zoom cannot overflow it.
    return qMax(1, static_cast<int>(qint64(drawn.width()) * drawn.height() * 4 / 1024));
}

QPixmap ReportViewer::pagePixmap() {
    const qreal scale = pixelsPerMm();
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1/%2").arg(m_page).arg(scale * ratio, 0, 'f', 4);
    if (QPixmap* cached = m_cache.object(key))
        return *cached;
    QPixmap pixmap = drawPage(m_document.page(m_page - 1), scale, ratio);
    ++m_pagesDrawn;
    // The cache owns its copy and may delete it at once if it costs more than the whole limit, so
    // the local pixmap is returned, not the cached one.
    m_cache.insert(key, new QPixmap(pixmap), costKiB(pixmap));
    return pixmap;
}

QPoint ReportViewer::pageOrigin() const {
    // Centred while the page is narrower than the view.
    const int left = qMax(Gap, (viewport()->width() - pageSizePx().width()) / 2);
    return {left - horizontalScrollBar()->value(), Gap - verticalScrollBar()->value()};
}

void ReportViewer::mark(int page, const QRectF& rectMm) {
    m_markPage = page;
    m_markMm = rectMm;
    // The page must change first: the scale and the scroll ranges used below depend on the page
    // shown.
    showPage(page);
    // Into view, with some of what precedes it above.
    const qreal scale = pixelsPerMm();
    const QRectF onPage(rectMm.topLeft() * scale, rectMm.size() * scale);
    QScrollBar* vertical = verticalScrollBar();
    const int top = Gap + int(onPage.top());
    // Scrolls only if the area is partly out of view. An area starting at 900 in a view 600 high
    // sets the bar to 700, leaving 200 pixels above it.
    if (top < vertical->value() || Gap + onPage.bottom() > vertical->value() + viewport()->height())
        vertical->setValue(top - viewport()->height() / 3);
    QScrollBar* horizontal = horizontalScrollBar();
    const int left = Gap + int(onPage.left());
    // The margin is right for a centred page too: its horizontal range is 0, so the bar stays at
    // 0.
    if (left < horizontal->value() || Gap + onPage.right() > horizontal->value() + viewport()->width())
        horizontal->setValue(left - Gap);
    // Needed when the page did not change, since showPage then repaints nothing.
    viewport()->update();
}

void ReportViewer::clearMark() {
    m_markPage = 0;
    viewport()->update();
}

void ReportViewer::paintEvent(QPaintEvent*) {
    if (m_page == 0)
        return;
    QPainter painter(viewport());
    const QPoint origin = pageOrigin();
    painter.drawPixmap(origin, pagePixmap());
    if (m_markPage == m_page) {
        const qreal scale = pixelsPerMm();
        // The mark is kept in millimetres and drawn over the cached picture, so it follows the
        // zoom, and removing it takes only a repaint.
        const QRectF area(QPointF(origin) + m_markMm.topLeft() * scale, m_markMm.size() * scale);
        const QRectF around = area.adjusted(-2, -2, 2, 2);
        painter.fillRect(around, QColor(255, 200, 0, 90));
        painter.setPen(QPen(QColor(230, 120, 0), 2));
        painter.drawRect(around);
    }
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The distances are not needed, as painting takes the page's position from the bars' values.
void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace r10::forms
