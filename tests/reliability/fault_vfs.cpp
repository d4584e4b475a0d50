/*
 * Wraps SQLite's default VFS to inject faults into the main database, WAL and main journal files.
 * Each file slot holds a FaultFile header and, at kRealOffset, the real layer's file, and each
 * method forwards to the real one after any fault check. One process-wide State counts writes,
 * syncs and locks, fires the armed Fault at the nth of its kind, and records what each unsynced
 * write or truncation replaced. After a power cut, later operations fail until powerRestored
 * undoes the unsynced changes, optionally tearing them by sector, and disarms. install must run
 * first to register the wrapper as the default VFS.
 */
#include "fault_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace reliability {
namespace {

// The unit in which a torn write is kept or lost.
constexpr std::int64_t kSector = 512;

// What a write or truncation not yet synced replaced, to undo it when the power goes.
struct UnsyncedChange {
    std::int64_t offset = 0;
    std::int64_t length = 0;      // bytes written (0 for a truncation)
    std::string before;           // the bytes it replaced or cut off
    std::int64_t sizeBefore = 0;  // the file's size before it
};

struct Fault {
    Operation operation = Operation::Write;
    std::int64_t at = 0;  // count of that operation at which it strikes; 0: none armed
    Persistence persistence = Persistence::Once;
    std::optional<PowerCut> cut;
    // Seeds the tear's generator, so the same seed tears the same changes the same way.
    unsigned seed = 0;
};

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // Indexed by the Operation value, one counter each for Write, Sync and Lock.
    std::int64_t counts[3] = {};
    Fault fault;
    bool powerOff = false;
    // Faults fired, including disk-full refusals from the growth limit.
    int injected = 0;
    // Bytes the watched files may still grow by in total; empty means no limit.
    std::optional<std::int64_t> growthLeft;
    std::map<std::string, std::vector<UnsyncedChange>> unsynced;  // by file path
};

State& state() {
    static State s;
    return s;
}

// The database, its log and its journal are watched; temporary files go straight through.
struct FaultFile {
    // Must stay first: SQLite's sqlite3_file* is cast straight to FaultFile*.
    sqlite3_file base;
    std::string path;
    bool watched = false;
};

// Rounds the header up to a multiple of 16 so the real file is aligned: a 40-byte header gives 48.
constexpr std::size_t kRealOffset = (sizeof(FaultFile) + 15) & ~std::size_t{15};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
}
FaultFile& faultOf(sqlite3_file* file) { return *reinterpret_cast<FaultFile*>(file); }

// Counts one operation and says whether it fails.
bool strikes(Operation operation) {
    State& s = state();
    const std::int64_t n = ++s.counts[static_cast<int>(operation)];
    // Once the power is off, every counted operation fails except locks.
    if (s.powerOff) return operation != Operation::Lock;
    const Fault& f = s.fault;
    if (f.at == 0 || f.operation != operation) return false;
    // Once strikes only at the nth operation; FromThenOn strikes at the nth and every later one.
    const bool hit = n == f.at || (f.persistence == Persistence::FromThenOn && n > f.at);
    if (!hit) return false;
    ++s.injected;
    // A fault with a cut turns the power off as it fires.
    if (f.cut) s.powerOff = true;
    return true;
}

std::int64_t sizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

std::string bytesAt(sqlite3_file* real, std::int64_t offset, std::int64_t end) {
    if (end <= offset) return {};
    std::string bytes(static_cast<std::size_t>(end - offset), '\0');
    real->pMethods->xRead(real, bytes.data(), static_cast<int>(bytes.size()), offset);
    return bytes;
}

int xClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    // Objects made by placement new need an explicit destructor call; a null pMethods means the
    // real file holds nothing to close.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    faultOf(file).~FaultFile();
    return rc;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    FaultFile& f = faultOf(file);
    if (f.watched) {
        State& s = state();
        // A struck write returns before anything is recorded or written.
        if (strikes(Operation::Write)) return SQLITE_IOERR_WRITE;
        const std::int64_t size = sizeOf(real);
        // Counts only bytes past the current end: writing 1024 bytes at 4096 into a 4096-byte file
        // grows it by 1024, while an overwrite inside it grows it by 0.
        const std::int64_t growth = std::max<std::int64_t>(0, offset + amount - size);
        if (s.growthLeft) {
            // An over-budget write is refused whole and leaves the budget unchanged.
            if (growth > *s.growthLeft) {
                ++s.injected;
                return SQLITE_FULL;
            }
            *s.growthLeft -= growth;
        }
        // Records only the old bytes that existed; sizeBefore lets the undo trim away what the
        // write added.
        s.unsynced[f.path].push_back(
            {offset, amount, bytesAt(real, offset, std::min<std::int64_t>(offset + amount, size)),
             size});
    }
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    FaultFile& f = faultOf(file);
    if (f.watched) {
        // Truncations are not counted and fail only once the power is off.
        if (state().powerOff) return SQLITE_IOERR_TRUNCATE;
        const std::int64_t before = sizeOf(real);
        state().unsynced[f.path].push_back({size, 0, bytesAt(real, size, before), before});
    }
    return real->pMethods->xTruncate(real, size);
}

int xSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    FaultFile& f = faultOf(file);
    if (f.watched && strikes(Operation::Sync)) return SQLITE_IOERR_FSYNC;
    const int rc = real->pMethods->xSync(real, flags);
    // A successful sync makes the file's changes durable, so they are no longer undone; a failed
    // sync keeps them.
    if (rc == SQLITE_OK && f.watched) state().unsynced.erase(f.path);
    return rc;
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}

int xLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    if (faultOf(file).watched && strikes(Operation::Lock)) return SQLITE_IOERR_LOCK;
    return real->pMethods->xLock(real, level);
}

int xUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}

int xCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}

int xSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}

int xDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int xShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = realOf(file);
    // Only acquiring a shared-memory lock can fail; releases always go through.
    if ((flags & SQLITE_SHM_LOCK) && strikes(Operation::Lock)) return SQLITE_IOERR_SHMLOCK;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void xShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    real->pMethods->xShmBarrier(real);
}

int xShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int xFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFetch(real, offset, amount, out);
}

int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnfetch(real, offset, page);
}

// Version 3 fills the shared-memory and fetch slots as well; each forwards to the real file.
const sqlite3_io_methods kMethods = {
    3,           xClose,          xRead,       xWrite,  xTruncate,
    xSync,       xFileSize,       xLock,       xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize,    xDeviceCharacteristics,
    xShmMap,     xShmLock,        xShmBarrier, xShmUnmap,
    xFetch,      xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // The header is built at the start of the slot, which install sized for header plus real file.
    auto* f = new (file) FaultFile{};
    sqlite3_file* real = realOf(file);
    const int rc = state().real->xOpen(state().real, name, real, flags, outFlags);
    // A null pMethods stops SQLite from calling xClose on a file that never opened.
    if (rc != SQLITE_OK || !real->pMethods) {
        f->~FaultFile();
        file->pMethods = nullptr;
        return rc;
    }
    constexpr int kWatched = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;
    // Unnamed files and files of other kinds, such as temporary ones, go straight through.
    f->watched = name && (flags & kWatched);
    if (f->watched) f->path = name;
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (state().powerOff) return SQLITE_IOERR_DELETE;
    // The file is gone, so its recorded changes have nothing left to undo.
    state().unsynced.erase(name);
    return state().real->xDelete(state().real, name, syncDir);
}

// An undo that fails would leave a file no power cut makes: the test stops there.
void mustSucceed(bool done, const char* what) {
    if (!done) throw std::system_error(errno, std::generic_category(), what);
}

void writeBack(int fd, const void* data, std::size_t size, std::int64_t offset) {
    // A short write counts as a failure, like an error.
    mustSucceed(::pwrite(fd, data, size, offset) == static_cast<ssize_t>(size), "pwrite");
}

// Puts a file back as the power cut left it: its unsynced changes undone, newest first; when
// torn, each sector a write covered is kept or lost at random.
void undoUnsynced(const std::string& path, const std::vector<UnsyncedChange>& changes,
                  std::optional<std::mt19937>& tear) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;  // gone: nothing of it survives to undo
    // Newest first, so where changes overlap the oldest bytes are written last and win.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (change->length == 0) {  // a truncation: the cut bytes come back
            writeBack(fd, change->before.data(), change->before.size(), change->offset);
            continue;
        }
        std::int64_t keptEnd = 0;
        // Walks the write by sector-bounded pieces: 600 bytes at offset 1000 split into
        // [1000,1024), [1024,1536) and [1536,1600).
        for (std::int64_t at = change->offset; at < change->offset + change->length;) {
            const std::int64_t end = std::min(change->offset + change->length,
                                              (at / kSector + 1) * kSector);
            // When tearing, each piece survives with even odds; without tearing, every piece is
            // undone.
            if (tear && (*tear)() % 2 == 0) {
                keptEnd = end;
            } else {
                std::string old(static_cast<std::size_t>(end - at), '\0');
                // Only bytes that existed before the write are restored, and the rest of the piece
                // stays zero: with sizeBefore 1100, piece [1024,1536) takes 76 old bytes.
                const std::int64_t fromBefore =
                    std::clamp<std::int64_t>(change->sizeBefore - at, 0, end - at);
                std::copy_n(change->before.begin() + (at - change->offset), fromBefore,
                            old.begin());
                writeBack(fd, old.data(), old.size(), at);
            }
            at = end;
        }
        struct stat info {};
        // The file is trimmed back to the larger of its old size and the end of the last kept
        // piece.
        const std::int64_t keep = std::max(change->sizeBefore, keptEnd);
        if (::fstat(fd, &info) == 0 && info.st_size > keep)
            mustSucceed(::ftruncate(fd, keep) == 0, "ftruncate");
    }
    ::close(fd);
}

}  // namespace

