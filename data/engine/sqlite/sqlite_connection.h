#pragma once
// Owner of one SQLite connection handle: opens an existing file (never creates one: a new
// database file is made with the rights of new_files.h first) and closes it when it goes, also
// after a failed open.
// Every connection waits for another process's lock (the busy timeout) from its first read on,
// and commits with synchronous=FULL.

#include <string>

struct sqlite3;

namespace engine {

// How long a read or a write waits for another process's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

class SqliteConnection {
public:
    // Immutable: read-only, without locks or the -shm file (a write-ahead-log database in a
    // folder where the -shm file cannot be made).
    enum class Mode { ReadOnly, ReadWrite, Immutable };
    SqliteConnection(const std::string& filePath, Mode mode);  // EngineError on failure
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs statements that return no rows (pragmas, BEGIN/COMMIT); EngineError on failure.
    void exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

// Starts the SQLite library before its first use; EngineInitError(kLibraryMissing) when it
// cannot be started.
void startSqliteLibrary();

// The engine failure for an SQLite result code, with SQLite's message.
[[noreturn]] void throwSqliteError(sqlite3* db, int resultCode);

}  // namespace engine
