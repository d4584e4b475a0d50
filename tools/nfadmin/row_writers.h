#pragma once
// The demo's row writers: one over a SQLite connection, one over a server connection. Each
// writes inside the transaction its caller holds open.

#include "demo_data.h"

struct sqlite3;

namespace engine {
class ServerConnection;
}

namespace nfadmin {

class SqliteRowWriter : public RowWriter {
public:
    explicit SqliteRowWriter(sqlite3* db) : db_(db) {}
    std::int64_t insert(const TableDef& table, const Values& values) override;

private:
    sqlite3* db_;
};

// Names are written in lower case, as the server's tables have them (server_format.h).
class ServerRowWriter : public RowWriter {
public:
    explicit ServerRowWriter(engine::ServerConnection& connection) : connection_(connection) {}
    std::int64_t insert(const TableDef& table, const Values& values) override;

private:
    engine::ServerConnection& connection_;
};

}  // namespace nfadmin
