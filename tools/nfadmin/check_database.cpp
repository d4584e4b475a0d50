// nfadmin check: SQLite's integrity check, then what the screens do with the database (every
// table opened, bound and read as its screen reads it, every composed statement run), then
// whether the alias and the customer register's folder name are one database.
#include "admin.h"
#include "check_steps.h"
#include "engine/config.h"
#include "engine/database.h"
#include "engine/names.h"
#include "engine/session.h"
#include "engine/statement.h"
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

void checkIntegrity(engine::Database& database, check::Problems& problems) {
    check::attempt(problems, "integrity", [&] {
        engine::Statement integrity(database.handle(), "PRAGMA integrity_check");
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
    const std::string byAlias = session.config().resolveFolder(kAlias);
    std::string byFolder;
    check::attempt(problems, kFolderName,
                   [&] { byFolder = session.config().resolveFolder(kFolderName); });
    if (byFolder.empty() || byAlias == byFolder || engine::sameFolder(byAlias, byFolder)) return;
    problems.push_back(std::string("the alias ") + kAlias + " (" + byAlias + ") and the folder " +
                       kFolderName + " (" + byFolder + ") are different databases");
}

}  // namespace

std::vector<std::string> checkDatabase(const std::string& databaseName) {
    engine::Session session;
    engine::Database& database = session.database(databaseName);
    check::Problems problems;
    checkIntegrity(database, problems);
    for (const TableDef* table : schema::all()) check::readTable(database, *table, problems);
    check::runStatements(database, problems);
    if (engine::sameName(databaseName, kAlias)) checkAliasAndFolder(session, problems);
    return problems;
}

}  // namespace nfadmin
