#pragma once
// Owner of one libpq connection to a database on a server. A connection that the server or the
// network dropped is met by the action that uses it (EngineError kServerUnreachable with libpq's
// message) and the next action connects again. TCP keepalives are on, so a peer that is gone is
// noticed within kDeadPeerSeconds rather than when the operating system gives up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_error.h"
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
    // The same text read in place, valid while this result lives.
    std::optional<std::string_view> text(int row, int column) const;
    long long affectedRows() const;
    pg_result* handle() const { return result_; }

private:
    pg_result* result_;
};

// The server refused a command (code kServer), with the server's SQLSTATE ("42P01").
class ServerError : public EngineError {
public:
    ServerError(std::string sqlState, std::vector<std::string> texts)
        : EngineError(code::kServer, std::move(texts)), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

struct WriteTokens;    // server_settled_write.h
struct ServerCatalog;  // server_catalog.h

class ServerConnection {
public:
    using Parameters = std::vector<std::optional<std::string>>;  // $1, $2... as text
    struct Command {
        std::string sql;
        Parameters parameters;
    };

    // Connects; EngineError kServerUnreachable when the server cannot be reached.
    explicit ServerConnection(ServerDatabase location);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Runs one command (connecting again first when the last action lost the connection).
    // EngineError kServer with the server's message when it refuses the command,
    // kServerUnreachable when the connection is lost on the way.
    ServerResult exec(const std::string& sql, const Parameters& parameters = {});
    // Runs the commands as one pipelined batch: one round trip, one transaction unless they
    // open their own. Their results in order; throws as exec() for the first that fails, the
    // later ones not run, and no transaction left open.
    std::vector<ServerResult> batch(const std::vector<Command>& commands);

    // A batch as batch() sends it (one round trip) whose command `rowByRow` gives its rows one
    // at a time (libpq's single-row mode). Returns the results of the commands before it, and
    // throws as batch() when one of them fails. Each nextRow() then gives a result of one row,
    // or of none once all came (it still describes the columns); by then the rest of the batch
    // ran. nextRow() throws as batch(), leaving no transaction open. Until the rows are done
    // the connection serves nothing else; abandonRows() cancels the rest of the batch and
    // ends the transaction it leaves open.
    std::vector<ServerResult> sendRowByRow(const std::vector<Command>& commands,
                                           std::size_t rowByRow);
    ServerResult nextRow();
    void abandonRows() noexcept;

    // Called with the connection's socket once a batch has gone out, before its answer is read:
    // where a test cuts the connection to lose an answer.
    void onBatchSent(std::function<void(int socket)> hook) { batchSent_ = std::move(hook); }

    // The exchanges this connection waited on: each exec(), batch() and sendRowByRow() counts
    // once.
    long long roundTrips() const { return roundTrips_; }

    // What the writes on this connection keep between them.
    WriteTokens& writeTokens() { return *writeTokens_; }
    // The catalog as read on this connection; empty again after connecting anew or when the
    // server reports a changed schema (a table, column or type it no longer knows).
    ServerCatalog& catalog() { return *catalog_; }
    void forgetCatalog();

    const ServerDatabase& location() const { return location_; }
    bool connected() const;
    // Connects again when the last action lost the connection; throws as the constructor.
    void open();
    // Counts the connections made: a different number means the server session (and the
    // locks it held) changed.
    long long connectionNumber() const { return connectionNumber_; }

private:
    void connect();
    [[noreturn]] void fail(pg_result* result);
    [[noreturn]] void lose();  // drops a connection that broke, with libpq's message
    void sendBatch(const std::vector<Command>& commands);
    ServerResult readResult();
    pg_result* nextResult();  // libpq's next result; a connection that broke is dropped
    void readBatch(std::size_t commands, std::vector<ServerResult>& results);
    std::optional<ServerResult> finishBatch();
    [[noreturn]] void failBatch(const ServerResult& failed);

    ServerDatabase location_;
    pg_conn* connection_ = nullptr;
    long long connectionNumber_ = 0;
    long long roundTrips_ = 0;
    std::unique_ptr<WriteTokens> writeTokens_;
    std::unique_ptr<ServerCatalog> catalog_;
    std::function<void(int socket)> batchSent_;
    bool rowsPending_ = false;  // a batch of sendRowByRow() not read to its end
};

}  // namespace engine
