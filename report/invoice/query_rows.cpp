/*
 * Passes each RowSource call on to the wrapped Query, which the caller must keep alive. Field
 * indexes are positions in the query's field list, and release() frees the query's rows.
 */
#include "query_rows.h"

#include "field.h"
#include "query.h"

namespace report {

void QueryRows::first() { query_.first(); }

void QueryRows::next() { query_.next(); }

bool QueryRows::eof() const { return query_.eof(); }

// Finds the field by name, then its position by comparing addresses. The result is -1 when no
// field has that name.
int QueryRows::fieldIndex(const QString& name) const {
    const Field* wanted = query_.findField(name);
    for (int i = 0; i < query_.fieldCount(); ++i)
        if (&query_.field(i) == wanted) return i;
    return -1;
}

FieldKind QueryRows::fieldKind(int index) const { return query_.field(index).kind(); }

int QueryRows::fieldSize(int index) const { return query_.field(index).size(); }

FieldValue QueryRows::value(int index) const { return query_.field(index).value(); }

QString QueryRows::name() const { return query_.name(); }

// Calls Query::releaseRows, which frees the rows a streamed open holds.
void QueryRows::release() { query_.releaseRows(); }

}  // namespace report
