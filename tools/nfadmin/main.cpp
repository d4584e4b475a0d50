// nfadmin: creates, fills, checks, locates, backs up and restores the system's databases, and
// prints reports. Exit status: 0 success, 1 failure, 2 usage error. The program starts without
// Qt: it answers --help, --version and where itself and runs the commands that open tables or
// draw from modules (module_loader.h), so what needs nothing of Qt starts at once.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "admin.h"
#include "arguments.h"
#include "failure_report.h"
#include "module_loader.h"
#include "report_command.h"
#include "usage_error.h"

namespace {

using nfadmin::UsageError;

// Printed on standard error when no command is given, and on standard output for --help, -h or a
// bare help; it is also the usage shown after an unknown command or option.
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

// A command's help is printed with status 0 for "nfadmin help COMMAND", or when --help or -h
// appears anywhere among its words; it is also the usage shown after that command's usage errors.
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

// The commands init, check, backup and restore (Qt Core), and the report (Qt Gui).
constexpr const char* kCommandsModule = NF_COMMANDS_MODULE;
// Both are file names that runModule looks for beside the program and in the installed module
// folder.
constexpr const char* kReportModule = NF_REPORT_MODULE;

// Runs in this process without loading any module and gets the words after "where"; a UsageError
// from databaseArgument is caught in run, which prints this command's help.
int where(const std::vector<std::string>& words) {
    const std::string database = nfadmin::databaseArgument(words);
    for (const std::string& line : nfadmin::describeWhere(database)) std::cout << line << '\n';
    return 0;
}

// A null module means the command runs here, which only where does; entry is the symbol runModule
// looks up in the module.
struct Command {
    const char* name;
    const char* help;
    const char* module;  // none: run here
    const char* entry;
};

// Searched in order by exact name. init, check, backup and restore share one module and entry,
// which receives the command's name as its first word; report's usage lives outside its module, so
// its help needs no load.
const Command kCommands[] = {
    {"init", kInitHelp, kCommandsModule, "nfadminCommand"},
    {"check", kCheckHelp, kCommandsModule, "nfadminCommand"},
    {"where", kWhereHelp, nullptr, nullptr},
    {"backup", kBackupHelp, kCommandsModule, "nfadminCommand"},
    {"restore", kRestoreHelp, kCommandsModule, "nfadminCommand"},
    {"report", kReportUsage, kReportModule, "nfadminReport"},
};

bool asksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// Example: "help backup" sets helpCommand, takes "backup" as the name and prints kBackupHelp;
// "help backup x" is refused at args[2]; "help" alone prints kUsage.
int run(const std::vector<std::string>& args) {
    // No words at all: the general usage goes to standard error, with the usage-error status.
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
        // A help word anywhere wins over running the command, so "restore FILE --help" only prints
        // the help.
        if (helpCommand || std::any_of(rest.begin(), rest.end(), asksForHelp)) {
            std::cout << command.help;
            return 0;
        }
        // A module gets every word, the command's name first, plus the command's help to show
        // after its own usage errors.
        if (command.module) return nfadmin::runModule(command.module, command.entry, args, command.help);
        try {
            return where(rest);
        } catch (const UsageError& error) {
            return nfadmin::refuseUsage(error.what(), command.help);
        }
    }
    // The name matched no command. With a leading dash it counts as an unknown option (for example
    // "--pdf" given first), otherwise as an unknown command; both are answered with the general
    // usage.
    const UsageError refused = name.starts_with("-") ? nfadmin::unknownOption(name)
                                                     : nfadmin::unknownCommand(name);
    return nfadmin::refuseUsage(refused.what(), kUsage);
}

}  // namespace

// argv[0] is dropped, so run sees the command first; any exception that leaves run becomes a
// message and status 1.
int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (...) {
        // reportFailure rethrows the active exception to tell its kind, so it has to be called
        // inside this catch.
        return nfadmin::reportFailure();
    }
}
