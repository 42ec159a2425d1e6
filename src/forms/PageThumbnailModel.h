#pragma once

#include "platform/report/page/Document.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <vector>

namespace r10::forms {

// Small pictures of a document's pages for the list beside the preview. A thumbnail is drawn
// only when the list first asks for it (when it scrolls into view) and then kept.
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

private:
    const report::Document* m_document = nullptr;
    mutable std::vector<QPixmap> m_thumbnails;
};

} // namespace r10::forms
