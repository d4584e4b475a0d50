#pragma once
// A write lock on one record that holds across processes: an open-file-description lock on
// one byte (offset = rowid) of the table's lock file beside the database. The kernel frees it
// when the holder closes it or dies, so a dead process's lock is reclaimed by itself.
// A lock file is made with the database file's owner, group and their read/write permissions
// (never others'), whatever the umask and whoever makes it, so that every user who may write the
// database can lock its records.

#include <cstdint>
#include <string>

#include "engine/record_lock.h"

namespace engine {

class FileRecordLock : public RecordLock {
public:
    // Throws EngineError(code::kRecordLocked) when another holder has the record, and when the
    // lock file cannot be opened (the message names the file and the reason).
    FileRecordLock(const std::string& lockFilePath, const std::string& databaseFilePath,
                   std::int64_t rowid);
    ~FileRecordLock() override;
    FileRecordLock(const FileRecordLock&) = delete;
    FileRecordLock& operator=(const FileRecordLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace engine
