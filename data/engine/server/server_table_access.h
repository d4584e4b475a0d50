#pragma once
// A table on a server as a table cursor reads and writes it: each move one query by the
// hidden row identity, writes in the server's own transactions, record locks as advisory locks
// of the connection. An edit whose lock went with a lost connection is written only when the
// lock can be taken again and the row is still as it was when it was locked: no update is lost.

#include <memory>
#include <string>

#include "engine/table_access.h"

namespace engine {

class ServerConnection;

// The table in the order of the named index, or (for a query read by keyset) of the column
// `orderColumn` when an index serves that order; neither: in row order. EngineError
// kTableMissing or kIndexMissing.
std::unique_ptr<TableAccess> openServerTable(std::shared_ptr<ServerConnection> connection,
                                             const std::string& table, const std::string& indexName,
                                             const std::string& orderColumn = {});

}  // namespace engine
