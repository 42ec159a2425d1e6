#pragma once

#include "platform/report/definition/DataPipeline.h"

#include <QHash>

namespace r10::db {
class ClientDataSet;
}

namespace r10::ph {

// The report engine's view of an in-memory table: the pipeline's cursor is the table's current
// row, so a band handler reading the table reads the row being printed. Field names are matched
// without regard to case, as the table itself does. A closed table reads as empty.
class DataSetPipeline : public report::DataPipeline {
public:
    explicit DataSetPipeline(db::ClientDataSet& dataSet);

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool isEmpty() const override;
    QVariant value(const QString& field) const override;

    // Values the pipeline reads while its table has no row (by field name, any case); a field not
    // given reads as null, as without any.
    void setValuesWhenEmpty(const QHash<QString, QVariant>& values);

private:
    db::ClientDataSet& m_dataSet;
    QHash<QString, QVariant> m_valuesWhenEmpty; // keys in upper case
};

} // namespace r10::ph
