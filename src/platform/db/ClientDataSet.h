#pragma once

#include <QFlags>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

namespace r10::db {

class Query;

enum class FieldType { String, Integer, Float, DateTime, Blob };

// Per-field update flags read by a provider when it turns edits into SQL.
enum ProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters for strings; 0 = unbounded
    ProviderFlags providerFlags = ProviderFlags(pfInUpdate) | pfInWhere;
    bool required = false;
};

// An in-memory table (the client dataset): typed fields, rows, a current row.
//
// Fields are defined up front or, when none are, taken from the first result loaded. Values
// loaded from a statement are converted to the field's type: texts are cut at the field size,
// date-times arrive as QDateTime whatever the backend's own form. A row whose numeric field holds
// text that is not a number fails the load with r10::DatabaseError naming the row.
class ClientDataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Provider = std::function<void(ClientDataSet&)>;

    explicit ClientDataSet(const QString& name = {});

    const QString& name() const { return m_name; }

    // Fields.
    void addField(const FieldDef& field);
    void clearFields();
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldDef& field(int index) const { return m_fields.at(index); }
    // Case-insensitive; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Throws r10::Error "Campo 'X' não encontrado" when absent.
    FieldDef& fieldByName(const QString& name);
    const FieldDef& fieldByName(const QString& name) const;

    // Opening runs the provider (which loads the rows) or, without one, starts empty.
    void setProvider(Provider provider) { m_provider = std::move(provider); }
    // When a table on a query reads its rows: all of them as it opens, or each one as navigation
    // first reaches it (the statement stays open meanwhile; the first row is read as it opens, and
    // anything that needs them all, such as recordCount(), last() or an index, reads the rest).
    enum class Fetch { All, OnDemand };
    // Opening runs the query and reads its rows as `fetch` says.
    void setQuery(Query* query, Fetch fetch = Fetch::All);
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Loads every row of an executed query (fields defined from it when there are none).
    void loadFrom(Query& query);
    // Reads the rows of an on-demand table not read yet, which closes its statement.
    void fetchAll() { readRest(); }

    // Navigation.
    int recordCount() const;
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void moveTo(int row);
    // Exact match on one field; moves to the first matching row.
    bool locate(const QString& field, const QVariant& value);

    QVariant value(int fieldIndex) const;
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }

    // Editing.
    void append();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void post();
    void cancel();
    void emptyDataSet();

    // Orders the rows by one field (the index field names); empty keeps loading order.
    void setIndexFieldName(const QString& field);

private:
    // A numeric field takes text only when it reads as a number: the server's NUMBER columns never
    // hold anything else, so other text is a damaged row, never a zero.
    static bool readsAsNumber(const QVariant& value, const FieldDef& field);
    // The row's other values, "FIELD=value, ...", to name it in a message.
    QString describe(const QVector<QVariant>& row, int except) const;
    QVariant convert(const QVariant& value, const FieldDef& field) const;
    void checkBrowse() const;
    void sortRows();
    // Starts reading an executed query: fields, the column of each field, the first row.
    void startReading(Query& query);
    // Reads the next row of the statement being read; false (and the statement closed) at its end.
    bool readRow() const;
    void readRest() const;
    void stopReading() const;
    // Converts the statement's current row into a row of the table.
    void appendCurrentRow() const;

    QString m_name;
    std::vector<FieldDef> m_fields;
    // Rows read on demand arrive while the table is in use, through const calls as well.
    mutable std::vector<QVector<QVariant>> m_rows;
    mutable Query* m_reading = nullptr; // the statement whose rows are still being read
    std::vector<int> m_targets;         // for each column of m_reading, its field (-1: none)
    QVector<QVariant> m_buffer;
    Provider m_provider;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QString m_indexField;
};

} // namespace r10::db
