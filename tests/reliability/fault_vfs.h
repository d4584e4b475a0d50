#pragma once
// A wrapper over SQLite's default file layer (its VFS), made the process's default so that the
// engine's connections go through it. It counts the writes, syncs and locks of the database and
// log files and can fail the Nth of a kind (once, or from then on); it can also "lose power"
// at the Nth: every write not yet synced is then dropped or torn, as a disk would leave it, once
// the connections are closed. A disk-space budget makes writes that grow the files fail as a
// full disk does. Single-threaded, like the tests that use it.

#include <cstdint>

namespace reliability {

enum class Operation { Write, Sync, Lock };
enum class Persistence { Once, FromThenOn };
enum class PowerCut { Drop, Tear };  // unsynced writes all lost, or each sector kept at random

class FaultVfs {
public:
    // Installs the wrapper (once per process) as the default and returns it, disarmed.
    static FaultVfs& install();

    // No faults, no budget; counts from zero; the record of unsynced writes kept.
    void disarm();
    std::int64_t count(Operation operation) const;
    // Faults injected since the last disarm().
    int injected() const;

    // The nth operation of the kind from now (1 = the next) fails with an I/O error.
    void failAt(Operation operation, std::int64_t nth, Persistence persistence);
    // At the nth write or sync from now the power goes: that operation and every later write,
    // sync, truncation or deletion fail until powerRestored().
    void cutPowerAt(Operation operation, std::int64_t nth, PowerCut cut, unsigned seed);
    bool powerCut() const;
    // After every connection is closed: the files are left as the cut left them (unsynced
    // writes dropped or torn), and writes work again.
    void powerRestored();

    // Writes that would grow the files past `bytes` more than they hold now fail with
    // SQLITE_FULL, as on a full disk.
    void limitGrowth(std::int64_t bytes);

private:
    FaultVfs() = default;
};

}  // namespace reliability
