#pragma once
// The texts the engine's failures and notices carry, whichever storage raises them, so that
// one failure reads the same on a SQLite file and on a server. (The configuration file's own
// complaints live with its reader.)

#include <string>

namespace engine::texts {

// SQL text refused before anything runs.
constexpr const char* kNoStatement = "The SQL text holds no statement";
constexpr const char* kOneStatementOnly = "Only one SQL statement can be executed at a time";
constexpr const char* kNoParameterMarkers = "Parameter markers are not allowed in SQL text";
constexpr const char* kSelectOnly = "Only a SELECT statement can be opened as a query";

// Records.
constexpr const char* kRecordLocked = "Record locked by another user.";
constexpr const char* kRecordDeleted = "The record was deleted by another user";
constexpr const char* kRecordChanged = "The record was changed by another user";

inline std::string tableReadOnly(const std::string& table) {
    return "Table '" + table + "' is read-only";
}

// Tables and indexes; `where` names the database ("in /home/ana/C/nota_fiscal").
inline std::string tableMissing(const std::string& table, const std::string& where) {
    return "Table '" + table + "' does not exist " + where;
}
inline std::string indexMissing(const std::string& index, const std::string& table) {
    return "Index '" + index + "' does not exist on table '" + table + "'";
}
inline std::string indexWithoutColumn(const std::string& index, const std::string& table) {
    return "Index '" + index + "' of table '" + table + "' does not start with a column";
}

// A database opened read-only.
inline std::string databaseReadOnly(const std::string& file) {
    return "The database is read-only: " + file;
}

// A database on a server.
inline std::string serverUnreachable(const std::string& database) {
    return "Cannot reach the database " + database + " on its server";
}
inline std::string serverConnectionLost(const std::string& database) {
    return "The connection to the database " + database + " on its server was lost";
}

}  // namespace engine::texts
