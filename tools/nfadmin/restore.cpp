// nfadmin restore: a backup takes the database's place, checked first, the old file kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "admin.h"
#include "engine/engine_error.h"
#include "engine/new_files.h"
#include "engine/sqlite/sqlite_connection.h"
#include "exclusive_use.h"
#include "sqlite_copy.h"

namespace nfadmin {
namespace {

namespace fs = std::filesystem;

// A folder beside the database where the backup is copied and checked before it moves in.
class StagingFolder {
public:
    explicit StagingFolder(const std::string& databaseFolder)
        : path_(databaseFolder + "/.restore-" + std::to_string(::getpid())) {
        fs::remove_all(path_);
        engine::makeFolders(path_);
    }
    ~StagingFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Everything committed moved from the log into the database file, so that the file alone is
// the database. A damaged database may refuse; the log is looked at again under the lock.
void emptyTheLog(const std::string& databaseFile) {
    try {
        engine::SqliteConnection connection(databaseFile, engine::SqliteConnection::Mode::ReadWrite);
        connection.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const engine::EngineError&) {
    }
}

// The checked copy as one file, its log emptied and gone, ready to take the database's place.
void makeStandalone(const std::string& databaseFile) {
    engine::SqliteConnection connection(databaseFile, engine::SqliteConnection::Mode::ReadWrite);
    connection.exec("PRAGMA journal_mode=DELETE");
}

// database.sqlite3.replaced-20261212-154500, with a count after it if that name is taken.
std::string keptName(const std::string& databaseFile) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string name = databaseFile + ".replaced-" + stamp;
    for (int n = 2; fs::exists(name + "-wal") || fs::exists(name); ++n)
        name = databaseFile + ".replaced-" + stamp + "-" + std::to_string(n);
    return name;
}

// Who may use the restored database: whoever could use the database it replaces, by its mode,
// its owner (as far as this process may give it: the superuser can) and its group, without
// which the group's other members could no longer save. A database that replaces none has the
// rights of a new file in its folder.
void giveDatabaseRights(const std::string& staged, const Location& location, bool replacing) {
    engine::FileRights rights = engine::newFileRights(location.folder);
    struct stat replaced {};
    if (replacing) {
        if (::stat(location.file.c_str(), &replaced) != 0)
            throw std::runtime_error(location.file + ": " + std::strerror(errno));
        rights = {.owner = replaced.st_uid, .group = replaced.st_gid,
                  .mode = replaced.st_mode & 0777};
    }
    const int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(staged + ": " + std::strerror(errno));
    engine::giveRights(fd, rights);
    struct stat made {};
    const bool groupKept = ::fstat(fd, &made) == 0 && made.st_gid == replaced.st_gid;
    ::close(fd);
    if (replacing && !groupKept)
        throw std::runtime_error(location.file + " belongs to a group this user is not a "
                                 "member of; restored without it, the group's other members "
                                 "could no longer save. The database was left as it was");
}

std::string problemText(const std::string& file, const std::vector<std::string>& problems) {
    std::string text = file + " is not a sound backup; the database was left as it was:";
    for (const std::string& problem : problems) text += "\n  " + problem;
    return text;
}

}  // namespace

std::string restoreDatabase(const std::string& file, const std::string& databaseName) {
    const Location location = sqliteFileOf(databaseName, "restore");
    std::error_code ignored;
    if (fs::equivalent(location.file, file, ignored))
        throw std::runtime_error(file + " is the database itself; nothing to restore");
    engine::makeFolders(location.folder);
    const bool replacing = fs::exists(location.file);
    if (replacing) {
        const ExclusiveUse refusedAtOnceWhenInUse(location.file);
    }

    StagingFolder staging(location.folder);
    const std::string staged = staging.path() + "/" + fs::path(location.file).filename().string();
    copyDatabaseFile(file, staged, engine::FileRights{});
    const std::vector<std::string> problems = checkDatabase(staging.path());
    if (!problems.empty()) throw std::runtime_error(problemText(file, problems));
    makeStandalone(staged);

    if (replacing) emptyTheLog(location.file);
    const ExclusiveUse alone(location.file);
    const std::string wal = location.file + "-wal";
    if (fs::exists(wal) && fs::file_size(wal) > 0)
        throw std::runtime_error(location.file + " still has writes in its log (" + wal +
                                 "); open it with the program once, then try again");
    giveDatabaseRights(staged, location, replacing);
    std::string kept;
    if (replacing) {
        kept = keptName(location.file);
        // A second name for the old file: the new one then replaces it in a single rename, so
        // the database name never stands for a missing or half-written file.
        fs::create_hard_link(location.file, kept);
    }
    fs::rename(staged, location.file);
    flushToDisk(location.folder);
    return kept;
}

}  // namespace nfadmin
