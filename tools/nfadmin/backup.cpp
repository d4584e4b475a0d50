// nfadmin backup: a consistent copy of a database, also while the program is running and saving.
#include <filesystem>
#include <stdexcept>

#include "admin.h"
#include "sqlite_copy.h"

namespace nfadmin {

void backupDatabase(const std::string& databaseName, const std::string& file) {
    namespace fs = std::filesystem;
    const Location location = sqliteFileOf(databaseName, "backup");
    std::error_code ignored;
    if (fs::equivalent(location.file, file, ignored))
        throw std::runtime_error(file + " is the database itself; choose another file");
    if (fs::is_directory(file))
        throw std::runtime_error(file + " is a folder; name the backup file");
    copyDatabaseFile(location.file, file);
}

}  // namespace nfadmin
