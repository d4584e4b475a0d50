// nfadmin's init, check, backup and restore as a module: they open tables as the screens do,
// which needs Qt Core, and the program itself starts without it (module_loader.h loads this).
#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin.h"
#include "arguments.h"
#include "engine/config.h"
#include "failure_report.h"
#include "usage_error.h"

namespace {

using nfadmin::databaseArgument;
using nfadmin::fileAndDatabase;

// std::erase removes every "--demo" wherever it stands, so the flag may come before or after
// DATABASE; at most one word may remain.
int init(std::vector<std::string> words) {
    const bool demo = std::erase(words, std::string("--demo")) > 0;
    const std::string database = databaseArgument(words);
    const char* withDemo = demo ? " with demo data" : "";
    const engine::DatabaseLocation location = nfadmin::locate(database);
    // A server database is named by its database and server. where() throws for a server database,
    // so the local branch asks for the folder only after this return.
    if (location.onServer()) {
        nfadmin::initServerDatabase(location.server, demo);
        const engine::ServerAddress address = engine::addressOf(location.server);
        std::cout << "Created the tables in the database " << address.database << " on "
                  << address.server << withDemo << '\n';
        return 0;
    }
    const nfadmin::Location files = nfadmin::where(database);
    nfadmin::initDatabase(files.folder, demo);
    std::cout << "Created " << files.file << withDemo << '\n';
    return 0;
}

int check(std::vector<std::string> words) {
    const std::string database = databaseArgument(words);
    const std::vector<std::string> problems = nfadmin::checkDatabase(database);
    for (const std::string& problem : problems) std::cout << problem << '\n';
    // Problems are printed first and give exit status 1. The "ok" line appears only for an empty
    // list and names either the server database or the local file.
    if (!problems.empty()) return 1;
    const engine::DatabaseLocation location = nfadmin::locate(database);
    if (location.onServer()) {
        const engine::ServerAddress address = engine::addressOf(location.server);
        std::cout << "the database " << address.database << " on " << address.server << ": ok\n";
    } else {
        std::cout << nfadmin::where(database).file << ": ok\n";
    }
    return 0;
}

int backup(std::vector<std::string> words) {
    std::string file, database;
    // backup takes DATABASE before FILE, so the file is the last word. restore below passes true
    // because its FILE comes first.
    fileAndDatabase(words, false, file, database);
    nfadmin::backupDatabase(database, file);
    std::cout << "Copied " << nfadmin::where(database).file << " to " << file << '\n';
    return 0;
}

int restore(std::vector<std::string> words) {
    std::string file, database;
    fileAndDatabase(words, true, file, database);
    const std::string kept = nfadmin::restoreDatabase(file, database);
    std::cout << "Restored " << nfadmin::where(database).file << " from " << file << '\n';
    // kept is empty when there was no database to replace, and then this line is not printed.
    if (!kept.empty()) std::cout << "The replaced database was kept as " << kept << '\n';
    return 0;
}

struct Command {
    const char* name;
    int (*run)(std::vector<std::string> words);
};

// The first word picks an entry by exact match, and that entry's function receives only the words
// after it.
const Command kCommands[] = {{"init", init}, {"check", check}, {"backup", backup}, {"restore", restore}};

}  // namespace

// Exported with C linkage and default visibility so the module can be looked up by name. An empty
// word list or an unknown command falls through to the invalid_argument, and every failure except
// a usage error ends in reportFailure's exit status.
extern "C" __attribute__((visibility("default"))) int nfadminCommand(
    const std::vector<std::string>* words, const char* help) {
    try {
        for (const Command& command : kCommands) {
            if (words->empty() || words->front() != command.name) continue;
            try {
                // The inner catch takes UsageError only, so it alone is answered with the help
                // text; any other exception goes on to the outer catch.
                return command.run({words->begin() + 1, words->end()});
            } catch (const nfadmin::UsageError& error) {
                return nfadmin::refuseUsage(error.what(), help);
            }
        }
        throw std::invalid_argument("no such command in " NF_COMMANDS_MODULE);
    } catch (...) {
        return nfadmin::reportFailure();
    }
}
