#pragma once
// A query's rows from the server one at a time, as the report reaches them, in one round trip:
// a read-only transaction, the query in libpq's single-row mode and its end go as one pipelined
// batch (with the catalog, on a connection that has not read it yet). The columns are those of
// the first row's result, or of the empty result when no row comes. Until the last row came
// the connection serves nothing else; ending early cancels the rest and rolls back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/row_stream.h"

namespace engine {

class ServerConnection;
class ServerResult;

// The engine's columns of a result, and the result's column for each of them.
struct StreamColumns {
    std::vector<Column> columns;
    std::vector<int> sources;
    std::vector<unsigned> unknownTables;  // tables the connection's catalog does not keep
};
// Names the columns from the connection's catalog as kept, asking the server nothing.
using ColumnsOfResult = std::function<StreamColumns(const ServerResult& first)>;

// Opens the stream; throws as the connection does, leaving no transaction open.
std::unique_ptr<RowStream> streamServerRows(std::shared_ptr<ServerConnection> connection,
                                            const std::string& sql, const ColumnsOfResult& columnsOf);

}  // namespace engine
