#include "sqlite_catalog.h"

#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/names.h"
#include "statement.h"

namespace engine {
namespace {

std::string textAt(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

std::string indexForOrder(sqlite3* db, const std::string& table, const std::string& column) {
    try {
        // Only prepared, never stepped: preparing fails where the table has no rowid.
        Statement rowidCheck(db, "SELECT rowid FROM " + quotedName(table) + " LIMIT 0");
    } catch (const EngineError&) {
        return {};  // a view, or a table without rowid
    }
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db, "main", table.c_str(), column.c_str(), nullptr,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    // With no collation given back, the column is taken as BINARY.
    const std::string columnCollation = collation ? collation : "BINARY";

    // seqno 0 is the index's first key column; desc = 0 makes it ascending; names and collations
    // compare case-blind. ORDER BY l.name picks the same index each time when several fit.
    Statement indexes(db, "SELECT l.name FROM pragma_index_list(?1) AS l "
                          "JOIN pragma_index_xinfo(l.name) AS x ON x.seqno = 0 "
                          "WHERE l.partial = 0 AND x.desc = 0 AND x.name = ?2 COLLATE NOCASE "
                          "AND x.coll = ?3 COLLATE NOCASE ORDER BY l.name");
    indexes.bind(1, Value{table});
    indexes.bind(2, Value{column});
    indexes.bind(3, Value{columnCollation});
    return indexes.step() ? textAt(indexes.handle(), 0) : std::string();
}

}  // namespace engine
