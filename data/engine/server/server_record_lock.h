#pragma once
// A write lock on one record of a table on a server, for as long as the object lives: a
// session-level advisory lock keyed by the table's name (without regard to case) and the row's
// identity. The server frees it when the holder unlocks it or its connection ends, so a
// workstation that dies or loses the network has its locks released by the server (once its
// TCP keepalives give up on it). Keys that meet by chance only refuse a lock that was free;
// they never let two holders in.

#include <cstdint>
#include <functional>
#include <string>

#include "server_connection.h"

namespace engine {

class ServerConnection;

class ServerRecordLock {
public:
    // Throws EngineError(code::kRecordLocked) "Record locked by another user." when another
    // connection holds the record; the connection's own errors as they come.
    ServerRecordLock(ServerConnection& connection, const std::string& table, std::int64_t row);
    // Takes it by `take`, which runs a statement carrying lockCall() with the table's name and
    // the row's identity as its parameters and says whether the server granted the lock.
    ServerRecordLock(ServerConnection& connection, const std::string& table, std::int64_t row,
                     const std::function<bool()>& take);
    ~ServerRecordLock();
    ServerRecordLock(const ServerRecordLock&) = delete;
    ServerRecordLock& operator=(const ServerRecordLock&) = delete;

    // False once the connection that took the lock was lost (the server has freed it).
    bool held() const;
    // Takes the lock again on the connection as it is now; throws as the constructor does.
    void retake();

    // The call that takes the lock, with the parameter markers of the table's name and of the
    // row's identity: true when granted.
    static std::string lockCall(int tableMarker, int rowMarker);
    // The command that frees the lock, to go with another (a write); letGo() once it went.
    ServerConnection::Command unlockCommand() const;
    void letGo();

private:
    void take(const std::function<bool()>& take);

    ServerConnection& connection_;
    std::string table_, row_;
    long long connectionNumber_;
    bool ownsKey_ = false;  // counted among this process's held records
    bool letGo_ = false;    // freed along with a write
};

}  // namespace engine
