#pragma once
// A write lock on one record, held across processes (and workstations) for as long as the
// object lives. Each storage has its own kind: a byte of a lock file beside a SQLite database,
// an advisory lock on a server.

#include <optional>

#include "row_cursor.h"

namespace engine {

class RecordLock {
public:
    virtual ~RecordLock() = default;

    // The row as read in the same step that took the lock (holding nullopt when it is gone);
    // nullptr when the storage took the lock alone and the row is still to be read.
    virtual const std::optional<Row>* lockedRow() const { return nullptr; }
};

}  // namespace engine
