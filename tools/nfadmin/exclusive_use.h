#pragma once
// Proof that no other process has a database open, held while the database file is replaced.
//
// How it knows: every SQLite connection to a database in write-ahead-log mode holds a shared
// lock on byte 128 of the database's "-shm" file (the dead-man switch of SQLite's WAL index)
// from the moment it opens the database until it closes it, and the program opens its
// database writable in that mode for as long as it runs. Taking that byte exclusively
// succeeds only when no other connection holds it, and while it is held no new connection can
// open the database. The lock is an open-file-description lock, so it never disturbs SQLite's
// own locks in this process.

#include <string>

namespace nfadmin {

class ExclusiveUse {
public:
    // `databaseFile` is the database.sqlite3 path. std::runtime_error saying that the database
    // is open elsewhere when another process holds it.
    explicit ExclusiveUse(const std::string& databaseFile);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    int fd_ = -1;
};

}  // namespace nfadmin
