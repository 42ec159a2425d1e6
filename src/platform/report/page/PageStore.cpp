#include "platform/report/page/PageStore.h"

namespace r10::report {

Page PageStore::page(int index) const {
    return m_pages.at(static_cast<size_t>(index));
}

Page& PageStore::at(int index) {
    return m_pages.at(static_cast<size_t>(index));
}

void PageStore::append(Page page) {
    m_pages.push_back(std::move(page));
}

int PageStore::addElement(int pageIndex, Element element) {
    std::vector<Element>& elements = at(pageIndex).elements;
    elements.push_back(std::move(element));
    return static_cast<int>(elements.size()) - 1;
}

void PageStore::replaceElement(int pageIndex, int elementIndex, Element element) {
    at(pageIndex).elements.at(static_cast<size_t>(elementIndex)) = std::move(element);
}

} // namespace r10::report
