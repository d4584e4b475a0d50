// Record locks on a server: advisory locks held by the connection.
#include "server_record_lock.h"

#include "engine_error.h"
#include "server_connection.h"

namespace engine {
namespace {

// The two 32-bit keys: a hash of the lower-case table name and the row identity folded into
// the positive int range.
constexpr const char* kKeys = "hashtext(lower($1)), ($2::bigint % 2147483647)::int";

}  // namespace

ServerRecordLock::ServerRecordLock(ServerConnection& connection, const std::string& table,
                                   std::int64_t row)
    : connection_(connection), table_(table), row_(std::to_string(row)) {
    retake();
}

void ServerRecordLock::retake() {
    const ServerResult taken =
        connection_.exec(std::string("SELECT pg_try_advisory_lock(") + kKeys + ")", {table_, row_});
    if (taken.value(0, 0) != "t")
        throw EngineError(code::kRecordLocked, {"Record locked by another user."});
    connectionNumber_ = connection_.connectionNumber();
}

ServerRecordLock::~ServerRecordLock() {
    if (!held()) return;
    try {
        connection_.exec(std::string("SELECT pg_advisory_unlock(") + kKeys + ")", {table_, row_});
    } catch (const EngineError&) {
        // A lost connection: the server has freed the lock with it.
    }
}

bool ServerRecordLock::held() const {
    return connection_.connected() && connection_.connectionNumber() == connectionNumber_;
}

}  // namespace engine
