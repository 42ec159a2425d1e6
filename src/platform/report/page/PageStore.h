#pragma once

#include "platform/os/SystemError.h"
#include "platform/report/page/Document.h"
#include "platform/report/page/Page.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace r10::report {

// Where a Document keeps its pages. A page appended is encoded at once: strings, text styles,
// colours and images are interned (stored once, named by a number), lengths are micrometres
// wherever that is exact (the double itself otherwise), numbers are variable-length. The encoded
// pages stay in memory up to the storage's budget; the later ones go to a swap file that not even a
// crash leaves behind (os::createTemporaryFile: unnamed on Linux, deleted by Windows with its last
// handle). Reading a page decodes it again, the same values exactly.
//
// The few late changes to an appended page are kept beside it and applied as it is read. Safe to
// read from one thread while another appends.
class PageStore {
public:
    explicit PageStore(const Document::Storage& storage);
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    int pageCount() const;
    Page page(int index) const;
    QSizeF pageSizeMm(int index) const;

    void append(const Page& page);
    int addElement(int pageIndex, Element element);
    void replaceElement(int pageIndex, int elementIndex, Element element);

    // Interned values, for the page codec.
    quint32 internString(const QString& text);
    const QString& string(quint32 id) const;
    quint32 internStyle(const TextStyle& style);
    const TextStyle& style(quint32 id) const;
    quint32 internColor(const QColor& color);
    const QColor& color(quint32 id) const;
    quint32 internImage(const QImage& image);
    const QImage& image(quint32 id) const;
    // Strings beyond this many are written into the page itself.
    static constexpr quint32 kMaxInternedStrings = 1u << 16;
    static constexpr quint32 kNotInterned = ~0u;

private:
    struct Entry {
        int number = 1;
        QSizeF sizeMm;
        int elementCount = 0; // as appended
        QByteArray bytes;     // empty when the page is in the swap file
        qint64 swapOffset = -1;
        qint64 swapLength = 0;
    };
    struct Edits {
        std::vector<Element> added;
        std::vector<std::pair<int, Element>> replaced;
    };

    const Entry& entry(int index) const;
    QByteArray bytesOf(const Entry& entry) const;
    void spill(Entry& entry, const QByteArray& bytes);
    [[noreturn]] void swapFailed(const os::SystemError& error) const;

    Document::Storage m_storage;
    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
    std::unordered_map<int, Edits> m_edits;
    qint64 m_memoryBytes = 0;
    std::unique_ptr<QFile> m_swap;
    qint64 m_swapSize = 0;

    std::vector<QString> m_strings;
    QHash<QString, quint32> m_stringIds;
    std::vector<TextStyle> m_styles;
    std::vector<QColor> m_colors;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIds;
};

} // namespace r10::report
