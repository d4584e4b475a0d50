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

// A result's rows kept in a temporary file while it is read.
inline std::string keptRowsUnreadable(const std::string& why) {
    return "The rows of a query could not be read back from their temporary file: " + why;
}

// A database folder and its SQLite file.
constexpr const char* kSqliteNotStarted = "The SQLite library could not be started";
inline std::string folderMissing(const std::string& folder) {
    return "Database folder does not exist: " + folder;
}
inline std::string folderUnreadable(const std::string& folder) {
    return "Database folder cannot be read: " + folder;
}
inline std::string fileMissing(const std::string& file) {
    return "Database file does not exist: " + file;
}
inline std::string fileUnreadable(const std::string& file) {
    return "Database file cannot be read: " + file;
}
inline std::string notADatabase(const std::string& file) {
    return file + " is not a database file";
}
inline std::string databaseReadOnly(const std::string& file) {
    return "The database is read-only: " + file;
}
inline std::string onNetworkFilesystem(const std::string& file, const std::string& filesystem) {
    return "The database " + file + " is on a network filesystem (" + filesystem +
           "), where its locks are not reliable; it was opened read-only. Keep the database "
           "folder on a local disk, or share it through a database server.";
}
inline std::string lockFileUnopened(const std::string& file, const std::string& why) {
    return "Cannot open the lock file " + file + ": " + why;
}
inline std::string recordUnlockable(const std::string& file, const std::string& why) {
    return "Cannot lock the record in " + file + ": " + why;
}

// A database on a server.
constexpr const char* kOutOfMemory = "Out of memory";
inline std::string tableWithoutRowIdentity(const std::string& table, const std::string& column) {
    return "Table '" + table + "' has no row identity column " + column +
           "; make its tables with nfadmin init";
}
inline std::string serverUnreachable(const std::string& database) {
    return "Cannot reach the database " + database + " on its server";
}
inline std::string serverConnectionLost(const std::string& database) {
    return "The connection to the database " + database + " on its server was lost";
}
// The client library is opened only when the configuration names a server.
inline std::string serverLibraryMissing(const std::string& why) {
    return "The PostgreSQL client library could not be loaded (" + why +
           "); install the package libpq5 to reach a database on a server";
}

}  // namespace engine::texts
