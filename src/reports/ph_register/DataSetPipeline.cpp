/*
 * Passes the report engine's cursor moves and reads on to the in-memory table, and answers from a
 * set of preset values while that table has no row.
 */
#include "reports/ph_register/DataSetPipeline.h"

#include "platform/db/ClientDataSet.h"

namespace r10::ph {

DataSetPipeline::DataSetPipeline(db::ClientDataSet& dataSet)
    : m_dataSet(dataSet) {}

void DataSetPipeline::first() {
    m_dataSet.first();
}

void DataSetPipeline::next() {
    m_dataSet.next();
}

void DataSetPipeline::prior() {
    m_dataSet.prior();
}

bool DataSetPipeline::eof() const {
    return m_dataSet.eof();
}

bool DataSetPipeline::isEmpty() const {
    return m_dataSet.isEmpty();
}

QVariant DataSetPipeline::value(const QString& field) const {
    // Only fields the table has are answered here. An unknown name goes on to the table, empty or
    // not, and is treated there as usual.
    if (m_dataSet.isEmpty() && m_dataSet.fieldIndex(field) >= 0)
        return m_valuesWhenEmpty.value(field.toUpper());
    return m_dataSet.value(field);
}

void DataSetPipeline::setValuesWhenEmpty(const QHash<QString, QVariant>& values) {
    m_valuesWhenEmpty.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_valuesWhenEmpty.insert(it.key().toUpper(), it.value());
}

} // namespace r10::ph
