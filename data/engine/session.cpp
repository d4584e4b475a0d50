#include "session.h"

#include <sqlite3.h>
#include <utility>

#include "engine/server/server_storage.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine_error.h"

namespace engine {

Session::Session(ConfigLoader loader) : loader_(std::move(loader)) {}

Session::~Session() = default;

void Session::start() {
    if (config_) return;
    if (sqlite3_initialize() != SQLITE_OK)
        throw EngineInitError(code::kLibraryMissing, {"The SQLite library could not be started"});
    config_ = std::make_unique<EngineConfig>(loader_());
}

const EngineConfig& Session::config() {
    start();
    return *config_;
}

std::vector<std::string> Session::takeNotices() { return std::exchange(notices_, {}); }

Storage& Session::database(const std::string& name) {
    start();
    if (const auto found = databases_.find(name); found != databases_.end()) return *found->second;
    const DatabaseLocation location = config_->resolve(name);
    std::shared_ptr<Storage> storage;
    for (const auto& [otherName, other] : databases_) {
        if (location.onServer()) {
            const auto* server = dynamic_cast<const ServerStorage*>(other.get());
            if (server && server->location() == location.server) storage = other;
        } else if (const auto* local = dynamic_cast<const Database*>(other.get());
                   local && sameFolder(local->folder(), location.folder)) {
            storage = std::make_shared<Database>(location.folder, *local);
        }
        if (storage) break;
    }
    if (!storage) {
        if (location.onServer())
            storage = std::make_shared<ServerStorage>(location.server);
        else
            storage = std::make_shared<Database>(location.folder);
        if (!storage->notice().empty()) notices_.push_back(storage->notice());
    }
    return *databases_.emplace(name, std::move(storage)).first->second;
}

}  // namespace engine
