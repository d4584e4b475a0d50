#include "sqlite_connection.h"

#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"

namespace engine {
namespace {

// "file:" URI of a path, with the characters a URI gives a meaning escaped.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || byte < 0x20 || byte >= 0x80) {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

void startSqliteLibrary() {
    if (sqlite3_initialize() != SQLITE_OK)
        throw EngineInitError(code::kLibraryMissing, {texts::kSqliteNotStarted});
}

void throwSqliteError(sqlite3* db, int resultCode) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    throw EngineError(code::kSqlite + (resultCode & 0xff), {text ? text : ""});
}

SqliteConnection::SqliteConnection(const std::string& filePath, Mode mode) {
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = filePath;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(filePath) + "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw EngineError(code::kSqlite + (rc & 0xff), {filePath + ": " + text});
    }
    sqlite3_extended_result_codes(db_, 1);
    // No SQL text can damage the file: writing the schema by hand, turning the journal off and
    // the like are refused.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Before anything reads the file: a copy opened while another one commits waits for it.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A connection setting that reads nothing, so it cannot fail on a sound handle.
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSqliteError(db_, rc);
}

}  // namespace engine
