#pragma once
// The rows a report runs over: a forward walk with fields found by name. The report knows
// nothing else of where they come from (the invoice report adapts its query, tests hold rows
// of their own).

#include <QString>

#include "record.h"
#include "field_kind.h"

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // Index of the field named `name` without regard to case, or -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual FieldKind fieldKind(int index) const = 0;
    virtual int fieldSize(int index) const = 0;  // characters a text field holds; 0 otherwise
    virtual FieldValue value(int index) const = 0;  // of the current row

    // Name of the rows for messages ("Query1").
    virtual QString name() const = 0;

    // The report is about to let the event loop run: whatever still holds the database while
    // rows remain unread lets go of it now. The walk goes on as before.
    virtual void release() {}
};

}  // namespace report
