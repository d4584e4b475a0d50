// One libpq connection: connect, run a command, meet a lost connection.
#include "server_connection.h"

#include <libpq-fe.h>
#include <utility>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/shown_uri.h"
#include "server_catalog.h"
#include "server_settled_write.h"

namespace engine {
namespace {

// libpq's message as the engine's texts: one per line, without the trailing newline.
std::vector<std::string> messageLines(const char* message) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = message ? message : ""; *c; ++c) {
        if (*c != '\n') line += *c;
        else if (!line.empty()) lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// libpq's message about the connection itself: it may repeat a part of the URI, never its
// password.
std::vector<std::string> connectionLines(const ServerDatabase& location, const char* message) {
    std::vector<std::string> lines = messageLines(message);
    for (std::string& line : lines) line = withoutPasswordsOf(location.uri, line);
    return lines;
}

std::vector<const char*> parameterValues(const ServerConnection::Parameters& parameters) {
    std::vector<const char*> values;
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    return values;
}

bool succeeded(pg_result* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The server's refusals that say its schema is not what the catalog read: a table, column or
// object it does not know, a type that does not match, a cached plan of another shape.
bool changedSchema(const std::string& state) {
    return state == "42P01" || state == "42703" || state == "42704" || state == "42804" ||
           state == "0A000";
}

// A row another session holds (an UPDATE waiting on someone's SELECT ... FOR UPDATE) is waited
// for this long, as SQLite waits for a busy file, then the write fails as a locked record.
constexpr const char* kLockWaitOption = "-c lock_timeout=5000";
constexpr const char* kLockNotAvailable = "55P03";

}  // namespace

ServerResult::ServerResult(pg_result* result) : result_(result) {}
ServerResult::~ServerResult() { PQclear(result_); }
ServerResult::ServerResult(ServerResult&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)) {}
ServerResult& ServerResult::operator=(ServerResult&& other) noexcept {
    std::swap(result_, other.result_);
    return *this;
}

int ServerResult::rows() const { return PQntuples(result_); }
int ServerResult::columns() const { return PQnfields(result_); }
std::string ServerResult::columnName(int column) const { return PQfname(result_, column); }
unsigned ServerResult::columnTable(int column) const { return PQftable(result_, column); }
int ServerResult::columnTableColumn(int column) const { return PQftablecol(result_, column); }
unsigned ServerResult::columnType(int column) const { return PQftype(result_, column); }

std::optional<std::string> ServerResult::value(int row, int column) const {
    const std::optional<std::string_view> read = text(row, column);
    return read ? std::optional<std::string>(*read) : std::nullopt;
}

std::optional<std::string_view> ServerResult::text(int row, int column) const {
    const auto length = static_cast<std::size_t>(PQgetlength(result_, row, column));
    if (length == 0 && PQgetisnull(result_, row, column)) return std::nullopt;  // NULL reads empty
    return std::string_view(PQgetvalue(result_, row, column), length);
}

long long ServerResult::affectedRows() const {
    const char* count = PQcmdTuples(result_);
    return count && *count ? std::stoll(count) : 0;
}

ServerConnection::ServerConnection(ServerDatabase location)
    : location_(std::move(location)),
      writeTokens_(std::make_unique<WriteTokens>()),
      catalog_(std::make_unique<ServerCatalog>()) {
    connect();
}

ServerConnection::~ServerConnection() { PQfinish(connection_); }

bool ServerConnection::connected() const {
    return connection_ && PQstatus(connection_) == CONNECTION_OK;
}

void ServerConnection::open() {
    if (!connected()) connect();
}

void ServerConnection::forgetCatalog() { *catalog_ = {}; }

void ServerConnection::connect() {
    PQfinish(std::exchange(connection_, nullptr));
    forgetCatalog();
    // Defaults first, so that the URI may set its own; the database name last. Only the first
    // dbname is read as a URI.
    const char* keywords[] = {"connect_timeout", "keepalives", "keepalives_idle",
                              "keepalives_interval", "keepalives_count", "application_name",
                              "client_encoding", "options", "dbname", "dbname", nullptr};
    const std::string idle = std::to_string(kKeepaliveIdleSeconds);
    const std::string interval = std::to_string(kKeepaliveIntervalSeconds);
    const std::string count = std::to_string(kKeepaliveCount);
    const char* values[] = {"10", "1", idle.c_str(), interval.c_str(), count.c_str(),
                            "notafiscal", "UTF8", kLockWaitOption,
                            location_.uri.c_str(), location_.database.c_str(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (!connection_) throw EngineError(code::kServerUnreachable, {texts::kOutOfMemory});
    if (PQstatus(connection_) != CONNECTION_OK) {
        std::vector<std::string> lines = connectionLines(location_, PQerrorMessage(connection_));
        PQfinish(std::exchange(connection_, nullptr));
        lines.insert(lines.begin(), texts::serverUnreachable(location_.database));
        throw EngineError(code::kServerUnreachable, std::move(lines));
    }
    ++connectionNumber_;
    // The server's notices (an unlock that found nothing to free) are not for the user.
    PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

ServerResult ServerConnection::exec(const std::string& sql, const Parameters& parameters) {
    if (!connected()) connect();
    const std::vector<const char*> values = parameterValues(parameters);
    ++roundTrips_;
    ServerResult result(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                     nullptr, values.data(), nullptr, nullptr, 0));
    if (succeeded(result.handle())) return result;
    fail(result.handle());
}

std::vector<ServerResult> ServerConnection::batch(const std::vector<Command>& commands) {
    if (!connected()) connect();
    ++roundTrips_;
    sendBatch(commands);
    std::vector<ServerResult> results;
    readBatch(commands.size(), results);
    for (const ServerResult& result : results)
        if (!succeeded(result.handle())) failBatch(result);
    return results;
}

// The commands and the sync that ends them, in pipeline mode. A connection that breaks on the
// way is dropped.
void ServerConnection::sendBatch(const std::vector<Command>& commands) {
    bool sent = PQenterPipelineMode(connection_) == 1;
    for (std::size_t i = 0; sent && i < commands.size(); ++i) {
        const std::vector<const char*> values = parameterValues(commands[i].parameters);
        sent = PQsendQueryParams(connection_, commands[i].sql.c_str(),
                                 static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0) == 1;
    }
    if (!sent || PQpipelineSync(connection_) != 1 || PQflush(connection_) != 0) lose();
    if (batchSent_) batchSent_(PQsocket(connection_));
}

// The next command's result, then the end of its results. A connection that breaks on the way
// is dropped.
ServerResult ServerConnection::readResult() {
    ServerResult read(nextResult());
    while (pg_result* more = PQgetResult(connection_)) PQclear(more);
    return read;
}

// Each command's result, then the sync that ends the batch; the connection leaves pipeline
// mode. A connection that breaks on the way is dropped.
void ServerConnection::readBatch(std::size_t commands, std::vector<ServerResult>& results) {
    for (std::size_t i = 0; i < commands; ++i) results.push_back(readResult());
    ServerResult sync(PQgetResult(connection_));
    if (PQresultStatus(sync.handle()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(connection_) != 1)
        lose();
}

// The rest of a batch, up to its sync; the connection leaves pipeline mode. Gives the first
// command that failed (those after it did not run). A connection that breaks on the way is
// dropped.
std::optional<ServerResult> ServerConnection::finishBatch() {
    std::optional<ServerResult> failed;
    bool commandEnded = false;
    for (;;) {
        pg_result* next = PQgetResult(connection_);
        if (PQstatus(connection_) != CONNECTION_OK) {
            PQclear(next);
            lose();
        }
        if (!next) {
            if (std::exchange(commandEnded, true)) lose();  // nothing more will come, no sync
            continue;
        }
        commandEnded = false;
        ServerResult result(next);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_PIPELINE_SYNC) break;
        if (!failed && status == PGRES_FATAL_ERROR) failed = std::move(result);
    }
    if (PQexitPipelineMode(connection_) != 1) lose();
    return failed;
}

// Ends the transaction a failed command of a batch left in error, then throws as exec().
void ServerConnection::failBatch(const ServerResult& failed) {
    if (PQtransactionStatus(connection_) == PQTRANS_INERROR) {
        ++roundTrips_;
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
    fail(failed.handle());
}

void ServerConnection::lose() {
    std::vector<std::string> lines = connectionLines(location_, PQerrorMessage(connection_));
    lines.insert(lines.begin(), texts::serverConnectionLost(location_.database));
    PQfinish(std::exchange(connection_, nullptr));
    rowsPending_ = false;
    throw EngineError(code::kServerUnreachable, std::move(lines));
}

void ServerConnection::fail(pg_result* result) {
    if (PQstatus(connection_) != CONNECTION_OK) lose();
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state && changedSchema(state)) forgetCatalog();
    if (state && std::string(state) == kLockNotAvailable)
        throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    throw ServerError(state ? state : "", messageLines(PQresultErrorMessage(result)));
}

std::vector<ServerResult> ServerConnection::sendRowByRow(const std::vector<Command>& commands,
                                                         std::size_t rowByRow) {
    if (!connected()) connect();
    ++roundTrips_;
    sendBatch(commands);
    std::vector<ServerResult> before;
    for (std::size_t i = 0; i < rowByRow; ++i) {
        before.push_back(readResult());
        if (succeeded(before.back().handle())) continue;
        finishBatch();
        failBatch(before.back());
    }
    // The command's results are next: single-row mode is set for it before any is read.
    if (PQsetSingleRowMode(connection_) != 1) lose();
    rowsPending_ = true;
    return before;
}

pg_result* ServerConnection::nextResult() {
    pg_result* result = PQgetResult(connection_);
    if (!result || PQstatus(connection_) != CONNECTION_OK) {
        PQclear(result);
        lose();
    }
    return result;
}

ServerResult ServerConnection::nextRow() {
    pg_result* next = nextResult();
    ServerResult result(next);
    if (PQresultStatus(next) == PGRES_SINGLE_TUPLE) return result;
    rowsPending_ = false;  // the end of the rows, or the command failed
    const std::optional<ServerResult> failedAfter = finishBatch();
    if (!succeeded(next)) failBatch(result);
    if (failedAfter) failBatch(*failedAfter);
    return result;
}

void ServerConnection::abandonRows() noexcept {
    if (!std::exchange(rowsPending_, false) || !connected()) return;
    if (PGcancel* cancel = PQgetCancel(connection_)) {
        char why[256];
        PQcancel(cancel, why, sizeof why);
        PQfreeCancel(cancel);
    }
    try {
        finishBatch();
        const PGTransactionStatusType transaction = PQtransactionStatus(connection_);
        if (transaction == PQTRANS_INTRANS || transaction == PQTRANS_INERROR) {
            ++roundTrips_;
            PQclear(PQexec(connection_, "ROLLBACK"));
        }
    } catch (const EngineError&) {
        // The connection broke on the way and was dropped: the next action connects again.
    }
}

}  // namespace engine
