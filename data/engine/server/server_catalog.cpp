#include "server_catalog.h"

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/names.h"
#include "server_connection.h"
#include "server_format.h"

namespace engine {
namespace {

// One row per column of the table the condition picks, in column order.
std::string columnsQuery(const std::string& whichTable) {
    return "SELECT c.oid, c.relname, a.attname, col_description(c.oid, a.attnum), t.typname, "
           "coalesce(b.typname, t.typname), a.atttypmod, a.attidentity <> '', a.attnum "
           "FROM pg_class c "
           "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
           "JOIN pg_type t ON t.oid = a.atttypid "
           "LEFT JOIN pg_type b ON b.oid = t.typbasetype AND t.typtype = 'd' "
           "WHERE c.oid = (" + whichTable + ") ORDER BY a.attnum";
}

Column serverColumn(const std::string& name, const std::string& type, const std::string& base,
                    int typmod, bool identity) {
    if (type == server_format::kMoneyDomain) return {name, ColumnType::Money, 0};
    if (base == "int2" || base == "int4")
        return {name, identity ? ColumnType::AutoIncrement : ColumnType::Integer, 0};
    if (base == "float8" || base == "float4" || base == "numeric") return {name, ColumnType::Number, 0};
    if (base == "varchar" && typmod >= 4) return {name, ColumnType::Char, typmod - 4};
    return {name, ColumnType::Other, 0};
}

ServerTable readTable(ServerConnection& connection, const std::string& whichTable,
                      const ServerConnection::Parameters& parameters) {
    const ServerResult result = connection.exec(columnsQuery(whichTable), parameters);
    ServerTable table;
    for (int row = 0; row < result.rows(); ++row) {
        const auto text = [&](int column) { return result.value(row, column).value_or(""); };
        table.id = static_cast<unsigned>(std::stoul(text(0)));
        table.name = table.shape.table = text(1);
        const std::string name = text(2);
        if (name == server_format::kRowIdColumn) {
            table.hasRowId = true;
            continue;
        }
        const std::string declared = text(3);
        table.shape.columns.push_back(serverColumn(sameName(declared, name) ? declared : name,
                                                   text(4), text(5), std::stoi(text(6)),
                                                   text(7) == "t"));
        table.serverNames.push_back(name);
        table.serverNumbers.push_back(std::stoi(text(8)));
    }
    return table;
}

}  // namespace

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
    ServerTable table = readTable(connection,
                                  "SELECT oid FROM pg_class WHERE relkind IN ('r', 'p') AND "
                                  "lower(relname) = lower($1::text) AND pg_table_is_visible(oid) "
                                  "ORDER BY relname::text = $1::text DESC LIMIT 1",
                                  {name});
    if (table.id == 0)
        throw EngineError(code::kTableMissing,
                          {texts::tableMissing(name, "in the database " +
                                                         connection.location().database +
                                                         " on its server")});
    return table;
}

ServerTable serverTableById(ServerConnection& connection, unsigned id) {
    return readTable(connection, "SELECT $1::oid", {std::to_string(id)});
}

int serverIndexKey(ServerConnection& connection, const ServerTable& table,
                   const std::string& indexName) {
    const ServerResult indexes = connection.exec(
        "SELECT i.relname, obj_description(i.oid, 'pg_class'), a.attname "
        "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
        "LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
        "WHERE x.indrelid = $1::oid ORDER BY i.relname",
        {std::to_string(table.id)});
    for (int row = 0; row < indexes.rows(); ++row) {
        if (!sameName(indexes.value(row, 0).value_or(""), indexName) &&
            !sameName(indexes.value(row, 1).value_or(""), indexName))
            continue;
        const int key = table.columnOf(indexes.value(row, 2).value_or(""));
        if (key < 0)
            throw EngineError(code::kIndexMissing,
                              {texts::indexWithoutColumn(indexName, table.shape.table)});
        return key;
    }
    throw EngineError(code::kIndexMissing, {texts::indexMissing(indexName, table.shape.table)});
}

bool serverIndexServesOrder(ServerConnection& connection, const ServerTable& table, int column) {
    // indoption bit 1 is DESC, bit 2 NULLS FIRST.
    const ServerResult found = connection.exec(
        "SELECT 1 FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
        "JOIN pg_am m ON m.oid = i.relam AND m.amname = 'btree' "
        "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
        "WHERE x.indrelid = $1::oid AND a.attnum = $2::int AND x.indpred IS NULL "
        "AND x.indisvalid AND (x.indoption[0] & 3) = 2 AND x.indcollation[0] = a.attcollation "
        "LIMIT 1",
        {std::to_string(table.id),
         std::to_string(table.serverNumbers[static_cast<std::size_t>(column)])});
    return found.rows() > 0;
}

}  // namespace engine
