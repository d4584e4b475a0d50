// Tokens that tell, after a lost answer, whether a write committed.
#include "server_settled_write.h"

#include <array>
#include <cstdio>
#include <random>

#include "engine/engine_texts.h"
#include "server_format.h"

namespace engine {
namespace {

// Tokens older than this are swept by the first write of each connection: a lost answer is
// settled within seconds.
constexpr const char* kTokenLifetime = "1 day";

// 128 random bits, as a uuid's text.
std::string newToken() {
    std::random_device random;
    std::array<unsigned, 4> words{};
    for (unsigned& word : words) word = random();
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16,
                  words[1] & 0xffff, words[2] >> 16, words[2] & 0xffff, words[3]);
    return text;
}

// The write with its token: in the same statement for rows it returns, beside it otherwise.
std::vector<ServerConnection::Command> tokenedCommands(const SettledWrite& write,
                                                       const std::string& token) {
    const std::string table = kWriteTokenTable;
    ServerConnection::Parameters parameters = write.parameters;
    parameters.push_back(token);
    const std::string marker = "$" + std::to_string(parameters.size()) + "::uuid";
    if (write.rowsReturned)
        return {{"WITH written AS (" + write.sql + "), token AS (INSERT INTO " + table +
                     " (token, row_id) SELECT " + marker + ", " + server_format::kRowIdColumn +
                     " FROM written) SELECT * FROM written",
                 std::move(parameters)}};
    return {{write.sql, write.parameters},
            {"INSERT INTO " + table + " (token) VALUES ($1::uuid)", {token}}};
}

// What tells one write from another: its text and its values.
std::string signatureOf(const SettledWrite& write) {
    std::string signature = write.sql;
    for (const auto& parameter : write.parameters)
        signature += parameter ? "\x1f" + *parameter : std::string("\x1e");
    return signature;
}

// The server's refusal of the token table itself: missing (42P01) or not ours to write (42501).
bool refusesTokenTable(const ServerError& error) {
    return (error.sqlState() == "42P01" || error.sqlState() == "42501") &&
           std::string(error.what()).find(kWriteTokenTable) != std::string::npos;
}

// Writes the token, so that its write can no longer commit, and says whether that write did:
// the row identity it wrote (or 0 for none) when it did, nullopt when it did not. Throws when
// the server cannot be reached or refuses.
std::optional<std::int64_t> settle(ServerConnection& connection, const std::string& token) {
    const ServerResult found = connection.exec(
        std::string("INSERT INTO ") + kWriteTokenTable +
            " AS t (token, burnt) VALUES ($1::uuid, true) ON CONFLICT (token) DO UPDATE SET "
            "burnt = t.burnt RETURNING burnt, row_id",
        {token});
    if (found.value(0, 0) == "t") return std::nullopt;
    const std::optional<std::string> rowId = found.value(0, 1);
    return rowId ? std::stoll(*rowId) : 0;
}

// Tries a few times, since settling may meet a broken connection too; nullopt when it could not.
std::optional<std::optional<std::int64_t>> settleSoon(ServerConnection& connection,
                                                      const std::string& token) {
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            return settle(connection, token);
        } catch (const EngineError&) {
        }
    }
    return std::nullopt;
}

WriteOutcome committedOutcome(std::int64_t rowId) {
    WriteOutcome outcome;
    if (rowId != 0) outcome.recoveredRowId = rowId;
    return outcome;
}

WriteOutcome untokened(ServerConnection& connection, const SettledWrite& write) {
    std::vector<ServerConnection::Command> commands{{write.sql, write.parameters}};
    commands.insert(commands.end(), write.after.begin(), write.after.end());
    return {std::move(connection.batch(commands).front()), std::nullopt};
}

}  // namespace

std::string writeTokenTableSql() {
    return std::string("CREATE TABLE IF NOT EXISTS ") + kWriteTokenTable +
           " (token uuid PRIMARY KEY, row_id bigint, burnt boolean NOT NULL DEFAULT false, "
           "written_at timestamptz NOT NULL DEFAULT now())";
}

WriteOutcome writeSettled(ServerConnection& connection, const SettledWrite& write) {
    WriteTokens& tokens = connection.writeTokens();
    const std::string signature = signatureOf(write);
    if (tokens.unsettled) {  // an earlier write whose outcome is still unknown
        const auto outcome = settleSoon(connection, *tokens.unsettled);
        if (!outcome)
            throw EngineError(code::kServerUnreachable,
                              {texts::serverConnectionLost(connection.location().database)});
        const bool sameWrite = tokens.unsettledWrite == signature;
        tokens.unsettled.reset();
        if (*outcome && sameWrite) return committedOutcome(**outcome);
    }
    if (tokens.unusable) return untokened(connection, write);

    connection.open();  // a failure to connect has sent nothing: no token to settle
    const std::string token = newToken();
    std::vector<ServerConnection::Command> commands = tokenedCommands(write, token);
    if (tokens.sweptOnConnection != connection.connectionNumber())
        commands.push_back({std::string("DELETE FROM ") + kWriteTokenTable +
                                " WHERE written_at < now() - interval '" + kTokenLifetime + "'",
                            {}});
    commands.insert(commands.end(), write.after.begin(), write.after.end());
    for (bool madeTable = false;;) {
        try {
            std::vector<ServerResult> results = connection.batch(commands);
            tokens.sweptOnConnection = connection.connectionNumber();
            return {std::move(results.front()), std::nullopt};
        } catch (const ServerError& error) {
            if (!refusesTokenTable(error) || madeTable) throw;
            madeTable = true;
            try {
                if (error.sqlState() != "42P01") throw error;
                connection.exec(writeTokenTableSql());
            } catch (const ServerError&) {
                tokens.unusable = true;  // no right to make it: written as before, untokened
                return untokened(connection, write);
            }
        } catch (const EngineError& lost) {
            if (lost.code() != code::kServerUnreachable) throw;
            const auto outcome = settleSoon(connection, token);
            if (!outcome) {
                tokens.unsettled = token;
                tokens.unsettledWrite = signature;
                throw;
            }
            if (!*outcome) throw;
            return committedOutcome(**outcome);
        }
    }
}

}  // namespace engine
