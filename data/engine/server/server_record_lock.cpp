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
constexpr const char* kKeys = "hashtext(lower($1)), ($2::bigint % 2147483647)::int";

}  // namespace

ServerRecordLock::ServerRecordLock(ServerConnection& connection, const std::string& table,
                                   std::int64_t row)
    : connection_(connection), table_(table), row_(std::to_string(row)) {
    retake();
}

void ServerRecordLock::retake() {
    const HeldKey key{&connection_, lowerCase(table_), row_};
    {
        const std::lock_guard guard(heldMutex);
        if (heldInThisProcess().count(key) && !ownsKey_)
            throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    }
    const ServerResult taken =
        connection_.exec(std::string("SELECT pg_try_advisory_lock(") + kKeys + ")", {table_, row_});
    if (taken.value(0, 0) != "t")
        throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    connectionNumber_ = connection_.connectionNumber();
    const std::lock_guard guard(heldMutex);
    heldInThisProcess().insert(key);
    ownsKey_ = true;
}

ServerRecordLock::~ServerRecordLock() {
    {
        const std::lock_guard guard(heldMutex);
        if (ownsKey_) heldInThisProcess().erase({&connection_, lowerCase(table_), row_});
    }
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
