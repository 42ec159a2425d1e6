/*
 * Keeps a cursor over rows held in memory. Every replacement of the rows goes through setRows(),
 * which rewinds, so the position and the end flag fit the new rows; value() then reads the cell
 * under the cursor by field name.
 */
#include "platform/report/definition/VectorPipeline.h"

#include "platform/core/Error.h"

namespace r10::report {

VectorPipeline::VectorPipeline(QStringList fields, std::vector<Row> rows)
    : m_fields(std::move(fields)) {
    setRows(std::move(rows));
}

void VectorPipeline::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    first();
}

void VectorPipeline::first() {
    m_current = 0;
    m_eof = m_rows.empty();
}

void VectorPipeline::next() {
    // The position stays on the last row and the flag alone marks the end: with 3 rows, the third
    // next() leaves m_current at 2 and sets m_eof.
    if (m_current + 1 < static_cast<int>(m_rows.size()))
        ++m_current;
    else
        m_eof = true;
}

void VectorPipeline::prior() {
    if (m_current > 0)
        --m_current;
    m_eof = m_rows.empty();
}

QVariant VectorPipeline::value(const QString& field) const {
    int index = -1;
    for (int i = 0; i < m_fields.size() && index < 0; ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado").arg(field));
    // Checked after the name, so an unknown field throws even when there are no rows.
    if (m_rows.empty())
        return {};
    const Row& row = m_rows.at(static_cast<size_t>(m_current));
    return index < static_cast<int>(row.size()) ? row.at(static_cast<size_t>(index)) : QVariant();
}

} // namespace r10::report
