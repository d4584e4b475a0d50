// nfadmin where: the folder and file a database name stands for, or its server.
#include "admin.h"
#include "engine/config.h"
#include "engine/database.h"

namespace nfadmin {

Location where(const std::string& databaseName) {
    const engine::EngineConfig config = engine::EngineConfig::load();
    Location location;
    location.folder = config.resolveFolder(databaseName);
    location.file = location.folder + "/" + engine::Database::kFileName;
    return location;
}

std::vector<std::string> describeWhere(const std::string& databaseName) {
    const engine::DatabaseLocation location = engine::EngineConfig::load().resolve(databaseName);
    if (!location.onServer())
        return {location.folder, location.folder + "/" + engine::Database::kFileName};
    const engine::ServerAddress address = engine::addressOf(location.server);
    return {"server: " + address.server, "database: " + address.database, "user: " + address.user};
}

}  // namespace nfadmin
