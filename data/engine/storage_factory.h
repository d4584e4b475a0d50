#pragma once
// The one place that knows the drivers: the storage a database location names, a folder (its
// SQLite file, sqlite/) or a database on a PostgreSQL server (server/).

#include <memory>

#include "config.h"
#include "storage.h"

namespace engine {

// Starts what the drivers need before the first open; EngineInitError when one cannot start.
void startDrivers();

// Opens the database at `location`; EngineError when it cannot be opened.
std::unique_ptr<Storage> openStorage(const DatabaseLocation& location);

}  // namespace engine
