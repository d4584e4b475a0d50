#pragma once
// A write lock on one record, held across processes (and workstations) for as long as the
// object lives. Each storage has its own kind: a byte of a lock file beside a SQLite database,
// an advisory lock on a server.

namespace engine {

class RecordLock {
public:
    virtual ~RecordLock() = default;
};

}  // namespace engine
