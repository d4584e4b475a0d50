#include "session.h"

#include <utility>

#include "storage.h"
#include "storage_factory.h"

namespace engine {

Session::Session(ConfigLoader loader) : loader_(std::move(loader)) {}

Session::~Session() = default;

void Session::start() {
    if (config_) return;
    startDrivers();
    config_ = std::make_unique<EngineConfig>(loader_());
}

const EngineConfig& Session::config() {
    start();
    return *config_;
}

std::vector<std::string> Session::takeNotices() { return std::exchange(notices_, {}); }

Storage& Session::storage(const std::string& name) {
    start();
    if (const auto found = storages_.find(name); found != storages_.end()) return *found->second;
    const DatabaseLocation location = config_->resolve(name);
    std::shared_ptr<Storage> storage;
    for (const auto& [otherName, other] : storages_) {
        if (other->isAt(location)) {
            storage = other->sharedAt(location);
            break;
        }
    }
    if (!storage) {
        storage = openStorage(location);
        if (!storage->notice().empty()) notices_.push_back(storage->notice());
    }
    return *storages_.emplace(name, std::move(storage)).first->second;
}

}  // namespace engine
