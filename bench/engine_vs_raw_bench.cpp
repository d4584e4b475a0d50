// The engine and the data layer against the raw SQLite C API doing the same work, in one run:
//   1. one-row committed inserts: the data layer's post against raw inserts in WAL+FULL and
//      in rollback+FULL, with the disk flushes per commit counted under strace;
//   2. table cursor moves (Next and Prior on the name index) against raw keyset queries, at
//      10^3 and 10^6 rows;
//   3. the product list (first screen, Ctrl+End) at 10^6 products against the raw keyset
//      query, with the growth of peak memory each causes.
// Each figure is the median of interleaved rounds; ratios are this program's time over raw.
// Run: build/bench/engine_vs_raw_bench [--rows N] [--rounds R] [--dir FOLDER]
// (FOLDER defaults to TMPDIR or /tmp; use a disk-backed folder, the flushes are the point.)
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "admin.h"
#include "command_line.h"
#include "default_session.h"
#include "engine/config.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "locale_settings.h"
#include "query.h"
#include "schema.h"
#include "table.h"
#include "temporary_folder.h"
#include "timing.h"

namespace {

using bench::median;
using bench::millisecondsOf;

// Prints the reason under the program's name and ends the process with status 1. Every SQLite,
// pipe or child failure below goes through it, so no figure is printed from a failed step.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "engine_vs_raw_bench: %s\n", what.c_str());
    std::exit(1);
}

// Raw SQLite, as a hand-written program would use it.
class Raw {
public:
    // Opens or creates the database file, and a failure ends the run. The busy timeout lets this
    // connection wait up to five seconds for another's lock instead of failing at once with
    // SQLITE_BUSY.
    explicit Raw(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) fail(sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Raw() {
        // Each cached statement is finalized before the close, since sqlite3_close will not close
        // a connection that still has unfinalized statements.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    void exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(db_) + (": " + sql));
    }
    // Prepares each SQL text once: operator[] adds a null entry the first time, and later calls
    // return the same statement. Raw keeps owning it, so callers must not finalize it, and its
    // bindings carry over between calls.
    sqlite3_stmt* prepared(const std::string& sql) {
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement && sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(db_) + (": " + sql));
        return statement;
    }
    // Steps a prepared statement to its end, keeping the last row's rowid and Produto.
    int run(sqlite3_stmt* statement, std::int64_t* rowid = nullptr, std::string* name = nullptr) {
        // Counts the rows stepped. Column 0 is read as the rowid and column 2 as Produto, which
        // matches walkRaw's select list (rowid, Id_Produto, Produto, ...).
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            if (rowid) *rowid = sqlite3_column_int64(statement, 0);
            if (name) {
                const auto* text = sqlite3_column_text(statement, 2);
                *name = text ? reinterpret_cast<const char*>(text) : "";
            }
            // Every column of every row is fetched, so the raw side pays for reading whole rows
            // and not only the two values it keeps.
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                (void)sqlite3_column_value(statement, c);
        }
        sqlite3_reset(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// Names the file system under the folder from statfs's type number, since flush costs depend on
// it. An unlisted type is shown as its number in hex, and a failed statfs as unknown.
std::string filesystemOf(const std::string& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL: return "ext4";
    case 0x58465342UL: return "xfs";
    case 0x9123683EUL: return "btrfs";
    case 0x01021994UL: return "tmpfs (flushes cost nothing here)";
    case 0x794C7630UL: return "overlayfs";
    default: {
        char hex[32];
        std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(info.f_type));
        return hex;
    }
    }
}

// ---- 1. committed inserts -------------------------------------------------------------------

enum class InsertKind { DataLayer, RawWal, RawRollback };
// Indexed by InsertKind's value, so its order must follow the enum's.
const char* const kInsertNames[] = {"data layer post, WAL+FULL", "raw SQLite, WAL+FULL",
                                    "raw SQLite, rollback+FULL"};

