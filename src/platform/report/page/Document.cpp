/*
 * Forwards page reads and writes to a PageStore shared by all copies of a handle, so a page
 * appended through one copy shows in the others. Reading a handle without a store gives a count of
 * zero or throws std::out_of_range, while writing creates a store first.
 */
#include "platform/report/page/Document.h"

#include "platform/report/page/PageStore.h"

#include <QMutex>

#include <stdexcept>

namespace r10::report {

namespace {

// Built on first use, so Documents made during static initialisation find it ready.
QMutex& defaultStorageMutex() {
    static QMutex mutex;
    return mutex;
}

Document::Storage& defaultStorageValue() {
    static Document::Storage storage;
    return storage;
}

} // namespace

Document::Storage Document::defaultStorage() {
    const QMutexLocker lock(&defaultStorageMutex());
    // The settings are copied out while the lock is held.
    return defaultStorageValue();
}

void Document::setDefaultStorage(const Storage& storage) {
    const QMutexLocker lock(&defaultStorageMutex());
    defaultStorageValue() = storage;
}

Document::Document()
    : Document(defaultStorage()) {}

Document::Document(const Storage& storage)
    : m_store(std::make_shared<PageStore>(storage)) {}

PageStore& Document::store() {
    // A moved-from handle gets a fresh store of its own, apart from the pages it gave away.
    if (!m_store)
        m_store = std::make_shared<PageStore>(defaultStorage());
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

void Document::appendPage(const Page& page) {
    store().append(page);
}

int Document::addElement(int pageIndex, Element element) {
    return store().addElement(pageIndex, std::move(element));
}

void Document::replaceElement(int pageIndex, int elementIndex, Element element) {
    store().replaceElement(pageIndex, elementIndex, std::move(element));
}

} // namespace r10::report
