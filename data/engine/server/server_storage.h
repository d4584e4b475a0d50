#pragma once
// A database on a PostgreSQL server behind the engine interface: its tables read by keyset as
// SQLite's are, in SQLite's order; statements checked by the engine before the server sees
// them; record locks held by the connection. A lost connection fails the action that meets it
// and the next action connects again.

#include <map>
#include <memory>
#include <string>

#include "engine/storage.h"
#include "server_location.h"

namespace engine {

class ServerConnection;

class ServerStorage : public Storage {
public:
    // Connects; EngineError kServerUnreachable when the server cannot be reached.
    explicit ServerStorage(const ServerDatabase& location);
    // A second name for a database already open: it shares that connection.
    explicit ServerStorage(std::shared_ptr<ServerConnection> connection);
    ~ServerStorage() override;

    const ServerDatabase& location() const;
    std::string description() const override;
    bool readOnly() const override { return false; }
    bool isAt(const DatabaseLocation& location) const override;
    std::unique_ptr<Storage> sharedAt(const DatabaseLocation& location) const override;

    ServerConnection& connection() { return *connection_; }

protected:
    std::unique_ptr<TableAccess> openAccess(const std::string& table,
                                            const std::string& indexName) override;
    std::unique_ptr<TableAccess> openOrderedAccess(const std::string& table,
                                                   const std::string& column) override;
    std::unique_ptr<ResultSet> readQuery(const std::string& sql) override;
    std::unique_ptr<RowStream> streamRows(const std::string& sql) override;
    void run(const std::string& sql) override;

private:
    std::shared_ptr<ServerConnection> connection_;
};

}  // namespace engine
