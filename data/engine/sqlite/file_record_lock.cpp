#include "file_record_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/new_files.h"

namespace engine {
namespace {

[[noreturn]] void cannotOpen(const std::string& lockFilePath, int error) {
    throw EngineError(code::kRecordLocked,
                      {texts::lockFileUnopened(lockFilePath, std::strerror(error))});
}

// Opens the lock file, making it when missing with the database file's owner and group and
// their read/write bits; the umask of whoever makes it first does not narrow them.
int openLockFile(const std::string& lockFilePath, const std::string& databaseFilePath) {
    const int fd = openBesideDatabase(lockFilePath, databaseFilePath);
    if (fd < 0) cannotOpen(lockFilePath, errno);
    return fd;
}

}  // namespace

FileRecordLock::FileRecordLock(const std::string& lockFilePath, const std::string& databaseFilePath,
                               std::int64_t rowid) {
    fd_ = openLockFile(lockFilePath, databaseFilePath);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    // Rowids are positive as the engine assigns them; a negative one takes a byte at the far end.
    region.l_start = static_cast<off_t>(rowid >= 0 ? rowid : INT64_MAX + rowid);
    region.l_len = 1;
    if (::fcntl(fd_, F_OFD_SETLK, &region) == 0) return;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EAGAIN || error == EACCES)
        throw EngineError(code::kRecordLocked, {texts::kRecordLocked});
    throw EngineError(code::kRecordLocked,
                      {texts::recordUnlockable(lockFilePath, std::strerror(error))});
}

FileRecordLock::~FileRecordLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
