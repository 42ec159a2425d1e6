/*
 * Gives access to pages by a 0-based index, which is not Page::number. page() returns by value, so
 * changes to the result do not reach the store; use addElement() or replaceElement().
 */
#pragma once

#include "platform/report/page/Page.h"

#include <vector>

namespace r10::report {

// Where a Document keeps its pages.
class PageStore {
public:
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    Page page(int index) const;
    QSizeF pageSizeMm(int index) const { return m_pages.at(static_cast<size_t>(index)).sizeMm; }

    void append(Page page);
    int addElement(int pageIndex, Element element);
    void replaceElement(int pageIndex, int elementIndex, Element element);

private:
    Page& at(int index);

    std::vector<Page> m_pages;
};

} // namespace r10::report
