#pragma once

#include "platform/report/page/Document.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QPixmap>

namespace r10::forms {

// The report viewer of the preview window: shows one page of a generated document at a time in a
// scroll area, on a background in the button-shadow colour with 30 pixels of space around the page.
//
// Each page is drawn once per zoom into a pixmap, only when it is first shown, and kept in a cache,
// so that paging back and forth through a long report does not draw it again.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);

    void setDocument(report::Document document);
    // A document shown while its pages are still being built (a handle on the pages as they are
    // built): the status reads "Página N de …" until completeDocument() gives the whole document.
    void setGrowing(bool growing);
    // The growing document has more pages.
    void pagesAppended();
    // The growing document stopped before its end (cancelled, failed): the status says that the
    // pages shown are part of a report.
    void setPartial();
    // The finished document, whose pages replace those shown (same pages, final page numbers);
    // the page shown and the zoom stay.
    void completeDocument(report::Document document);
    const report::Document& document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }

    // 1-based; 0 while there are no pages.
    int absolutePageNo() const { return m_page; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Out-of-range numbers go to the first or last page.
    void gotoPage(int page);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    // The zoom in percent of the page's real size; setting it selects ZoomSetting::Percentage.
    int zoomPercentage() const;
    void setZoomPercentage(int percentage);
    // One step of the zoom scale (10, 25, 50, 75, 100, 150, 200, 300, 400%) above or below the
    // zoom shown, whatever its setting; Ctrl and the mouse wheel do the same over the page.
    void zoomIn();
    void zoomOut();

    // A rectangle of a page (mm from its top-left corner) marked over the page while it is shown,
    // as a text found is: the viewer goes to the page and scrolls the rectangle into view. A new
    // document or clearMark() removes it.
    void mark(int page, const QRectF& rectMm);
    void clearMark();
    // 0 when nothing is marked.
    int markedPage() const { return m_markPage; }
    const QRectF& markedRectMm() const { return m_markMm; }

    QString status() const { return m_status; }
    void setStatus(const QString& status);

    // Page drawings made so far (cache misses), for callers that watch the cost of paging.
    int pagesDrawn() const { return m_pagesDrawn; }

    // A page drawn at pixelsPerMm on white, for the screen.
    static QPixmap drawPage(const report::Page& page, qreal pixelsPerMm, qreal devicePixelRatio);
    // What a drawn page weighs in a QCache whose cost is in KiB (at least 1).
    static int costKiB(const QPixmap& drawn);

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);
    // The zoom changed by zoomIn() or zoomOut() (from the keys or the wheel).
    void zoomStepped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Pixels per mm of the current page at the current zoom.
    qreal pixelsPerMm() const;
    qreal pixelsPerMmAtFullSize() const;
    QSize pageSizePx() const;
    void updateScrollBars();
    void showPage(int page);
    void updateStatus();
    QPixmap pagePixmap();
    // The page's top-left corner in the viewport.
    QPoint pageOrigin() const;

    report::Document m_document;
    int m_page = 0;
    bool m_growing = false;
    bool m_partial = false;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percentage = 100;
    QString m_status;
    int m_markPage = 0;
    QRectF m_markMm;
    QCache<QString, QPixmap> m_cache;
    int m_pagesDrawn = 0;
};

} // namespace r10::forms
