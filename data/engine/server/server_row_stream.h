#pragma once
// A query's rows from the server one at a time, as the report reaches them: the statement is
// described first so its columns are known (and their tables looked up) before any row comes,
// then run in libpq's single-row mode inside a read-only transaction. Until the last row came
// the connection serves nothing else; ending early cancels the rest and rolls back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/row_stream.h"

namespace engine {

class ServerConnection;
class ServerResult;

// The engine's columns of a described result, and the result's column for each of them.
struct StreamColumns {
    std::vector<Column> columns;
    std::vector<int> sources;
};
using ColumnsOfResult = std::function<StreamColumns(const ServerResult& described)>;

// Opens the stream; throws as the connection does, leaving no transaction open.
std::unique_ptr<RowStream> streamServerRows(std::shared_ptr<ServerConnection> connection,
                                            const std::string& sql, const ColumnsOfResult& columnsOf);

}  // namespace engine
