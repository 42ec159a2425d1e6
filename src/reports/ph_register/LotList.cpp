#include "reports/ph_register/LotList.h"

#include "platform/core/Error.h"
#include "platform/report/definition/Report.h"
#include "platform/report/fill/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace r10::ph {

namespace {

constexpr int GridColumns = 7;
// Between a widened cell and the cell of the next column.
constexpr qreal CellGapMm = 0.6;
// Smaller lot numbers than this would no longer read on paper; four digits need about 6.4 pt.
constexpr qreal SmallestCellPt = 4.0;

report::PrintObject& objectOf(report::Band& band, const QString& name) {
    report::PrintObject* object = band.findObject(name);
    if (!object)
        throw Error(QStringLiteral("O cabeçalho '%1' não tem o objeto '%2'").arg(band.name, name));
    return *object;
}

// One run of consecutive lots as the range list prints it, and how many lots it stands for.
struct RangeItem {
    QString text;
    qint64 lots = 0;
};

QList<RangeItem> rangeItems(const QList<qint64>& lots) {
    QList<RangeItem> items;
    for (qsizetype i = 0; i < lots.size();) {
        if (lots.at(i) == 0) {
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < lots.size() && lots.at(last + 1) == lots.at(last) + 1)
            ++last;
        items.append({last == i ? QString::number(lots.at(i))
                                : QStringLiteral("%1–%2").arg(lots.at(i)).arg(lots.at(last)),
                      last - i + 1});
        i = last + 1;
    }
    return items;
}

QString joined(const QList<RangeItem>& items, qsizetype count) {
    QStringList texts;
    for (qsizetype i = 0; i < count; ++i)
        texts << items.at(i).text;
    return texts.join(QStringLiteral(", "));
}

} // namespace

LotList::LotList(report::Band& header)
    : m_grid(&objectOf(header, QStringLiteral("ppSubReport2")))
    , m_cell(m_grid->childReport ? m_grid->childReport->detail->findObject(QStringLiteral("ppDBText18"))
                                 : nullptr)
    , m_ranges(&objectOf(header, QStringLiteral("ppLblLotes"))) {
    if (!m_cell)
        throw Error(QStringLiteral("A grade de lotes do cabeçalho '%1' não tem o objeto 'ppDBText18'")
                        .arg(header.name));
    m_cellRect = m_cell->rectMm;
    m_cellStyle = m_cell->style;
    m_columnPitchMm = m_grid->childReport->columns.pitchMm;
    m_rowHeightMm = m_grid->childReport->detail->heightMm;
}

QString LotList::ranges(const QList<qint64>& lots) {
    const QList<RangeItem> items = rangeItems(lots);
    return joined(items, items.size());
}

void LotList::show(const QList<qint64>& lots, report::TextMeasurer& measurer) {
    const qsizetype rows = (lots.size() + GridColumns - 1) / GridColumns;
    const bool grid = rows <= MaxGridRows && showGrid(lots, measurer);
    m_grid->visible = grid;
    m_ranges->visible = !grid;
    if (!grid)
        m_ranges->caption = fittedRanges(lots, measurer);
}

bool LotList::showGrid(const QList<qint64>& lots, report::TextMeasurer& measurer) {
    m_cell->rectMm = m_cellRect;
    m_cell->style = m_cellStyle;
    qreal widest = 0.0;
    for (const qint64 lot : lots)
        widest = std::max(widest, measurer.widthMm(QString::number(lot), m_cellStyle));
    if (widest <= m_cellRect.width())
        return true;
    // The whole grid in one size, so that its numbers read alike: the cell takes its column's
    // width to the left of its right edge, and the font shrinks only for what still does not fit.
    QRectF wide = m_cellRect;
    wide.setLeft(m_cellRect.right() - (m_columnPitchMm - CellGapMm));
    m_cell->rectMm = wide;
    if (widest <= wide.width())
        return true;
    // Quarter points, rounded down, so the widest number fits whatever the rounding.
    const qreal size = std::floor(m_cellStyle.sizePt * wide.width() / widest * 4.0) / 4.0;
    m_cell->style.sizePt = size;
    // Numbers too long to read in a cell (seven digits and more) go to the range list, whole.
    return size >= SmallestCellPt;
}

QString LotList::fittedRanges(const QList<qint64>& lots, report::TextMeasurer& measurer) const {
    const QList<RangeItem> items = rangeItems(lots);
    const report::TextStyle& style = m_ranges->style;
    const qreal width = m_ranges->rectMm.width();
    // The room: as far down as the grid's rows would reach.
    const qreal bottom = m_grid->rectMm.top() + MaxGridRows * m_rowHeightMm;
    const int maxLines =
        std::max(1, static_cast<int>((bottom - m_ranges->rectMm.top()) / measurer.lineHeightMm(style)));
    const auto fits = [&](const QString& text) {
        return measurer.breakLines(text, style, width, true).size() <= maxLines;
    };
    if (fits(joined(items, items.size())))
        return joined(items, items.size());
    // The most runs that fit with the count of the lots left out (found by halving: a header of
    // thousands of scattered lots repeats at the top of every page).
    const auto withRest = [&](qsizetype kept) {
        qint64 left = 0;
        for (qsizetype i = kept; i < items.size(); ++i)
            left += items.at(i).lots;
        const QString rest =
            left == 1 ? QStringLiteral("… e mais 1 lote") : QStringLiteral("… e mais %1 lotes").arg(left);
        return kept == 0 ? rest : joined(items, kept) + QStringLiteral(", ") + rest;
    };
    qsizetype low = 0; // fits (or nothing does)
    qsizetype high = items.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(withRest(middle)))
            low = middle;
        else
            high = middle;
    }
    return withRest(low);
}

} // namespace r10::ph
