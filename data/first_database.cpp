#include "first_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/config.h"
#include "engine/new_files.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "sqlite_tables.h"

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void removeWithItsJournals(const std::string& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((file + suffix).c_str());
}

// Holds an exclusive lock on the folder: one copy at a time makes the database there.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// The database is built under a name of its own and linked in under its real name only when
// complete, so an interrupted start leaves no half-made database; the next start removes the
// unfinished one.
void makeEmptyDatabase(const std::string& folder, const std::string& file) {
    const FolderLock lock(folder);
    if (!lock.held() || exists(file)) return;  // another copy made it meanwhile
    const std::string building = file + ".new";
    removeWithItsJournals(building);
    const int fd = engine::createFile(building, engine::newFileRights(folder));
    if (fd < 0) return;
    ::close(fd);
    try {
        engine::SqliteConnection connection(building, engine::SqliteConnection::Mode::ReadWrite);
        createSqliteTables(connection);
    } catch (const std::exception&) {
        removeWithItsJournals(building);
        return;
    }
    // A link never replaces a database someone made meanwhile; a filesystem without links
    // gets a rename.
    if (::link(building.c_str(), file.c_str()) != 0 && errno != EEXIST)
        ::rename(building.c_str(), file.c_str());
    removeWithItsJournals(building);
}

}  // namespace

void createDatabaseOnFirstStart() {
    if (engine::EngineConfig::fileExists()) return;
    try {
        const std::string folder =
            engine::EngineConfig::defaults().resolveFolder(engine::EngineConfig::kDefaultAlias);
        const std::string file = folder + "/" + engine::SqliteStorage::kFileName;
        if (exists(file)) return;
        engine::makeFolders(folder);
        makeEmptyDatabase(folder, file);
    } catch (const std::exception&) {
        // Nothing was made: the screens say what is missing when they open their tables.
    }
}
