#pragma once
// What a server's catalog says of a table laid out as server_format.h describes: its columns
// with their declared spellings and kinds, and the first column of a named index. A connection
// reads the catalog of every table it sees once, in one round trip, and keeps it until it
// connects again or the server reports a changed schema (ServerConnection forgets it then).

#include <map>
#include <string>
#include <vector>

#include "engine/table_access.h"
#include "server_connection.h"

namespace engine {

struct ServerTable {
    unsigned id = 0;                       // the server's identifier of the table
    std::string name;                      // the server's name
    TableShape shape;                      // declared spellings; keyColumn stays -1
    std::vector<std::string> serverNames;  // the server's name of each shape column
    std::vector<int> serverNumbers;        // and its column number on the server
    bool hasRowId = false;                 // whether the hidden row identity column is there

    int columnOf(const std::string& serverName) const;  // index into the shape; -1 if none
    int columnOfNumber(int serverNumber) const;         // likewise by column number
};

struct ServerIndex {
    std::string name, comment;  // the server's name; the declared spelling (its comment)
    std::string firstColumn;    // the server's name of its first column; empty for an expression
    bool listsInCursorOrder = false;  // see serverIndexServesOrder()
};

// The catalog as a connection keeps it.
struct ServerCatalog {
    bool loaded = false;                             // every visible table read
    std::vector<ServerTable> tables;                 // the visible tables
    std::map<unsigned, ServerTable> byId;            // tables met by identity beyond them
    std::map<unsigned, std::vector<ServerIndex>> indexes;  // by table identity
};

// The commands that read every visible table and index, to go in a batch with others, and
// what keeps their results (the same order) in the connection's catalog.
std::vector<ServerConnection::Command> catalogCommands();
void keepCatalog(ServerConnection& connection, const ServerResult& columns,
                 const ServerResult& indexes);

// A table by name, without regard to case; EngineError kTableMissing when there is none.
ServerTable findServerTable(ServerConnection& connection, const std::string& name);
// A table by the server's identifier (where a result column comes from).
ServerTable serverTableById(ServerConnection& connection, unsigned id);
// The same as the catalog keeps it, without asking the server: nullptr when it is not kept
// (made since the catalog was read, or never met).
const ServerTable* keptServerTable(const ServerCatalog& catalog, unsigned id);

// The first column of the table's index named `indexName` (its server name or its declared
// spelling, without regard to case), as an index into the shape; EngineError kIndexMissing.
int serverIndexKey(ServerConnection& connection, const ServerTable& table,
                   const std::string& indexName);

// Whether one of the table's indexes lists every row as a cursor in the order of `column` (an
// index into the shape) reads them: a btree index that starts with the column, ascending with
// empty values first, in the column's own collation, and not partial.
bool serverIndexServesOrder(ServerConnection& connection, const ServerTable& table, int column);

}  // namespace engine