FaultVfs& FaultVfs::install() {
    // The lambda runs once. It copies the real default VFS, widens szOsFile by kRealOffset, swaps
    // in xOpen and xDelete, and registers the copy as the default.
    static FaultVfs* instance = [] {
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        s.vfs = *s.real;
        s.vfs.zName = "notafiscal-faults";
        s.vfs.pNext = nullptr;
        s.vfs.szOsFile = static_cast<int>(kRealOffset) + s.real->szOsFile;
        s.vfs.xOpen = xOpen;
        s.vfs.xDelete = xDelete;
        // Everything else is the real layer's own, called with the real layer.
        s.vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) {
            return state().real->xAccess(state().real, n, f, out);
        };
        s.vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return state().real->xFullPathname(state().real, n, size, out);
        };
        s.vfs.xDlOpen = [](sqlite3_vfs*, const char* n) {
            return state().real->xDlOpen(state().real, n);
        };
        s.vfs.xDlError = [](sqlite3_vfs*, int size, char* out) {
            state().real->xDlError(state().real, size, out);
        };
        s.vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* n) {
            return state().real->xDlSym(state().real, h, n);
        };
        s.vfs.xDlClose = [](sqlite3_vfs*, void* h) { state().real->xDlClose(state().real, h); };
        s.vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
            return state().real->xRandomness(state().real, size, out);
        };
        s.vfs.xSleep = [](sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); };
        s.vfs.xCurrentTime = [](sqlite3_vfs*, double* out) {
            return state().real->xCurrentTime(state().real, out);
        };
        s.vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
            return state().real->xGetLastError(state().real, size, out);
        };
        s.vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return state().real->xCurrentTimeInt64(state().real, out);
        };
        s.vfs.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
            return state().real->xSetSystemCall(state().real, n, p);
        };
        s.vfs.xGetSystemCall = [](sqlite3_vfs*, const char* n) {
            return state().real->xGetSystemCall(state().real, n);
        };
        s.vfs.xNextSystemCall = [](sqlite3_vfs*, const char* n) {
            return state().real->xNextSystemCall(state().real, n);
        };
        sqlite3_vfs_register(&s.vfs, /*makeDflt=*/1);
        return new FaultVfs;
    }();
    // Each install call disarms, so every caller starts with zero counts and no fault.
    instance->disarm();
    return *instance;
}

// Leaves powerOff and the unsynced record alone; only powerRestored clears those.
void FaultVfs::disarm() {
    State& s = state();
    s.fault = {};
    s.injected = 0;
    s.growthLeft.reset();
    std::fill(std::begin(s.counts), std::end(s.counts), 0);
}

std::int64_t FaultVfs::count(Operation operation) const {
    return state().counts[static_cast<int>(operation)];
}

int FaultVfs::injected() const { return state().injected; }

void FaultVfs::failAt(Operation operation, std::int64_t nth, Persistence persistence) {
    // Disarming first restarts the counts, so nth counts from this call.
    disarm();
    state().fault = {operation, nth, persistence, std::nullopt, 0};
}

void FaultVfs::cutPowerAt(Operation operation, std::int64_t nth, PowerCut cut, unsigned seed) {
    disarm();
    state().fault = {operation, nth, Persistence::Once, cut, seed};
}

bool FaultVfs::powerCut() const { return state().powerOff; }

void FaultVfs::powerRestored() {
    State& s = state();
    std::optional<std::mt19937> tear;
    // Files are undone in path order, all drawing from one generator.
    if (s.fault.cut == PowerCut::Tear) tear.emplace(s.fault.seed);
    for (const auto& [path, changes] : s.unsynced) undoUnsynced(path, changes, tear);
    s.unsynced.clear();
    s.powerOff = false;
    disarm();
}

// Disarms any other fault first; only the growth budget stays armed.
void FaultVfs::limitGrowth(std::int64_t bytes) {
    disarm();
    state().growthLeft = bytes;
}

}  // namespace reliability
