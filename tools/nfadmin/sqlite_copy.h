#pragma once
// Whole-database copies for backup and restore: SQLite's online backup API reads the source in
// one read transaction (a consistent snapshot, however much another process writes meanwhile)
// into a new file that appears under its final name only when complete.

#include <string>

#include "engine/new_files.h"

namespace nfadmin {

// Copies the SQLite database `source` into a new file `target` in rollback-journal mode,
// written under a temporary name beside it, flushed, then renamed over `target`. The new file
// has `rights` from its making on, whatever the umask.
// std::runtime_error when the source can't be read or isn't a database; `target` is then
// left as it was and no temporary file remains.
void copyDatabaseFile(const std::string& source, const std::string& target,
                      const engine::FileRights& rights);

// Flushes a file or a folder (after a rename in it) to the disk.
void flushToDisk(const std::string& path);

}  // namespace nfadmin
