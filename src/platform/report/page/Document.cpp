#include "platform/report/page/Document.h"

#include "platform/report/page/PageStore.h"

#include <stdexcept>

namespace r10::report {

Document::Document()
    : m_store(std::make_shared<PageStore>()) {}

PageStore& Document::store() {
    if (!m_store)
        m_store = std::make_shared<PageStore>();
    return *m_store;
}

int Document::pageCount() const {
    return m_store ? m_store->pageCount() : 0;
}

Page Document::page(int index) const {
    if (!m_store)
        throw std::out_of_range("Document::page: no pages");
    return m_store->page(index);
}

QSizeF Document::pageSizeMm(int index) const {
    if (!m_store)
        throw std::out_of_range("Document::pageSizeMm: no pages");
    return m_store->pageSizeMm(index);
}

void Document::appendPage(Page page) {
    store().append(std::move(page));
}

int Document::addElement(int pageIndex, Element element) {
    return store().addElement(pageIndex, std::move(element));
}

void Document::replaceElement(int pageIndex, int elementIndex, Element element) {
    store().replaceElement(pageIndex, elementIndex, std::move(element));
}

} // namespace r10::report
