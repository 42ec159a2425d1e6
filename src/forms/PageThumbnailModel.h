#pragma once

#include "platform/report/page/Document.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

namespace r10::forms {

// Small pictures of a document's pages for the list beside the preview. A thumbnail is drawn
// only when the list asks for it (when it scrolls into view) and kept while the thumbnails drawn
// since take less than a few megabytes: a report of thousands of pages holds no picture of each.
class PageThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Width of a thumbnail in pixels.
    static constexpr int Width = 110;

    explicit PageThumbnailModel(QObject* parent = nullptr);

    // The document must outlive the model or the next setDocument.
    void setDocument(const report::Document* document);
    // The document has grown by pages appended at its end.
    void pagesAppended();
    // The document's pages were replaced by the same pages finished: thumbnails are drawn anew.
    void pagesRedrawn();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Thumbnails drawn so far (cache misses), for callers that watch the cost of the list.
    int thumbnailsDrawn() const { return m_thumbnailsDrawn; }

private:
    const report::Document* m_document = nullptr;
    int m_rows = 0;
    // By row; the cost is in KiB.
    mutable QCache<int, QPixmap> m_thumbnails;
    mutable int m_thumbnailsDrawn = 0;
};

} // namespace r10::forms
