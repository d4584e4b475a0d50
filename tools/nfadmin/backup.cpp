// nfadmin backup: a consistent copy of a database, also while the program is running and saving.
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "admin.h"
#include "sqlite_copy.h"

namespace nfadmin {
namespace {

// The copy is never more readable than the database: its maker's, and its group's only when it
// can have the database's group with the database's group bits; never others'.
engine::FileRights backupRights(const std::string& databaseFile) {
    struct stat database {};
    if (::stat(databaseFile.c_str(), &database) != 0 || (database.st_mode & 0060) == 0) return {};
    return {.group = database.st_gid, .mode = 0600 | (database.st_mode & 0060)};
}

}  // namespace

void backupDatabase(const std::string& databaseName, const std::string& file) {
    namespace fs = std::filesystem;
    const Location location = sqliteFileOf(databaseName, "backup");
    std::error_code ignored;
    if (fs::equivalent(location.file, file, ignored))
        throw std::runtime_error(file + " is the database itself; choose another file");
    if (fs::is_directory(file))
        throw std::runtime_error(file + " is a folder; name the backup file");
    copyDatabaseFile(location.file, file, backupRights(location.file));
}

}  // namespace nfadmin
