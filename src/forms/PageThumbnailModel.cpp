#include "forms/PageThumbnailModel.h"

#include "forms/ReportViewer.h"

namespace r10::forms {

PageThumbnailModel::PageThumbnailModel(QObject* parent)
    : QAbstractListModel(parent) {}

void PageThumbnailModel::setDocument(const report::Document* document) {
    beginResetModel();
    m_document = document;
    m_thumbnails.assign(document ? static_cast<size_t>(document->pageCount()) : 0, QPixmap());
    endResetModel();
}

int PageThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_thumbnails.size());
}

QVariant PageThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole: {
        QPixmap& thumbnail = m_thumbnails[static_cast<size_t>(index.row())];
        if (thumbnail.isNull()) {
            const report::Page page = m_document->page(index.row());
            thumbnail = ReportViewer::drawPage(page, Width / page.sizeMm.width(), 1.0);
        }
        return thumbnail;
    }
    case Qt::TextAlignmentRole:
        return Qt::AlignHCenter;
    default:
        return {};
    }
}

} // namespace r10::forms
