#pragma once
// Who may use the files and folders the engine and the administration tool make. They are
// their owner's alone, whatever the umask: folders 0700, files 0600. The exception is a
// group-shared folder, one whose group may write in it (the way a database several users share
// is set up: chgrp the folder to their group, chmod g+rwxs): what is made there is the group's
// too, folders 0770 and files 0660, with the folder's group. Others never get any permission.
// Files that belong with a database file (its record lock files, its WAL index) follow the
// database file instead, as SQLite makes its -wal and -shm files.

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

struct FileRights {
    uid_t owner = static_cast<uid_t>(-1);  // -1: the maker
    gid_t group = static_cast<gid_t>(-1);  // -1: the maker's, or the folder's in a setgid folder
    mode_t mode = 0600;
};

// Whether the group of `folder` may write in it (and so shares what is made there).
bool groupShared(const std::string& folder);

// A new file in `folder`: 0600, or 0660 with the folder's group in a group-shared folder.
FileRights newFileRights(const std::string& folder);

// A file that belongs with the database file `database`: its owner and group, and its read and
// write bits for them (none for others).
FileRights rightsBeside(const struct stat& database);

// Gives the open file `fd` these rights as far as this process may: another owner only as the
// superuser, a group only to its member (a refused owner still leaves the group to try). Group
// bits are given only with the group asked for, so the file never opens to another group.
// Returns false when the owner or the group could not be given.
bool giveRights(int fd, const FileRights& rights);

// Makes the file `path`, which must not exist yet, open for reading and writing with `rights`,
// the umask aside. Returns the descriptor, or -1 with errno set.
int createFile(const std::string& path, const FileRights& rights, int flags = 0);

// Opens `path`, a file that belongs with the database file `databaseFile`, for reading and
// writing, making it when missing with the rights beside that database, or those of a new file
// in its folder when the database is not there yet (whatever the umask, and also when another
// process makes it at the same moment). Returns the descriptor, or -1 with errno set.
int openBesideDatabase(const std::string& path, const std::string& databaseFile);

// Makes `folder` and every missing folder above it, each by the rule above for the folder it is
// made in. Folders that exist stay as they are. Throws std::runtime_error naming the folder and
// the reason.
void makeFolders(const std::string& folder);

}  // namespace engine
