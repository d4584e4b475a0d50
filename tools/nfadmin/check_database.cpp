// nfadmin check: SQLite's integrity check, then what the screens do with the database (every
// table opened, bound and read as its screen reads it, every composed statement run), then
// whether the alias and the customer register's folder name are one database.
#include "admin.h"
#include "check_steps.h"
#include <optional>

#include "engine/config.h"
#include "engine/names.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/statement.h"
#include "schema.h"

namespace nfadmin {
namespace check {

void attempt(Problems& problems, const std::string& what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        std::string message = error.what();
        for (char& c : message)
            if (c == '\n') c = ' ';  // an engine message lists its texts one per line
        problems.push_back(message.starts_with(what + ":") ? message : what + ": " + message);
    }
}

}  // namespace check

namespace {

constexpr const char* kAlias = "nota_fiscal";
constexpr const char* kFolderName = "C:\\nota_fiscal";

// SQLite's own check of the file; a server keeps its own files sound.
void checkIntegrity(engine::Storage& storage, check::Problems& problems) {
    auto* database = dynamic_cast<engine::SqliteStorage*>(&storage);
    if (!database) return;
    check::attempt(problems, "integrity", [&] {
        engine::Statement integrity(database->handle(), "PRAGMA integrity_check");
        while (integrity.step()) {
            const engine::Value value = integrity.value(0, engine::ColumnType::Char);
            const auto* text = std::get_if<std::string>(&value);
            if (text && *text != "ok") problems.push_back("integrity: " + *text);
        }
    });
}

// The customer register writes through the folder name and the other screens read through
// the alias: both must reach the same folder, compared as the engine compares folders.
void checkAliasAndFolder(engine::Session& session, check::Problems& problems) {
    const engine::DatabaseLocation byAlias = session.config().resolve(kAlias);
    std::optional<engine::DatabaseLocation> byFolder;
    check::attempt(problems, kFolderName, [&] { byFolder = session.config().resolve(kFolderName); });
    if (!byFolder) return;
    const auto shown = [](const engine::DatabaseLocation& location) {
        if (!location.onServer()) return location.folder;
        const engine::ServerAddress address = engine::addressOf(location.server);
        return address.database + " on " + address.server;
    };
    const auto sameServerDatabase = [](const engine::ServerDatabase& a, const engine::ServerDatabase& b) {
        const engine::ServerAddress x = engine::addressOf(a), y = engine::addressOf(b);
        return x.server == y.server && x.database == y.database && x.user == y.user;
    };
    const bool same = byAlias.onServer() ? byFolder->onServer() &&
                                               sameServerDatabase(byAlias.server, byFolder->server)
                                         : !byFolder->onServer() &&
                                               (byAlias.folder == byFolder->folder ||
                                                engine::sameFolder(byAlias.folder, byFolder->folder));
    if (same) return;
    problems.push_back(std::string("the alias ") + kAlias + " (" + shown(byAlias) +
                       ") and the folder " + kFolderName + " (" + shown(*byFolder) +
                       ") are different databases");
}

}  // namespace

std::vector<std::string> checkDatabase(const std::string& databaseName) {
    engine::Session session;
    engine::Storage& database = session.storage(databaseName);
    check::Problems problems;
    checkIntegrity(database, problems);
    for (const TableDef* table : schema::all()) check::readTable(database, *table, problems);
    check::runStatements(database, problems);
    if (engine::sameName(databaseName, kAlias)) checkAliasAndFolder(session, problems);
    return problems;
}

}  // namespace nfadmin
