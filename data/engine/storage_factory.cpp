/*
 * Picks the driver from the location: a server location opens a ServerStorage, and any other opens
 * the SQLite file in its folder. startDrivers() starts only the SQLite library.
 */
#include "storage_factory.h"

#include "server/server_storage.h"
#include "sqlite/sqlite_connection.h"
#include "sqlite/sqlite_storage.h"

namespace engine {

void startDrivers() { startSqliteLibrary(); }

std::unique_ptr<Storage> openStorage(const DatabaseLocation& location) {
    if (location.onServer()) return std::make_unique<ServerStorage>(location.server);
    return std::make_unique<SqliteStorage>(location.folder);
}

}  // namespace engine
