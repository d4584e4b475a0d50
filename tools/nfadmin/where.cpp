// nfadmin where: the folder and file a database name stands for, or its server.
#include <stdexcept>

#include "admin.h"
#include "engine/config.h"
#include "engine/shown_uri.h"
#include "engine/sqlite/sqlite_storage.h"

namespace nfadmin {
namespace {

// Pairs a folder with the SQLite file inside it, joined by "/": folder "/data/shop" gives
// "/data/shop/" followed by SqliteStorage::kFileName.
Location inFolder(const std::string& folder) {
    return {folder, folder + "/" + engine::SqliteStorage::kFileName};
}

}  // namespace

// Loads the engine configuration afresh on each call, then resolves the name to either a folder or
// a server.
engine::DatabaseLocation locate(const std::string& databaseName) {
    return engine::EngineConfig::load().resolve(databaseName);
}

// Unlike sqliteFileOf, asks the configuration for a folder directly and never checks whether the
// name stands for a server.
Location where(const std::string& databaseName) {
    return inFolder(engine::EngineConfig::load().resolveFolder(databaseName));
}

Location sqliteFileOf(const std::string& databaseName, const std::string& command) {
    const engine::DatabaseLocation location = locate(databaseName);
    // A server database has no file to copy, so the error names the database and server and gives
    // the pg_dump and pg_restore commands to use instead.
    if (location.onServer()) {
        const engine::ServerAddress address = engine::addressOf(location.server);
        const std::string& database = address.database;
        throw std::runtime_error(
            engine::shownUri(databaseName) + " is the database " + database + " on " + address.server +
            ", and nfadmin " + command + " works on SQLite databases only: use the server's "
            "own tools, pg_dump -Fc " + database +
            " > FILE to back it up and pg_restore --clean -d " + database + " FILE to restore it");
    }
    return inFolder(location.folder);
}

// Gives two lines (folder, file) for a local database and three (server, database, user) for one
// on a server.
std::vector<std::string> describeWhere(const std::string& databaseName) {
    const engine::DatabaseLocation location = locate(databaseName);
    if (!location.onServer()) {
        const Location files = inFolder(location.folder);
        return {files.folder, files.file};
    }
    const engine::ServerAddress address = engine::addressOf(location.server);
    return {"server: " + address.server, "database: " + address.database, "user: " + address.user};
}

}  // namespace nfadmin
