/*
 * Feeds a list view with page numbers and page pictures from a document it only points to. The row
 * count is a copy refreshed by setDocument and pagesAppended, so the document can grow in between
 * without the view meeting rows it was not told of. Pictures are drawn on request and cached by
 * row.
 */
#include "forms/PageThumbnailModel.h"

#include "forms/ReportViewer.h"

namespace r10::forms {

namespace {

// About 240 thumbnails of an A4 page.
constexpr int CacheKiB = 8 * 1024;

} // namespace

PageThumbnailModel::PageThumbnailModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_thumbnails(CacheKiB) {}

void PageThumbnailModel::setDocument(const report::Document* document) {
    beginResetModel();
    m_document = document;
    m_rows = document ? document->pageCount() : 0;
    m_thumbnails.clear();
    endResetModel();
}

void PageThumbnailModel::pagesAppended() {
    const int count = m_document ? m_document->pageCount() : 0;
    if (count <= m_rows)
        return;
    // Both ends are inclusive: growing from 3 to 5 pages announces rows 3 to 4.
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    m_rows = count;
    endInsertRows();
}

void PageThumbnailModel::pagesRedrawn() {
    if (m_rows == 0)
        return;
    m_thumbnails.clear();
    emit dataChanged(index(0), index(m_rows - 1), {Qt::DecorationRole});
}

int PageThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant PageThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole: {
        if (const QPixmap* kept = m_thumbnails.object(index.row()))
            return *kept;
        const report::Page page = m_document->page(index.row());
        const QPixmap thumbnail = ReportViewer::drawPage(page, Width / page.sizeMm.width(), 1.0);
        ++m_thumbnailsDrawn;
        // The cache owns this copy and may drop it at once if it costs more than the whole cache,
        // so the local pixmap is what gets returned.
        m_thumbnails.insert(index.row(), new QPixmap(thumbnail), ReportViewer::costKiB(thumbnail));
        return thumbnail;
    }
    case Qt::TextAlignmentRole:
        return Qt::AlignHCenter;
    default:
        return {};
    }
}

} // namespace r10::forms
