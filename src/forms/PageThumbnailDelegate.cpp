/*
 * Every row reports the size hint of row 0 in its own column.
 */
#include "forms/PageThumbnailDelegate.h"

namespace r10::forms {

QSize PageThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index.siblingAtRow(0));
}

} // namespace r10::forms
