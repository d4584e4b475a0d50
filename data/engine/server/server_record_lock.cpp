// Record locks on a server: advisory locks held by the connection.
#include "server_record_lock.h"

#include <mutex>
#include <set>
#include <tuple>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/names.h"
#include "server_connection.h"

namespace engine {
namespace {

// The server grants a session a lock it already holds; two holders in this process (two
// tables on one record) are told apart here, so a record is edited by one holder at a time.
using HeldKey = std::tuple<const ServerConnection*, std::string, std::string>;
std::mutex heldMutex;
std::set<HeldKey>& heldInThisProcess() {
    static std::set<HeldKey> held;
    return held;
}

// The two 32-bit keys: a hash of the lower-case table name and the row identity folded into
// the positive int range.
std::string keys(int tableMarker, int rowMarker) {
    return "hashtext(lower($" + std::to_string(tableMarker) + ")), ($" +
           std::to_string(rowMarker) + "::bigint % 2147483647)::int";
}

}  // namespace

std::string ServerRecordLock::lockCall(int tableMarker, int rowMarker) {
    return "pg_try_advisory_lock(" + keys(tableMarker, rowMarker) + ")";
}

ServerRecordLock::ServerRecordLock(ServerConnection& connection, const std::string& table,
                                   std::int64_t row)
    : connection_(connection), table_(table), row_(std::to_string(row)) {
    retake();
}

ServerRecordLock::ServerRecordLock(ServerConnection& connection, const std::string& table,
                                   std::int64_t row, const std::function<bool()>& take)
    : connection_(connection), table_(table), row_(std::to_string(row)) {
    this->take(take);
}

void ServerRecordLock::retake() {
    take([this] {
        return connection_.exec("SELECT " + lockCall(1, 2), {table_, row_}).value(0, 0) == "t";
    });
}

void ServerRecordLock::take(const std::function<bool()>& take) {
    const HeldKey key{&connection_, lowerCase(table_), row_};
    {
        const std::lock_guard guard(heldMutex);
        if (heldInThisProcess().count(key) && !ownsKey_)
            throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    }
    if (!take()) throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    connectionNumber_ = connection_.connectionNumber();
    letGo_ = false;
    const std::lock_guard guard(heldMutex);
    heldInThisProcess().insert(key);
    ownsKey_ = true;
}

ServerConnection::Command ServerRecordLock::unlockCommand() const {
    return {"SELECT pg_advisory_unlock(" + keys(1, 2) + ")", {table_, row_}};
}

void ServerRecordLock::letGo() {
    letGo_ = true;
    const std::lock_guard guard(heldMutex);
    if (ownsKey_) heldInThisProcess().erase({&connection_, lowerCase(table_), row_});
    ownsKey_ = false;
}

ServerRecordLock::~ServerRecordLock() {
    {
        const std::lock_guard guard(heldMutex);
        if (ownsKey_) heldInThisProcess().erase({&connection_, lowerCase(table_), row_});
    }
    if (!held()) return;
    try {
        const ServerConnection::Command unlock = unlockCommand();
        connection_.exec(unlock.sql, unlock.parameters);
    } catch (const EngineError&) {
        // A lost connection: the server has freed the lock with it.
    }
}

bool ServerRecordLock::held() const {
    return !letGo_ && connection_.connected() &&
           connection_.connectionNumber() == connectionNumber_;
}

}  // namespace engine
