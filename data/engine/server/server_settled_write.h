#pragma once
// Writes whose answer may be lost on the way back. Each write carries a token, a random value
// the same transaction writes to the table kWriteTokenTable. When the connection is lost before
// the answer came, the engine connects again and settles the token: it writes the token itself,
// so that a write still on its way to the old session can never commit afterwards (its token
// would clash), and the row it meets tells whether the write had committed. The caller gets the
// outcome that happened: the write done, or the engine's error for the lost connection.
//
// A token that cannot be settled (the server stays out of reach) is kept; a later write that is
// the very same one (a second post of the record) settles it first and does not write twice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server_connection.h"

namespace engine {

constexpr const char* kWriteTokenTable = "nf_write_token";

// The statement that makes the token table where it is missing (nfadmin init runs it too).
std::string writeTokenTableSql();

struct SettledWrite {
    // The write: an INSERT, UPDATE or DELETE of table rows ending in "RETURNING nf_rowid, ...",
    // whose token names the rows it wrote; or (rowsReturned false) any one statement, whose
    // token is written beside it.
    std::string sql;
    ServerConnection::Parameters parameters;
    bool rowsReturned = true;
    // Commands run behind the write in the same batch, only once it succeeded (an unlock).
    std::vector<ServerConnection::Command> after;
};

struct WriteOutcome {
    // The write's answer; nullopt when the answer was lost and the write had committed.
    std::optional<ServerResult> answer;
    // Then, for a write returning rows, the row identity it wrote (nullopt: none known).
    std::optional<std::int64_t> recoveredRowId;
};

// Runs the write in one round trip. Throws as ServerConnection::exec does when it did not
// happen; a lost answer is settled first, so kServerUnreachable means the write did not commit.
WriteOutcome writeSettled(ServerConnection& connection, const SettledWrite& write);

// What a connection keeps for its writes: whether the token table can be used, whether old
// tokens were swept, a token left unsettled.
struct WriteTokens {
    bool unusable = false;                 // missing and could not be made: writes go untokened
    long long sweptOnConnection = 0;       // the connection number old tokens were swept on
    std::optional<std::string> unsettled;  // a token whose write's outcome is unknown
    std::string unsettledWrite;            // that write, to know it when it comes again
};

}  // namespace engine
