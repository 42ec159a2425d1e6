#pragma once

#include "platform/report/definition/DataPipeline.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace r10::report {

// A pipeline over rows held in memory: for tests, benches and small in-memory tables.
class VectorPipeline : public DataPipeline {
public:
    using Row = std::vector<QVariant>;

    VectorPipeline() = default;
    VectorPipeline(QStringList fields, std::vector<Row> rows);

    // Replaces the rows (as re-opening a dataset does) and moves to the first row.
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return m_eof; }
    bool isEmpty() const override { return m_rows.empty(); }
    QVariant value(const QString& field) const override;

private:
    QStringList m_fields;
    std::vector<Row> m_rows;
    int m_current = 0;
    bool m_eof = true;
};

} // namespace r10::report
