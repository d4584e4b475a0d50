#include "file_record_lock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"

namespace engine {
namespace {

[[noreturn]] void cannotOpen(const std::string& lockFilePath, int error) {
    throw EngineError(code::kRecordLocked,
                      {"Cannot open the lock file " + lockFilePath + ": " + std::strerror(error)});
}

// Opens the lock file, making it when missing with the database file's group and its
// read/write bits; the umask of whoever makes it first does not narrow them.
int openLockFile(const std::string& lockFilePath, const std::string& databaseFilePath) {
    int fd = ::open(lockFilePath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 || errno != ENOENT) {
        if (fd < 0) cannotOpen(lockFilePath, errno);
        return fd;
    }
    struct stat database {};
    if (::stat(databaseFilePath.c_str(), &database) != 0) database.st_mode = 0644;
    const mode_t mode = database.st_mode & 0666;
    fd = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno == EEXIST)  // another process made it first
        fd = ::open(lockFilePath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    else if (fd >= 0) {
        // A maker outside the database's group cannot give it that group; the file then keeps
        // its maker's group with the database's permission bits.
        (void)!::fchown(fd, static_cast<uid_t>(-1), database.st_gid);
        (void)!::fchmod(fd, mode);
    }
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
                      {"Cannot lock the record in " + lockFilePath + ": " + std::strerror(error)});
}

FileRecordLock::~FileRecordLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
