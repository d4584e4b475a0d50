/*
 * Copies a SQLite database into a new file through SQLite's online backup API, so the file appears
 * under its target name only when it is complete and on the disk. copyDatabaseFile creates a
 * partial file named after this process, with the given rights. It copies every page into it from
 * a read-only connection, switches it to rollback-journal mode and flushes it. It then renames it
 * over the target and flushes the folder. On any failure the partial file and its journal are
 * removed and the error is rethrown.
 */
#include "sqlite_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/sqlite/sqlite_connection.h"

namespace nfadmin {
namespace {

// The source's pages into the target's, all in one step: one snapshot of the source.
void copyPages(engine::SqliteConnection& from, engine::SqliteConnection& to,
               const std::string& source) {
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) engine::throwSqliteError(to.handle(), sqlite3_errcode(to.handle()));
    // -1 copies all remaining pages in one step, so the copy is a single snapshot rather than
    // pages from different moments.
    int rc = sqlite3_backup_step(backup, -1);
    // A source still busy after the busy timeout (another process recovering its log).
    for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 50; ++tries) {
        sqlite3_sleep(100);
        rc = sqlite3_backup_step(backup, -1);
    }
    // The backup object is finished before rc is judged, so it is released on every path.
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) return;
    // The mask reduces an extended result code to its primary code, so any variant of
    // SQLITE_NOTADB gets the plain message.
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw std::runtime_error(source + " is not a database file");
    engine::throwSqliteError(to.handle(), rc);
}

}  // namespace

// Opening read-only is enough for fsync, and it works on a folder as well; the descriptor is
// closed on the failure path too.
void flushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error(path + ": could not be flushed to the disk");
    }
    ::close(fd);
}

void copyDatabaseFile(const std::string& source, const std::string& target,
                      const engine::FileRights& rights) {
    namespace fs = std::filesystem;
    if (!fs::is_regular_file(source)) throw std::runtime_error(source + ": no such database file");
    // The process id keeps two concurrent copies to the same target from sharing a partial file.
    const std::string partial = target + ".partial-" + std::to_string(::getpid());
    const auto removePartial = [&] {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(partial + "-journal", ignored);
    };
    // Clears a partial file and its journal left by an earlier run of a process with the same id.
    removePartial();
    try {
        const int fd = engine::createFile(partial, rights);
        if (fd < 0) throw std::runtime_error(target + ": " + std::strerror(errno));
        ::close(fd);
        {
            engine::SqliteConnection from(source, engine::SqliteConnection::Mode::ReadOnly);
            engine::SqliteConnection to(partial, engine::SqliteConnection::Mode::ReadWrite);
            copyPages(from, to, source);
            // One file on its own: a copy of a database in write-ahead-log mode would still say so.
            to.exec("PRAGMA journal_mode=DELETE");
        }
        flushToDisk(partial);
        // The rename replaces an existing target in one step, so the target name never stands for
        // a half-written copy.
        if (std::rename(partial.c_str(), target.c_str()) != 0)
            throw std::runtime_error(target + ": could not be written");
        // Flushing the folder makes the rename itself durable; a bare file name means the current
        // folder.
        flushToDisk(fs::path(target).parent_path().empty()
                        ? std::string(".")
                        : fs::path(target).parent_path().string());
    } catch (...) {
        removePartial();
        throw;
    }
}

}  // namespace nfadmin
