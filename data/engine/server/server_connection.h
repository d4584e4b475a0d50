#pragma once
// Owner of one libpq connection to a database on a server. A connection that the server or the
// network dropped is met by the action that uses it (EngineError kServerUnreachable with libpq's
// message) and the next action connects again. TCP keepalives are on, so a peer that is gone is
// noticed within kDeadPeerSeconds rather than when the operating system gives up.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server_location.h"

struct pg_conn;
struct pg_result;

namespace engine {

// TCP keepalives: the first probe after kKeepaliveIdleSeconds of silence, then one every
// kKeepaliveIntervalSeconds; after kKeepaliveCount unanswered the peer counts as gone.
constexpr int kKeepaliveIdleSeconds = 20;
constexpr int kKeepaliveIntervalSeconds = 10;
constexpr int kKeepaliveCount = 3;
constexpr int kDeadPeerSeconds =
    kKeepaliveIdleSeconds + kKeepaliveIntervalSeconds * kKeepaliveCount;

// One command's result, rows of text values (NULL as nullopt).
class ServerResult {
public:
    explicit ServerResult(pg_result* result);
    ~ServerResult();
    ServerResult(ServerResult&&) noexcept;
    ServerResult& operator=(ServerResult&&) noexcept;

    int rows() const;
    int columns() const;
    std::string columnName(int column) const;
    // The table a column comes from and its column number there; 0 for a computed column.
    unsigned columnTable(int column) const;
    int columnTableColumn(int column) const;
    unsigned columnType(int column) const;  // the server's type identifier
    std::optional<std::string> value(int row, int column) const;
    long long affectedRows() const;
    pg_result* handle() const { return result_; }

private:
    pg_result* result_;
};

class ServerConnection {
public:
    using Parameters = std::vector<std::optional<std::string>>;  // $1, $2... as text

    // Connects; EngineError kServerUnreachable when the server cannot be reached.
    explicit ServerConnection(ServerDatabase location);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Runs one command (connecting again first when the last action lost the connection).
    // EngineError kServer with the server's message when it refuses the command,
    // kServerUnreachable when the connection is lost on the way.
    ServerResult exec(const std::string& sql, const Parameters& parameters = {});

    const ServerDatabase& location() const { return location_; }
    bool connected() const;
    // Counts the connections made: a different number means the server session (and the
    // locks it held) changed.
    long long connectionNumber() const { return connectionNumber_; }

private:
    void connect();

    ServerDatabase location_;
    pg_conn* connection_ = nullptr;
    long long connectionNumber_ = 0;
};

}  // namespace engine