// A fresh database for one kind of insert: the five tables as nfadmin makes them.
std::string freshDatabase(const std::string& root, InsertKind kind, int round) {
    // Makes one folder per kind and round, so RawWal in round 2 is insert1_2. flushesPerCommit
    // passes 100 plus the insert count as the round (120 and 140 for 20 inserts), keeping its
    // folders apart from the timed rounds'.
    const std::string folder = root + "/insert" + std::to_string(static_cast<int>(kind)) + "_" +
                               std::to_string(round);
    nfadmin::initDatabase(folder, false);
    if (kind == InsertKind::RawRollback) Raw(folder + "/" + engine::SqliteStorage::kFileName).exec("PRAGMA journal_mode=DELETE");
    return folder;
}

// Runs `count` inserts, each its own committed transaction. It serves both the timed rounds and,
// in a child under strace, the flush counts.
void insertRows(const std::string& folder, InsertKind kind, int count) {
    if (kind == InsertKind::DataLayer) {
        resetDefaultSession([folder] {
            engine::EngineConfig config;
            config.aliases["nota_fiscal"] = folder;
            return config;
        });
        Table produto("Table1");
        produto.setDatabaseName("nota_fiscal");
        produto.setDefinition(schema::produto());
        produto.open();
        for (int i = 0; i < count; ++i) {
            produto.append();
            produto.fieldByName("Produto").setText("Produto novo");
            produto.fieldByName("Valor").setText("2.5");
            produto.post();
        }
        produto.close();
        resetDefaultSession();
        return;
    }
    Raw raw(folder + "/" + engine::SqliteStorage::kFileName);
    // synchronous is a per-connection setting, so it is set here for the commits below; the
    // journal mode is set again for each kind.
    raw.exec("PRAGMA synchronous=FULL");
    raw.exec(kind == InsertKind::RawWal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    sqlite3_stmt* insert = raw.prepared("INSERT INTO produto (Produto, Valor) VALUES ('Produto novo', 2.5)");
    for (int i = 0; i < count; ++i) {
        // BEGIN IMMEDIATE takes the write lock at the start. Each insert is its own commit, so
        // each one pays the flushes being measured.
        raw.exec("BEGIN IMMEDIATE");
        raw.run(insert);
        raw.exec("COMMIT");
    }
}

// Flushes (fsync, fdatasync) per insert, counted by strace around this program.
double flushesPerCommit(const char* self, const std::string& root, InsertKind kind, int count) {
    // Runs this same program under strace in its --insert-only mode (see main), following child
    // processes and writing strace's per-call summary to a file. It then adds up the fsync and
    // fdatasync call counts. A failed command, strace being absent among other causes, gives -1.
    auto flushesOf = [&](int inserts) {
        const std::string folder = freshDatabase(root, kind, 100 + inserts);
        const std::string out = root + "/strace.txt";
        const std::string command = "strace -f -c -e trace=fsync,fdatasync -o '" + out + "' '" +
                                    self + "' --insert-only " +
                                    std::to_string(static_cast<int>(kind)) + " " +
                                    std::to_string(inserts) + " '" + folder + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return -1.0;
        std::ifstream in(out);
        std::string line;
        double calls = 0;
        while (std::getline(in, line)) {
            char name[64] = {};
            double percent, seconds;
            long usecs, count = 0, errors = 0;
            // Summary rows have an errors column only when some call failed, giving six fields
            // then and five otherwise. Header, separator and total lines name no flush call and
            // add nothing.
            if (std::sscanf(line.c_str(), "%lf %lf %ld %ld %ld %63s", &percent, &seconds, &usecs,
                            &count, &errors, name) == 6 ||
                std::sscanf(line.c_str(), "%lf %lf %ld %ld %63s", &percent, &seconds, &usecs,
                            &count, name) == 5) {
                if (std::strcmp(name, "fsync") == 0 || std::strcmp(name, "fdatasync") == 0)
                    calls += static_cast<double>(count);
            }
        }
        return calls;
    };
    // The difference between 2n and n inserts leaves out what opening and the first commit cost.
    const double twice = flushesOf(2 * count);
    const double once = flushesOf(count);
    if (twice < 0 || once < 0) return -1;
    return (twice - once) / count;
}

// ---- 2. and 3. a million rows ----------------------------------------------------------------

void fillProducts(const std::string& folder, long rows) {
    // The fill runs as one transaction with synchronous OFF; it is not part of any compared
    // figure.
    nfadmin::initDatabase(folder, false);
    Raw raw(folder + "/" + engine::SqliteStorage::kFileName);
    raw.exec("PRAGMA synchronous=OFF");
    raw.exec("BEGIN");
    sqlite3_stmt* insert =
        raw.prepared("INSERT INTO produto (Produto, Descricao, Valor, Status) VALUES (?, ?, ?, 1)");
    for (long i = 0; i < rows; ++i) {
        // (i * 7919) % rows scrambles the names: with 1000 rows, i = 1 gives "Produto 919" and i =
        // 2 gives "Produto 838", so the name index order differs from row order.
        const std::string name = "Produto " + std::to_string((i * 7919) % rows);  // scrambled
        const std::string description = "Descrição do produto número " + std::to_string(i);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, static_cast<double>(i % 10000) / 100.0);
        raw.run(insert);
    }
    raw.exec("COMMIT");
}

