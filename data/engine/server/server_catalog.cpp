/*
 * Reads a server's PostgreSQL catalog through a connection and answers table and index questions
 * from it. catalogCommands() pairs a column query with an index query, and keepCatalog() turns
 * their two results into the connection's ServerCatalog, marking it loaded. loadedCatalog() runs
 * that batch only while nothing is loaded. Name lookups that miss retry once on a freshly read
 * catalog, and tables met by identity outside the visible set are cached in byId.
 */
#include "server_catalog.h"

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/names.h"
#include "server_connection.h"
#include "server_format.h"

namespace engine {
namespace {

// One row per column of the tables the condition picks, by table then column order.
std::string columnsQuery(const std::string& whichTables) {
    // tablesOf() reads these nine columns by position, so their order must not change; for
    // varchar, atttypmod is the length plus 4, and a domain's base type comes through the LEFT
    // JOIN, otherwise the type itself.
    return "SELECT c.oid, c.relname, a.attname, col_description(c.oid, a.attnum), t.typname, "
           "coalesce(b.typname, t.typname), a.atttypmod, a.attidentity <> '', a.attnum "
           "FROM pg_class c "
           "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
           "JOIN pg_type t ON t.oid = a.atttypid "
           "LEFT JOIN pg_type b ON b.oid = t.typbasetype AND t.typtype = 'd' "
           "WHERE " + whichTables + " ORDER BY c.oid, a.attnum";
}

// The same condition as the WHERE of kIndexesQuery, so the columns and the indexes cover the same
// tables.
constexpr const char* kVisibleTables = "c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid)";

// Every index of the visible tables with its first column; indoption bit 1 is DESC, bit 2
// NULLS FIRST.
constexpr const char* kIndexesQuery =
    "SELECT x.indrelid, i.relname, obj_description(i.oid, 'pg_class'), a.attname, "
    "m.amname = 'btree' AND x.indpred IS NULL AND x.indisvalid AND (x.indoption[0] & 3) = 2 "
    "AND x.indcollation[0] = a.attcollation "
    "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_am m ON m.oid = i.relam "
    "JOIN pg_class c ON c.oid = x.indrelid "
    "LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
    "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid) ORDER BY x.indrelid, i.relname";

// The money domain is recognised by its own type name before the base is looked at. A varchar(20)
// has typmod 24, giving Char of 20; an unbounded varchar has typmod -1 and falls through to Other,
// as any unlisted base such as int8 does.
Column serverColumn(const std::string& name, const std::string& type, const std::string& base,
                    int typmod, bool identity) {
    if (type == server_format::kMoneyDomain) return {name, ColumnType::Money, 0};
    if (base == "int2" || base == "int4")
        return {name, identity ? ColumnType::AutoIncrement : ColumnType::Integer, 0};
    if (base == "float8" || base == "float4" || base == "numeric") return {name, ColumnType::Number, 0};
    if (base == "varchar" && typmod >= 4) return {name, ColumnType::Char, typmod - 4};
    return {name, ColumnType::Other, 0};
}

// The tables of a columnsQuery() result, in its order.
std::vector<ServerTable> tablesOf(const ServerResult& result) {
    std::vector<ServerTable> tables;
    for (int row = 0; row < result.rows(); ++row) {
        const auto text = [&](int column) { return result.value(row, column).value_or(""); };
        // Rows come sorted by oid, so a new table starts whenever the oid changes; std::stoul
        // throws if the text is not a number.
        const auto id = static_cast<unsigned>(std::stoul(text(0)));
        if (tables.empty() || tables.back().id != id) {
            tables.emplace_back();
            tables.back().id = id;
            tables.back().name = tables.back().shape.table = text(1);
        }
        ServerTable& table = tables.back();
        const std::string name = text(2);
        // The row identity column stays out of the shape, which keeps shape indices, serverNames
        // and serverNumbers parallel.
        if (name == server_format::kRowIdColumn) {
            table.hasRowId = true;
            continue;
        }
        const std::string declared = text(3);
        // The column comment becomes the column's name only when sameName() accepts it against the
        // server's name; otherwise the server's name is used.
        table.shape.columns.push_back(serverColumn(sameName(declared, name) ? declared : name,
                                                   text(4), text(5), std::stoi(text(6)),
                                                   text(7) == "t"));
        table.serverNames.push_back(name);
        table.serverNumbers.push_back(std::stoi(text(8)));
    }
    return tables;
}

// The connection's catalog, read in one round trip when it is not there.
ServerCatalog& loadedCatalog(ServerConnection& connection) {
    if (!connection.catalog().loaded) {
        // The results come in catalogCommands() order: columns first, indexes second.
        const std::vector<ServerResult> results = connection.batch(catalogCommands());
        keepCatalog(connection, results[0], results[1]);
    }
    return connection.catalog();
}

const ServerTable* tableNamed(const ServerCatalog& catalog, const std::string& name) {
    // An exact match returns at once; otherwise the first table sameName() accepts is kept as the
    // answer.
    const ServerTable* found = nullptr;
    for (const ServerTable& table : catalog.tables) {
        if (table.name == name) return &table;
        if (!found && sameName(table.name, name)) found = &table;
    }
    return found;
}

const std::vector<ServerIndex>& indexesOf(ServerConnection& connection, const ServerTable& table) {
    // A static empty vector lets a table without indexes still be answered by reference.
    static const std::vector<ServerIndex> none;
    const ServerCatalog& catalog = loadedCatalog(connection);
    const auto found = catalog.indexes.find(table.id);
    return found == catalog.indexes.end() ? none : found->second;
}

}  // namespace

std::vector<ServerConnection::Command> catalogCommands() {
    return {{columnsQuery(kVisibleTables), {}}, {kIndexesQuery, {}}};
}

void keepCatalog(ServerConnection& connection, const ServerResult& columns,
                 const ServerResult& indexes) {
    ServerCatalog& catalog = connection.catalog();
    catalog.tables = tablesOf(columns);
    catalog.indexes.clear();
    for (int row = 0; row < indexes.rows(); ++row) {
        const auto text = [&](int column) { return indexes.value(row, column).value_or(""); };
        // operator[] creates the table's list on its first index; the query's ORDER BY gives each
        // list in index name order.
        catalog.indexes[static_cast<unsigned>(std::stoul(text(0)))].push_back(
            {text(1), text(2), text(3), text(4) == "t"});
    }
    // Set only after both results are kept, so a throwing std::stoul or std::stoi leaves the
    // catalog unloaded.
    catalog.loaded = true;
}

int ServerTable::columnOf(const std::string& serverName) const {
    for (std::size_t i = 0; i < serverNames.size(); ++i)
        if (serverNames[i] == serverName) return static_cast<int>(i);
    return -1;
}

int ServerTable::columnOfNumber(int serverNumber) const {
    for (std::size_t i = 0; i < serverNumbers.size(); ++i)
        if (serverNumbers[i] == serverNumber) return static_cast<int>(i);
    return -1;
}

ServerTable findServerTable(ServerConnection& connection, const std::string& name) {
    const bool readBefore = connection.catalog().loaded;
    const ServerTable* table = tableNamed(loadedCatalog(connection), name);
    // Only a catalog read earlier can be stale; one read just now is not read again.
    if (!table && readBefore) {  // made since the catalog was read
        connection.forgetCatalog();
        table = tableNamed(loadedCatalog(connection), name);
    }
    if (!table)
        throw EngineError(code::kTableMissing,
                          {texts::tableMissing(name, "in the database " +
                                                         connection.location().database +
                                                         " on its server")});
    return *table;
}

ServerTable serverTableById(ServerConnection& connection, unsigned id) {
    ServerCatalog& catalog = loadedCatalog(connection);
    if (const ServerTable* kept = keptServerTable(catalog, id)) return *kept;
    std::vector<ServerTable> read =
        tablesOf(connection.exec(columnsQuery("c.oid = $1::oid"), {std::to_string(id)}));
    // A table the server does not return is still kept, as an empty ServerTable, so the same
    // identity is not asked for again. emplace never replaces an entry that is already there.
    return catalog.byId.emplace(id, read.empty() ? ServerTable{} : read.front()).first->second;
}

const ServerTable* keptServerTable(const ServerCatalog& catalog, unsigned id) {
    // Visible tables are searched before tables kept by identity.
    for (const ServerTable& table : catalog.tables)
        if (table.id == id) return &table;
    const auto found = catalog.byId.find(id);
    return found == catalog.byId.end() ? nullptr : &found->second;
}

int serverIndexKey(ServerConnection& connection, const ServerTable& table,
                   const std::string& indexName) {
    const auto named = [&]() -> const ServerIndex* {
        for (const ServerIndex& index : indexesOf(connection, table))
            if (sameName(index.name, indexName) || sameName(index.comment, indexName)) return &index;
        return nullptr;
    };
    const ServerIndex* index = named();
    // This retry is unconditional: after forgetCatalog(), named() reloads through indexesOf().
    if (!index) {  // perhaps made since the catalog was read
        connection.forgetCatalog();
        index = named();
    }
    if (!index)
        throw EngineError(code::kIndexMissing, {texts::indexMissing(indexName, table.shape.table)});
    // An expression index has an empty first column, and the row identity column is not in
    // serverNames; either way columnOf() gives -1.
    const int key = table.columnOf(index->firstColumn);
    if (key < 0)
        throw EngineError(code::kIndexMissing,
                          {texts::indexWithoutColumn(indexName, table.shape.table)});
    return key;
}

bool serverIndexServesOrder(ServerConnection& connection, const ServerTable& table, int column) {
    // column must be a valid index into the shape, since serverNames is indexed without a bounds
    // check.
    const std::string& name = table.serverNames[static_cast<std::size_t>(column)];
    for (const ServerIndex& index : indexesOf(connection, table))
        if (index.listsInCursorOrder && index.firstColumn == name) return true;
    return false;
}

}  // namespace engine
