/*
 * Creates each file or folder from 0600 or 0700, then sets its owner, group and mode on the open
 * descriptor with fchown and fchmod. The mode therefore ends exact whatever the umask, and it
 * lands on the object just made rather than on a path that may have changed. newFileRights,
 * newFolderRights and rightsBeside choose the rights, and giveRights applies them for createFile,
 * openBesideDatabase and makeFolders.
 */
#include "new_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace engine {
namespace {

// -1 is the value fchown takes as "leave unchanged", for owner and group alike.
constexpr uid_t kMaker = static_cast<uid_t>(-1);
constexpr gid_t kMakersGroup = static_cast<gid_t>(-1);

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // parentOf("a/b") is "a", parentOf("/a") is "/", and parentOf("a") is ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new folder in `parent`: the group's too when `parent` is group-shared, keeping the setgid
// bit it inherits from there so that what is made in it takes the group as well.
FileRights newFolderRights(const std::string& parent) {
    struct stat info {};
    if (!groupShared(parent) || ::stat(parent.c_str(), &info) != 0) return {.mode = 0700};
    // S_ISGID is kept only when the parent has it, so the chmod does not drop it from a folder
    // made in a setgid parent.
    return {.owner = kMaker, .group = info.st_gid, .mode = (info.st_mode & S_ISGID) | 0770};
}

[[noreturn]] void cannotCreateFolder(const std::string& folder, int error) {
    throw std::runtime_error("Cannot create the folder " + folder + ": " + std::strerror(error));
}

void makeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0) {
        struct stat info {};
        // Another process made it meanwhile.
        if (errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return;
        cannotCreateFolder(folder, errno);
    }
    // O_NOFOLLOW makes the open fail if the new folder's path has been replaced by a symbolic link
    // in the meantime.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) cannotCreateFolder(folder, errno);
    giveRights(fd, newFolderRights(parentOf(folder)));
    ::close(fd);
}

}  // namespace

bool groupShared(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP);
}

FileRights newFileRights(const std::string& folder) {
    struct stat info {};
    if (!groupShared(folder) || ::stat(folder.c_str(), &info) != 0) return {};
    return {.owner = kMaker, .group = info.st_gid, .mode = 0660};
}

FileRights rightsBeside(const struct stat& database) {
    return {.owner = database.st_uid, .group = database.st_gid, .mode = database.st_mode & 0660};
}

bool giveRights(int fd, const FileRights& rights) {
    bool given = true;
    if ((rights.owner != kMaker || rights.group != kMakersGroup) &&
        ::fchown(fd, rights.owner, rights.group) != 0) {
        given = false;
        // After a refused owner, the group alone is tried with owner -1; when no owner was asked,
        // the first call already did exactly that.
        if (rights.owner != kMaker && rights.group != kMakersGroup)
            (void)!::fchown(fd, kMaker, rights.group);
    }
    mode_t mode = rights.mode;
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    // If the file did not end up in the group asked for, its group bits and setgid are cleared, so
    // 0660 becomes 0600 rather than opening the file to whatever group it got.
    if (rights.group != kMakersGroup && made.st_gid != rights.group) {
        mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
        given = false;
    }
    // fchmod is not subject to the umask, so the file gets exactly this mode.
    return ::fchmod(fd, mode) == 0 && given;
}

int createFile(const std::string& path, const FileRights& rights, int flags) {
    // O_EXCL fails on an existing path, so rights are never changed on a file that another process
    // made.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | flags,
                          0600);
    if (fd >= 0) giveRights(fd, rights);
    return fd;
}

int openBesideDatabase(const std::string& path, const std::string& databaseFile) {
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    // A database not there yet will be made by the rule for its folder.
    struct stat database {};
    fd = createFile(path, ::stat(databaseFile.c_str(), &database) == 0
                              ? rightsBeside(database)
                              : newFileRights(parentOf(databaseFile)));
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);  // another process made it
    return fd;
}

void makeFolders(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) cannotCreateFolder(folder, ENOTDIR);
        return;
    }
    const std::string parent = parentOf(folder);
    // The recursion stops at "/" and ".", whose parentOf is themselves, and folders are made from
    // the top down.
    if (parent != folder) makeFolders(parent);
    makeFolder(folder);
}

}  // namespace engine