struct Walk {
    double next = 0, prior = 0;  // milliseconds for `steps` one-row moves
};

// Opens its own storage on each call. The Next timing includes first() and the Prior timing
// includes last(). front() needs each move to yield a row, so `steps` must stay below the row
// count.
Walk walkCursor(const std::string& folder, int steps) {
    engine::SqliteStorage database(folder);
    const auto cursor = database.openTable("produto.db", "produto_Produto");
    Walk walk;
    std::optional<engine::Row> row;
    walk.next = millisecondsOf([&] {
        row = cursor->first();
        for (int i = 0; i < steps; ++i) row = cursor->next(*row, 1).front();
    });
    walk.prior = millisecondsOf([&] {
        row = cursor->last();
        for (int i = 0; i < steps; ++i) row = cursor->prior(*row, 1).front();
    });
    return walk;
}

// Does the same walk with keyset queries: each step binds the last row's (Produto, rowid) and asks
// for the single row just past it by a row-value comparison. The rowid breaks ties between equal
// names, so no row is skipped or repeated.
Walk walkRaw(const std::string& folder, int steps) {
    Raw raw(folder + "/" + engine::SqliteStorage::kFileName);
    const std::string columns = "SELECT rowid, Id_Produto, Produto, Descricao, Valor, Status FROM produto ";
    sqlite3_stmt* first = raw.prepared(columns + "ORDER BY Produto, rowid LIMIT 1");
    sqlite3_stmt* last = raw.prepared(columns + "ORDER BY Produto DESC, rowid DESC LIMIT 1");
    sqlite3_stmt* next = raw.prepared(columns + "WHERE (Produto, rowid) > (?, ?) ORDER BY Produto, rowid LIMIT 1");
    sqlite3_stmt* prior = raw.prepared(columns + "WHERE (Produto, rowid) < (?, ?) ORDER BY Produto DESC, rowid DESC LIMIT 1");
    std::int64_t rowid = 0;
    std::string name;
    auto step = [&](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, rowid);
        // run updates rowid and name from the row just read, and the next step binds them.
        raw.run(statement, &rowid, &name);
    };
    Walk walk;
    walk.next = millisecondsOf([&] {
        raw.run(first, &rowid, &name);
        for (int i = 0; i < steps; ++i) step(next);
    });
    walk.prior = millisecondsOf([&] {
        raw.run(last, &rowid, &name);
        for (int i = 0; i < steps; ++i) step(prior);
    });
    return walk;
}

// Returns the kilobyte figure of the first /proc/self/status line that starts with `field`. For
// example, "VmHWM:   51200 kB" gives 51200, because atol skips the spaces and stops at " kB". It
// returns 0 when no line matches.
long kilobytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

struct ListFigures {
    double open = 0, firstScreen = 0, end = 0;  // milliseconds
    // Growth of the peak resident size over the work, in kilobytes.
    long peakGrowthKb = 0;
};

constexpr int kScreenRows = 20;

