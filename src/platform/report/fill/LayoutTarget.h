#pragma once

#include "platform/report/fill/FilledBand.h"

#include <QPointF>

#include <functional>
#include <vector>

namespace r10::report {

// Where filled bands are placed: the pages being built, or a measurement of whether content fits.
// Lengths in mm from the page's top-left corner; y() is the next free position on the current page.
class LayoutTarget {
public:
    // Lengths are given to the micrometre; anything finer is rounding noise.
    static constexpr qreal kEpsilonMm = 0.0005;

    virtual ~LayoutTarget() = default;

    qreal y() const { return m_y; }
    void setY(qreal yMm) { m_y = yMm; }
    // First free position of the current page's body (after the headers repeated on it).
    virtual qreal topMm() const = 0;
    // Lowest position the body may reach on the current page (top of the page footer).
    virtual qreal bottomMm() const = 0;
    virtual int pageIndex() const = 0;
    // Whether what is placed here is only measured (and placed for good later).
    virtual bool measures() const { return false; }
    bool atTop() const;
    // Whether heightMm from y() (or from yMm) stays above bottomMm().
    bool fits(qreal heightMm) const { return fitsAt(m_y, heightMm); }
    bool fitsAt(qreal yMm, qreal heightMm) const;

    // Adds a part of a band to page `page` (an earlier page when a band's own objects stay behind
    // its subreport), moved by offsetMm. Returns the element's index on that page.
    virtual int addElement(int page, const StaticPart& part, const QPointF& offsetMm) = 0;
    // Sets the bottom of a box or vertical line added earlier.
    virtual void stretchElement(int page, int index, qreal bottomMm) = 0;
    // Ends the current page and starts the next; y() is then topMm().
    virtual void breakPage() = 0;

    // Content repeated at the top of every further page while it is pushed (column headings of
    // a subreport that runs over pages). Runs in push order after the page's own headers.
    void pushRepeat(std::function<void()> repeat) { m_repeats.push_back(std::move(repeat)); }
    void popRepeat() { m_repeats.pop_back(); }

protected:
    void runRepeats();

private:
    qreal m_y = 0.0;
    std::vector<std::function<void()>> m_repeats;
};

} // namespace r10::report
