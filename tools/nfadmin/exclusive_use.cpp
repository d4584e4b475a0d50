#include "exclusive_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/new_files.h"

namespace nfadmin {
namespace {

// Where SQLite's WAL index keeps the lock every open connection holds shared.
constexpr off_t kDeadManSwitchByte = 128;

}  // namespace

ExclusiveUse::ExclusiveUse(const std::string& databaseFile) {
    const std::string shm = databaseFile + "-shm";
    // Made, when missing, as SQLite makes it: with the database file's owner, group and bits.
    fd_ = engine::openBesideDatabase(shm, databaseFile);
    if (fd_ < 0)
        throw std::runtime_error(shm + ": " + std::strerror(errno));
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kDeadManSwitchByte;
    lock.l_len = 1;
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return;
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EAGAIN || error == EACCES)
        throw std::runtime_error(databaseFile +
                                 " is open in another process (the program or another tool); "
                                 "close it there and try again. Nothing was changed");
    throw std::runtime_error(shm + ": " + std::strerror(error));
}

ExclusiveUse::~ExclusiveUse() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace nfadmin
