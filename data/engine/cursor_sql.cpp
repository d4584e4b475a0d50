// The SQL text of a table cursor's queries. SQLite sorts empty values first of its own accord;
// a server is told so, and its index on (key NULLS FIRST, row identity) serves both directions.
#include <stdexcept>

#include "table_access.h"

namespace engine {

std::string cursorQuerySql(CursorQuery query, const CursorSqlNames& n) {
    int markers = 0;
    const auto marker = [&] { return n.server ? "$" + std::to_string(++markers) : std::string("?"); };
    const auto select = [&](const std::string& where, const std::string& order) {
        std::string sql = "SELECT " + n.selectList + n.from;
        if (!where.empty()) sql += " WHERE " + where;
        return sql + " ORDER BY " + order + " LIMIT " + marker();
    };
    const std::string& id = n.rowid;
    const std::string byKey = n.key + (n.server ? " NULLS FIRST, " : ", ") + id;
    const std::string byKeyDown = n.key + (n.server ? " DESC NULLS LAST, " : " DESC, ") + id + " DESC";
    switch (query) {
    case CursorQuery::First: return select({}, n.key.empty() ? id : byKey);
    case CursorQuery::Last: return select({}, n.key.empty() ? id + " DESC" : byKeyDown);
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
        const std::string where = "(" + n.key + ", " + id + ") > (" + marker();
        return select(where + ", " + marker() + ")", byKey);
    }
    case CursorQuery::KeyPrior: {
        const std::string where = "(" + n.key + ", " + id + ") < (" + marker();
        return select(where + ", " + marker() + ")", byKeyDown);
    }
    case CursorQuery::ByRowid:
    case CursorQuery::ByRowidInRange: {
        std::string sql = "SELECT " + n.selectList + n.plainFrom + " WHERE " + id + " = " + marker();
        if (query == CursorQuery::ByRowidInRange) sql += " AND " + n.key + " = " + marker();
        return sql + " LIMIT " + marker();
    }
    case CursorQuery::Count: break;
    }
    throw std::logic_error("unknown cursor query");
}

}  // namespace engine
