#pragma once
// The administration commands as functions, shared by the nfadmin program and the tests.
// Each throws std::runtime_error (or engine::EngineError) with a clear message on failure.

#include <string>
#include <vector>

namespace engine {
struct DatabaseLocation;
struct ServerDatabase;
}  // namespace engine

namespace nfadmin {

// Where a database name (alias or folder) leads under the engine configuration.
engine::DatabaseLocation locate(const std::string& databaseName);

// Creates database.sqlite3 in `folder` (made if missing) with the five tables and their indexes.
// Refuses a database that already has any of the tables. `demo` adds the demo data set.
void initDatabase(const std::string& folder, bool demo);
// The same in a database on a server, laid out as engine/server_format.h says, in one
// transaction. The database itself must exist (the server's administrator creates it).
void initServerDatabase(const engine::ServerDatabase& location, bool demo);

// Fills a database that has the tables with a few customers with addresses, products and two
// invoices with items (one of them invoice number 1).
void addDemoData(const std::string& folder);

// SQLite's integrity check, then what the screens do with the database: every table opened on
// its index, bound and read at both ends, every composed statement run (nothing committed);
// for the alias, whether it and the folder name C:\nota_fiscal are one folder. One line per
// problem, empty when the database is sound.
std::vector<std::string> checkDatabase(const std::string& databaseName);

// The folder and file a database name (alias or folder) resolves to; engine::EngineError for
// a database on a server.
struct Location { std::string folder, file; };
Location where(const std::string& databaseName);
// The same for the commands that copy SQLite files (`command` names one: "backup"): a database
// on a server is refused with a message naming the server's own tools for the job.
Location sqliteFileOf(const std::string& databaseName, const std::string& command);
// What `nfadmin where` prints, one line each: the folder and its file, or for a database on a
// server "server: ...", "database: ..." and "user: ..." (never a password).
std::vector<std::string> describeWhere(const std::string& databaseName);

// Copies the database into `file` with SQLite's online backup API: one consistent snapshot,
// also while another process writes. `file` appears only when the copy is complete.
void backupDatabase(const std::string& databaseName, const std::string& file);

// Replaces the database with the backup `file`. The backup is copied beside the database and
// checked there first (integrity, and every table bound as the screens bind it); the database
// is replaced only when no other process has it open (see exclusive_use.h), in one rename.
// Returns where the replaced database was kept ("" when there was none).
std::string restoreDatabase(const std::string& file, const std::string& databaseName);

}  // namespace nfadmin
