#pragma once

#include "platform/report/page/Document.h"
#include "platform/report/page/TextStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <vector>

// Small helpers shared by the report engine's tests: text styles and reading page models.
namespace r10::report::test {

inline TextStyle font(qreal sizePt, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft) {
    TextStyle style;
    style.sizePt = sizePt;
    style.bold = bold;
    style.alignment = alignment;
    return style;
}

template <typename T> std::vector<const T*> elementsOf(const Page& page, const QString& object) {
    std::vector<const T*> found;
    for (const Element& element : page.elements) {
        const auto* typed = std::get_if<T>(&element);
        if (typed && typed->object == object)
            found.push_back(typed);
    }
    return found;
}

// Pointers into a page: the page must outlive them (Document::page() returns a value).
template <typename T> std::vector<const T*> elementsOf(const Page&& page, const QString& object) = delete;

inline QStringList textsOf(const Page& page, const QString& object) {
    QStringList texts;
    for (const TextElement* text : elementsOf<TextElement>(page, object))
        texts << text->text;
    return texts;
}

// Every page of a document, read once.
inline std::vector<Page> allPages(const Document& document) {
    std::vector<Page> pages;
    pages.reserve(static_cast<size_t>(document.pageCount()));
    for (int index = 0; index < document.pageCount(); ++index)
        pages.push_back(document.page(index));
    return pages;
}

inline QStringList textsOf(const Document& document, const QString& object) {
    QStringList texts;
    for (const Page& page : allPages(document))
        texts << textsOf(page, object);
    return texts;
}

inline int countOf(const Page& page, const QString& object) {
    int count = 0;
    for (const Element& element : page.elements)
        count += elementObject(element) == object;
    return count;
}

// Lowest bottom of the elements a band made on a page; -1 when none.
inline qreal bandBottom(const Page& page, const QString& band) {
    qreal bottom = -1.0;
    for (const Element& element : page.elements) {
        if (elementBand(element) == band)
            bottom = std::max(bottom, elementRectMm(element).bottom());
    }
    return bottom;
}

inline QString tempPath(const QString& name) {
    const QString dir = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

} // namespace r10::report::test
