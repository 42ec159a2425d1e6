#pragma once

#include "platform/report/page/Page.h"

#include <QString>

#include <memory>

namespace r10::report {

class PageStore;

// The pages of one generation of a report. Generated once, then shown, printed and exported as
// often as needed. A Document is a handle: its copies share the same pages, so preview, print and
// export read one set without copying it, and a reader may start while the filler still appends.
//
// Readers ask for one page at a time (page(i)). Finished pages are kept compact in memory up to a
// budget and beyond it in a swap file of the temporary folder, read back on demand; the swap file
// goes with the last copy of the Document, whatever ended it.
class Document {
public:
    // Where the pages are kept.
    struct Storage {
        // Bytes of compact pages kept in memory; the pages after them go to the swap file.
        qint64 memoryBudgetBytes = qint64(8) * 1024 * 1024;
        // Folder of the swap file; empty for the system's temporary folder (QDir::tempPath()).
        QString swapFolder;
    };
    // The storage of Documents made without one (of every generation); for programs and tests
    // that tune it before generating.
    static Storage defaultStorage();
    static void setDefaultStorage(const Storage& storage);

    Document();
    explicit Document(const Storage& storage);

    // Job name for printers and title for PDF files (per handle, not shared).
    QString title = QStringLiteral("Report");

    int pageCount() const;
    // The page at index (0-based, below pageCount()), as a value the caller may keep. Throws
    // r10::Error when a page kept in the swap file cannot be read back.
    Page page(int index) const;
    // Paper size of the page at index, without reading the page.
    QSizeF pageSizeMm(int index) const;

    // Building, for the filler: each page is appended once it is finished. The few late changes to
    // an appended page (a part placed behind a subreport that ran over pages, a page number known
    // only at the end) go through addElement and replaceElement. Each throws r10::Error, with what
    // to do, when the swap file cannot be written (a full temporary folder).
    void appendPage(const Page& page);
    // Appends element to page pageIndex; returns its index on that page.
    int addElement(int pageIndex, Element element);
    void replaceElement(int pageIndex, int elementIndex, Element element);

private:
    PageStore& store();

    // Shared by the copies; null only in a moved-from Document, which then reads as empty.
    std::shared_ptr<PageStore> m_store;
};

} // namespace r10::report
