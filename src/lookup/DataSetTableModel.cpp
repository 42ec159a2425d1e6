/*
 * Copies the records of a client dataset and serves a view from that copy, so painting does not
 * move the dataset's current record. Model row n is record n of the dataset, and each copied row
 * holds every field, with grid columns resolved to fields by name on each request. Edits take the
 * opposite path: setData() writes a check box into the dataset, then re-reads that one row.
 */
#include "lookup/DataSetTableModel.h"

#include "platform/ui/Handler.h"

#include <QColor>
#include <QWidget>

namespace r10::lookup {

DataSetTableModel::DataSetTableModel(db::ClientDataSet& data, QObject* parent)
    : QAbstractTableModel(parent)
    , m_data(data) {}

// The titles start again as the field names, so setTitle() has to come after this call and within
// the new column range.
void DataSetTableModel::setColumns(const QStringList& fields) {
    beginResetModel();
    m_columns = fields;
    m_titles = fields;
    endResetModel();
}

void DataSetTableModel::setTitle(int column, const QString& title) {
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataSetTableModel::setActiveField(const QString& field) {
    m_activeField = field;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

// Values are in dataset field order, not grid column order; data() therefore indexes a row by
// field index.
QVector<QVariant> DataSetTableModel::readCurrentRow() const {
    QVector<QVariant> row(m_data.fieldCount());
    for (int f = 0; f < m_data.fieldCount(); ++f)
        row[f] = m_data.value(f);
    return row;
}

void DataSetTableModel::reload() {
    beginResetModel();
    m_rows.clear();
    if (m_data.isActive()) {
        // The loop moves the dataset's current record, so the position is kept here and restored
        // below; a negative one means there is nothing to restore.
        const int current = m_data.recNo();
        for (int r = 0; r < m_data.recordCount(); ++r) {
            m_data.moveTo(r);
            m_rows.push_back(readCurrentRow());
        }
        if (current >= 0)
            m_data.moveTo(current);
    }
    endResetModel();
}

void DataSetTableModel::reloadRow(int row) {
    const int current = m_data.recNo();
    m_data.moveTo(row);
    m_rows[row] = readCurrentRow();
    m_data.moveTo(current);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Gives -1 for a column without a field and for one past the list, where value() yields an empty
// string.
int DataSetTableModel::fieldIndex(int column) const {
    const QString field = m_columns.value(column);
    return field.isEmpty() ? -1 : m_data.fieldIndex(field);
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QVector<QVariant>& row = m_rows[index.row()];
    const int field = fieldIndex(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return field < 0 || index.column() == m_checkColumn ? QVariant() : row.value(field);
    case Qt::CheckStateRole:
        if (index.column() != m_checkColumn)
            return {};
        // Exactly "1" counts as checked; a null reads as an empty string and shows an unchecked
        // box.
        return field >= 0 && row.value(field).toString() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole: {
        if (m_activeField.isEmpty())
            return QColor(Qt::black);
        const int active = m_data.fieldIndex(m_activeField);
        const bool isActive = active >= 0 && row.value(active).toString() == QLatin1String("1");
        return isActive ? QColor(Qt::black) : QColor(Qt::red);
    }
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == m_checkColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != m_checkColumn)
        return false;
    // Called from the view's event handling: a failure (no such field) ends in the error box.
    return ui::runHandler(qobject_cast<QWidget*>(QObject::parent()), [&] {
        // The dataset stays on this row afterwards, since reloadRow() restores the position it
        // finds.
        m_data.moveTo(index.row());
        m_data.edit();
        m_data.setValue(m_columns.at(index.column()), value.toInt() == Qt::Checked ? 1 : 0);
        m_data.post();
        // Read back after the post, so the copy holds what the dataset stored, not the value
        // passed in.
        reloadRow(index.row());
    });
}

} // namespace r10::lookup
