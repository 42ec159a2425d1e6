#pragma once

#include "platform/db/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace r10::lookup {

// The rows of a client dataset for a QTableView, standing in for a data-aware grid. Each grid
// column shows one field (or nothing); one column may be a check box over a field holding 1/0,
// which is edited in the dataset. When an active field is set, rows whose active value does not
// read "1" are drawn in red.
//
// The model keeps a copy of the rows: call reload() after the dataset opened, closed or changed.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSetTableModel(db::ClientDataSet& data, QObject* parent);

    // One entry per grid column: the name of the field shown there, empty for none.
    void setColumns(const QStringList& fields);
    QString fieldOf(int column) const { return m_columns.value(column); }
    void setCheckColumn(int column) { m_checkColumn = column; }
    void setTitle(int column, const QString& title);
    void setActiveField(const QString& field);
    void reload();
    // Re-reads one row after the dataset changed it.
    void reloadRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    int fieldIndex(int column) const;
    QVector<QVariant> readCurrentRow() const;

    db::ClientDataSet& m_data;
    QStringList m_columns;
    QStringList m_titles;
    int m_checkColumn = -1;
    QString m_activeField;
    std::vector<QVector<QVariant>> m_rows;
};

} // namespace r10::lookup
