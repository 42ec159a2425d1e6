#pragma once

#include <QStyledItemDelegate>

namespace r10::forms {

// Draws the page thumbnails as the standard delegate does, but sizes every row as the first: the
// pages of a report share one size, and a list that asked each row for its size would draw the
// thumbnail of every page as the report grows, not only of the pages in view.
class PageThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace r10::forms