// In a child process, so that the peak memory it reports belongs to this work alone.
ListFigures inChild(const std::function<ListFigures()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) fail("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // peak resident memory starts afresh
        // The baseline is taken right after the reset, so the growth leaves out what the child
        // inherited from the parent.
        const long before = kilobytesOf("VmHWM:");
        ListFigures figures = work();
        figures.peakGrowthKb = kilobytesOf("VmHWM:") - before;
        (void)!::write(pipeEnds[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ListFigures figures;
    // A short read means the child ended without sending its figures, and the run stops.
    if (::read(pipeEnds[0], &figures, sizeof figures) != sizeof figures) fail("child");
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return figures;
}

// Configures the data layer in the child only. Each screen asks for kScreenRows - 1 neighbours of
// the current row, forward from the first row and backward from the last.
ListFigures productListThroughTheDataLayer(const std::string& folder) {
    return inChild([&] {
        resetDefaultSession([folder] {
            engine::EngineConfig config;
            config.aliases["nota_fiscal"] = folder;
            return config;
        });
        ListFigures figures;
        Query list("Query1");
        list.setDatabaseName("nota_fiscal");
        list.setSql({"select * from produto", "order by produto"});
        figures.firstScreen = millisecondsOf([&] {
            list.open();
            list.neighbours(kScreenRows - 1, true);
        });
        figures.end = millisecondsOf([&] {
            list.last();
            list.neighbours(kScreenRows - 1, false);
        });
        return figures;
    });
}

// Builds the same two screens with a keyset query using LIMIT 20 at each end, with the rowid
// breaking ties as in walkRaw. Preparing each statement falls inside its timing.
ListFigures productListRaw(const std::string& folder) {
    return inChild([&] {
        ListFigures figures;
        Raw raw(folder + "/" + engine::SqliteStorage::kFileName);
        figures.firstScreen = millisecondsOf([&] {
            raw.run(raw.prepared("SELECT rowid, * FROM produto ORDER BY Produto, rowid LIMIT 20"));
        });
        figures.end = millisecondsOf([&] {
            raw.run(raw.prepared(
                "SELECT rowid, * FROM produto ORDER BY Produto DESC, rowid DESC LIMIT 20"));
        });
        return figures;
    });
}

// The ratio is this program's time over raw, so 1.50 means half again as slow as raw.
void printRatio(const char* what, double mine, double raw) {
    std::printf("  %-44s %9.3f ms  raw %9.3f ms  ratio %5.2f\n", what, mine, raw, mine / raw);
}

}  // namespace

int main(int argc, char** argv) {
    // This is the mode that flushesPerCommit runs under strace: argv[2] is the kind, argv[3] the
    // insert count and argv[4] the folder. It is checked before CommandLine, which would refuse
    // these words.
    if (argc == 5 && std::strcmp(argv[1], "--insert-only") == 0) {
        QCoreApplication app(argc, argv);
        insertRows(argv[4], static_cast<InsertKind>(std::atoi(argv[2])), std::atoi(argv[3]));
        return 0;
    }
    const bench::CommandLine words(
        "engine_vs_raw_bench",
        "Usage: engine_vs_raw_bench [--rows N] [--rounds R] [--dir FOLDER]\n"
        "--rows    products of the large table: at least 2000, default 1000000\n"
        "--rounds  interleaved rounds of each figure: at least 1, default 5\n"
        "--dir     where its temporary folder goes: default TMPDIR or /tmp; a disk-backed\n"
        "          folder, the flushes are the point\n",
        argc, argv);
    long rows = 1000000;
    int rounds = 5;
    std::string dirRoot;
    // Options come in pairs, hence i += 2: "--rows 5000 --dir /var/tmp" sets rows to 5000 and the
    // folder root. An unknown option, or one without its value, is refused.
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") != 0 && std::strcmp(argv[i], "--rounds") != 0 &&
            std::strcmp(argv[i], "--dir") != 0)
            words.refuse(std::string("unknown option '") + argv[i] + "'");
        if (i + 1 == argc) words.refuse(std::string(argv[i]) + " needs a value");
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--rows") == 0) rows = words.number(value, "--rows", 2000);
        else if (std::strcmp(argv[i], "--rounds") == 0) rounds = words.number(value, "--rounds", 1);
        else dirRoot = value;
    }
    // Made only after the words are accepted, so a refusal exits before any toolkit start-up.
    QCoreApplication app(argc, argv);
    // Fixes the number and money settings to en_US for the in-process runs, whatever the user's
    // locale.
    LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
    // Removed also when the run is interrupted, a million rows being no small leftover.
    const QString parent = dirRoot.empty() ? QDir::tempPath() : QString::fromStdString(dirRoot);
    bench::TemporaryFolder dir(parent + "/engine_vs_raw_XXXXXX");
    if (!dir.isValid()) fail("cannot make a temporary folder");
    const std::string root = dir.path().toStdString();
    std::printf("engine_vs_raw_bench: %d interleaved rounds, medians; folder on %s\n", rounds,
                filesystemOf(root).c_str());

    // 1. committed inserts
    constexpr int kInserts = 100;
    std::printf("\n1. %d one-row committed inserts, time per insert\n", kInserts);
    std::vector<double> perInsert[3];
    // Each round runs the three kinds in turn, so slow drift during the run touches all of them
    // alike.
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            const auto kind = static_cast<InsertKind>(k);
            const std::string folder = freshDatabase(root, kind, round);
            // Opening and closing fall inside the timing, which is divided over the kInserts
            // commits.
            perInsert[k].push_back(millisecondsOf([&] { insertRows(folder, kind, kInserts); }) / kInserts);
        }
    }
    // Raw WAL+FULL is the baseline: the speed is its median over each kind's, so a value above 1
    // means faster than raw WAL.
    const double rawWal = median(perInsert[1]);
    for (int k = 0; k < 3; ++k) {
        // 20 inserts means strace runs of 40 and 20 inserts, on folders of their own.
        const double flushes = flushesPerCommit(argv[0], root, static_cast<InsertKind>(k), 20);
        // to_string gives six decimals, cut here to four characters, so 2.000000 shows as 2.00 and
        // 12.500000 as 12.5.
        std::printf("  %-30s %8.3f ms  speed vs raw WAL+FULL %5.2fx  flushes per commit %s\n",
                    kInsertNames[k], median(perInsert[k]), rawWal / median(perInsert[k]),
                    flushes < 0 ? "(strace missing)" : std::to_string(flushes).substr(0, 4).c_str());
    }

    // 2. cursor moves
    const int steps = 999;
    // 999 one-row moves walk the 1000-row table from one end to the other.
    std::printf("\n2. table cursor on the name index against raw keyset queries, %d one-row moves\n", steps);
    // Covers the small table and the full-size one, each in its own folder rowsN, filled once and
    // walked every round.
    for (const long size : {1000L, rows}) {
        const std::string folder = root + "/rows" + std::to_string(size);
        const double fillMs = millisecondsOf([&] { fillProducts(folder, size); });
        std::printf(" %ld rows (filled in %.1f s)\n", size, fillMs / 1000);
        std::vector<double> mineNext, minePrior, rawNext, rawPrior;
        for (int round = 0; round < rounds; ++round) {
            const Walk mine = walkCursor(folder, steps);
            const Walk raw = walkRaw(folder, steps);
            mineNext.push_back(mine.next);
            minePrior.push_back(mine.prior);
            rawNext.push_back(raw.next);
            rawPrior.push_back(raw.prior);
        }
        printRatio("First, then Next one row at a time", median(mineNext), median(rawNext));
        printRatio("Last, then Prior one row at a time", median(minePrior), median(rawPrior));
    }

    // 3. the product list
    const std::string folder = root + "/rows" + std::to_string(rows);
    // Reuses the full-size table filled in part 2.
    std::printf("\n3. product list over %ld products (\"select * from produto order by produto\")\n", rows);
    std::vector<double> mineFirst, mineEnd, rawFirst, rawEnd;
    long mineGrowth = 0, rawGrowth = 0;
    for (int round = 0; round < rounds; ++round) {
        const ListFigures mine = productListThroughTheDataLayer(folder);
        const ListFigures raw = productListRaw(folder);
        mineFirst.push_back(mine.firstScreen);
        mineEnd.push_back(mine.end);
        rawFirst.push_back(raw.firstScreen);
        rawEnd.push_back(raw.end);
        // Memory growth keeps the largest figure of the rounds, not the median.
        mineGrowth = std::max(mineGrowth, mine.peakGrowthKb);
        rawGrowth = std::max(rawGrowth, raw.peakGrowthKb);
    }
    printRatio("open and first screen (20 rows)", median(mineFirst), median(rawFirst));
    printRatio("Ctrl+End (last 20 rows)", median(mineEnd), median(rawEnd));
    std::printf("  peak memory growth: data layer %.1f MB, raw %.1f MB\n", mineGrowth / 1024.0,
                rawGrowth / 1024.0);
    return 0;
}
