// nfadmin: creates, fills, checks, locates, backs up and restores the system's databases, and
// prints reports. Exit status: 0 success, 1 failure, 2 usage error.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "admin.h"
#include "engine/config.h"
#include "engine/engine_error.h"
#include "report_command.h"
#include "report_loader.h"
#include "usage_error.h"

namespace {

using nfadmin::UsageError;

constexpr const char* kDefaultDatabase = "nota_fiscal";

constexpr const char* kUsage =
    "Usage: nfadmin COMMAND [ARGUMENTS]\n"
    "       nfadmin [COMMAND] --help | --version\n"
    "Commands:\n"
    "  init [--demo] [DATABASE]    create the five tables (--demo: with demo data)\n"
    "  check [DATABASE]            check the file and every table's columns\n"
    "  where [DATABASE]            print the database folder and file, or its server\n"
    "  backup [DATABASE] FILE      copy the database into FILE, also while it is in use\n"
    "  restore FILE [DATABASE]     replace the database with the backup FILE\n"
    "  report NUMBER --pdf|--text FILE [DATABASE]\n"
    "                              produce an invoice's report as PDF or as text\n"
    "DATABASE is an alias or a folder name such as C:\\nota_fiscal; default nota_fiscal.\n"
    "On a database server, backup and restore are the server's tools (pg_dump, pg_restore).\n"
    "Exit status: 0 success, 1 failure (message on standard error), 2 usage error.\n";

constexpr const char* kInitHelp =
    "Usage: nfadmin init [--demo] [DATABASE]\n"
    "Creates database.sqlite3 in the database folder with the five tables and their\n"
    "indexes; refuses a database that has any of them. --demo adds sample data.\n"
    "On a database server the database must exist (createdb); init makes its tables.\n";

constexpr const char* kCheckHelp =
    "Usage: nfadmin check [DATABASE]\n"
    "SQLite's integrity check (not on a server), then every table opened and bound as\n"
    "the screens do, and the composed statements run (nothing is written);\n"
    "one line per problem and exit status 1 when there is any.\n";

constexpr const char* kWhereHelp =
    "Usage: nfadmin where [DATABASE]\n"
    "Prints the folder the database name resolves to, then its database file; for a\n"
    "database on a server, the server, the database and the user (never a password).\n";

constexpr const char* kBackupHelp =
    "Usage: nfadmin backup [DATABASE] FILE\n"
    "Copies the database into FILE with SQLite's online backup API: one consistent\n"
    "snapshot, also while the program is running and saving. FILE appears only\n"
    "when the copy is complete; an existing FILE is replaced then. A database on a\n"
    "server is backed up with the server's own tool: pg_dump -Fc DATABASE > FILE.\n";

constexpr const char* kRestoreHelp =
    "Usage: nfadmin restore FILE [DATABASE]\n"
    "Replaces the database with the backup FILE. The backup is checked first\n"
    "(integrity, and every table bound as the screens bind it); the restore refuses\n"
    "while another process has the database open (it must take the lock on byte 128\n"
    "of database.sqlite3-shm, which every open connection holds shared). The\n"
    "replaced database is kept beside it as database.sqlite3.replaced-DATE-TIME.\n"
    "A database on a server is restored with pg_restore --clean -d DATABASE FILE.\n";

struct Command {
    const char* name;
    const char* help;
    int (*run)(std::vector<std::string> words);
};

// The first word that looks like an option is one the command does not know.
void refuseOptions(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (word.starts_with("--")) throw nfadmin::unknownOption(word);
}

// The optional DATABASE of a command: none gives the default, a second word is refused.
std::string databaseArgument(const std::vector<std::string>& words) {
    refuseOptions(words);
    if (words.size() > 1) throw nfadmin::unexpectedArgument(words[1]);
    return words.empty() ? kDefaultDatabase : words.front();
}

// FILE, with the optional DATABASE before it (backup) or after it (restore).
void fileAndDatabase(std::vector<std::string> words, bool fileFirst, std::string& file,
                     std::string& database) {
    refuseOptions(words);
    if (words.empty()) throw nfadmin::missingArgument("FILE");
    if (words.size() > 2) throw nfadmin::unexpectedArgument(words[2]);
    file = fileFirst ? words.front() : words.back();
    words.erase(fileFirst ? words.begin() : words.end() - 1);
    database = databaseArgument(words);
}

int init(std::vector<std::string> words);
int check(std::vector<std::string> words);
int where(std::vector<std::string> words);
int backup(std::vector<std::string> words);
int restore(std::vector<std::string> words);
int report(std::vector<std::string> words) { return nfadmin::runReportModule(words); }

const Command kCommands[] = {
    {"init", kInitHelp, init},
    {"check", kCheckHelp, check},
    {"where", kWhereHelp, where},
    {"backup", kBackupHelp, backup},
    {"restore", kRestoreHelp, restore},
    {"report", kReportUsage, report},
};

int init(std::vector<std::string> words) {
    const bool demo = std::erase(words, std::string("--demo")) > 0;
    const std::string database = databaseArgument(words);
    const char* withDemo = demo ? " with demo data" : "";
    const engine::DatabaseLocation location = nfadmin::locate(database);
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

int where(std::vector<std::string> words) {
    const std::string database = databaseArgument(words);
    for (const std::string& line : nfadmin::describeWhere(database)) std::cout << line << '\n';
    return 0;
}

int backup(std::vector<std::string> words) {
    std::string file, database;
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
    if (!kept.empty()) std::cout << "The replaced database was kept as " << kept << '\n';
    return 0;
}

bool asksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << kUsage;
        return nfadmin::kUsageError;
    }
    const std::string& first = args.front();
    if (first == "--version") {
        std::cout << "nfadmin (notafiscal) " << NOTAFISCAL_VERSION << '\n';
        return 0;
    }
    if (asksForHelp(first) || (first == "help" && args.size() == 1)) {
        std::cout << kUsage;
        return 0;
    }
    if (first == "help" && args.size() > 2)
        return nfadmin::refuseUsage(nfadmin::unexpectedArgument(args[2]).what(), kUsage);
    const bool helpCommand = first == "help" && args.size() == 2;
    const std::string& name = helpCommand ? args[1] : first;
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (helpCommand || std::any_of(rest.begin(), rest.end(), asksForHelp)) {
            std::cout << command.help;
            return 0;
        }
        try {
            return command.run(rest);
        } catch (const UsageError& error) {
            return nfadmin::refuseUsage(error.what(), command.help);
        }
    }
    const UsageError refused = name.starts_with("-") ? nfadmin::unknownOption(name)
                                                     : nfadmin::unknownCommand(name);
    return nfadmin::refuseUsage(refused.what(), kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const engine::EngineError& error) {
        // The initialisation message keeps its detail apart: the tool shows it too.
        const std::string message = error.what();
        std::cerr << "nfadmin: " << message << '\n';
        for (const std::string& text : error.texts())
            if (message.find(text) == std::string::npos) std::cerr << "  " << text << '\n';
    } catch (const std::exception& error) {
        std::cerr << "nfadmin: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "nfadmin: unexpected failure\n";
    }
    return 1;
}
