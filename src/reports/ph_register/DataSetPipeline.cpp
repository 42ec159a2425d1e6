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
    return m_dataSet.value(field);
}

} // namespace r10::ph
