// The SQL text of a table cursor's queries and of its writes, in the storage's dialect.
#include <stdexcept>

#include "table_access.h"

namespace engine {
namespace {

// Parameter markers in the order they are written.
class Markers {
public:
    // Keeps a reference, so it must not outlive the dialect. next() passes 1, 2, 3, and so on to
    // marker(), numbering markers in the order they are written.
    explicit Markers(const SqlDialect& dialect) : dialect_(dialect) {}
    std::string next() { return dialect_.marker(++count_); }

private:
    const SqlDialect& dialect_;
    int count_ = 0;
};

}  // namespace

// Each case builds its WHERE text, and so takes its markers, before select() or skip() adds the
// LIMIT marker. Values bind in that order; RangeNext, for example, binds key, rowid, limit.
std::string cursorQuerySql(CursorQuery query, const TableSqlNames& n) {
    const SqlDialect& dialect = *n.dialect;
    Markers markers(dialect);
    const auto marker = [&] { return markers.next(); };
    // The rowid is the first result column of every SELECT built here, followed by n.columns in
    // order.
    std::string selectList = n.rowid;
    for (const std::string& column : n.columns) selectList += ", " + column;
    const std::string plainFrom = " FROM " + n.table;
    // Ordered reads name the table through tableByIndex() with the index; the rowid lookups use
    // plainFrom.
    const std::string from = " FROM " + dialect.tableByIndex(n.table, n.index);
    const auto select = [&](const std::string& where, const std::string& order) {
        std::string sql = "SELECT " + selectList + from;
        if (!where.empty()) sql += " WHERE " + where;
        return sql + " ORDER BY " + order + " LIMIT " + marker();
    };
    const auto skip = [&](const std::string& where, const std::string& order) {
        std::string sql = "SELECT " + selectList + from + " WHERE " + where + " ORDER BY " + order;
        // Taken in its own statement: the evaluation order of offsetThenLimit's two arguments is
        // unspecified, so inlining both could number the offset and limit markers either way.
        const std::string offset = marker();
        return sql + dialect.offsetThenLimit(offset, marker());
    };
    const std::string& id = n.rowid;
    // Equal keys are ordered by rowid, making the order total, so the (key, rowid) of the last row
    // read can resume it in KeyNext and KeyPrior.
    const std::string byKey = dialect.ascending(n.key) + ", " + id;
    const std::string byKeyDown = dialect.descending(n.key) + ", " + id + " DESC";
    switch (query) {
    // With no key the table is read in rowid order.
    case CursorQuery::First: return select({}, n.key.empty() ? id : byKey);
    case CursorQuery::Last: return select({}, n.key.empty() ? id + " DESC" : byKeyDown);
    // Range queries stay within one bound key value, walking its rows by rowid.
    case CursorQuery::RangeFirst: return select(n.key + " = " + marker(), id);
    case CursorQuery::RangeLast: return select(n.key + " = " + marker(), id + " DESC");
    case CursorQuery::RangeNext: {
        const std::string where = n.key + " = " + marker();
        return select(where + " AND " + id + " > " + marker(), id);
    }
    case CursorQuery::RangePrior: {
        const std::string where = n.key + " = " + marker();
        return select(where + " AND " + id + " < " + marker(), id + " DESC");
    }
    case CursorQuery::RowidNext: return select(id + " > " + marker(), id);
    case CursorQuery::RowidPrior: return select(id + " < " + marker(), id + " DESC");
    case CursorQuery::EmptyKeyNext: return select(n.key + " IS NULL AND " + id + " > " + marker(), id);
    case CursorQuery::EmptyKeyPrior:
        return select(n.key + " IS NULL AND " + id + " < " + marker(), id + " DESC");
    case CursorQuery::FirstKeyed: return select(n.key + " IS NOT NULL", byKey);
    case CursorQuery::LastEmptyKey: return select(n.key + " IS NULL", id + " DESC");
    case CursorQuery::KeyNext: {
        // Row-value comparison resumes past the bound (key, rowid) pair, matching byKey's order;
        // KeyPrior mirrors it with byKeyDown.
        const std::string where = "(" + n.key + ", " + id + ") > (" + marker();
        return select(where + ", " + marker() + ")", byKey);
    }
    case CursorQuery::KeyPrior: {
        const std::string where = "(" + n.key + ", " + id + ") < (" + marker();
        return select(where + ", " + marker() + ")", byKeyDown);
    }
    case CursorQuery::ByRowid:
    case CursorQuery::ByRowidInRange: {
        // Markers bind the rowid, then the key in ByRowidInRange, then the limit.
        std::string sql = "SELECT " + selectList + plainFrom + " WHERE " + id + " = " + marker();
        if (query == CursorQuery::ByRowidInRange) sql += " AND " + n.key + " = " + marker();
        return sql + " LIMIT " + marker();
    }
    // Markers bind the key, the rowid position, the offset to skip past it, then the limit.
    case CursorQuery::RangeSkip: {
        const std::string where = n.key + " = " + marker();
        return skip(where + " AND " + id + " > " + marker(), id);
    }
    case CursorQuery::RowidSkip: return skip(id + " > " + marker(), id);
    case CursorQuery::EmptyKeySkip:
        // The empty keys come first, so the rows beyond one are the later empty keys and then
        // every keyed row.
        return skip("(" + n.key + " IS NULL AND " + id + " > " + marker() + ") OR " + n.key +
                        " IS NOT NULL",
                    byKey);
    case CursorQuery::KeySkip: {
        const std::string where = "(" + n.key + ", " + id + ") > (" + marker();
        return skip(where + ", " + marker() + ")", byKey);
    }
    // Count builds no SQL here, so it ends at the throw.
    case CursorQuery::Count: break;
    }
    throw std::logic_error("unknown cursor query");
}

std::string insertSql(const TableSqlNames& n, const std::vector<int>& columns) {
    // With no columns listed, every column takes its default.
    if (columns.empty()) return "INSERT INTO " + n.table + " DEFAULT VALUES";
    Markers markers(*n.dialect);
    std::string names, values;
    // `columns` are indices into n.columns, not range-checked; values bind in the order listed.
    for (int i : columns) {
        names += (names.empty() ? "" : ", ") + n.columns[static_cast<std::size_t>(i)];
        values += (values.empty() ? "" : ", ") + markers.next();
    }
    return "INSERT INTO " + n.table + " (" + names + ") VALUES (" + values + ")";
}

std::string updateSql(const TableSqlNames& n, const std::vector<int>& columns) {
    Markers markers(*n.dialect);
    std::string assignments;
    // Column values bind first, in list order, and the rowid binds last.
    for (int i : columns)
        assignments += (assignments.empty() ? "" : ", ") + n.columns[static_cast<std::size_t>(i)] +
                       " = " + markers.next();
    return "UPDATE " + n.table + " SET " + assignments + " WHERE " + n.rowid + " = " + markers.next();
}

std::string deleteSql(const TableSqlNames& n) {
    return "DELETE FROM " + n.table + " WHERE " + n.rowid + " = " + Markers(*n.dialect).next();
}

}  // namespace engine
