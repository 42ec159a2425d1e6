#pragma once

#include <QString>
#include <QVariant>

namespace r10::report {

// A cursor over the rows of one table, read by a report and by the data objects of its bands.
// The engine only moves the cursor and reads the current row; opening and re-opening the data
// belongs to the caller (typically in a band's before-print event).
//
// Contract, as a dataset cursor has it: first() on an empty table leaves eof() true; next() on
// the last row leaves eof() true and the cursor on that last row; prior() moves back one row and
// clears eof().
class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;
    // Value of a field of the current row, the field name matched without regard to case. An
    // unknown field throws r10::Error.
    virtual QVariant value(const QString& field) const = 0;
};

} // namespace r10::report
