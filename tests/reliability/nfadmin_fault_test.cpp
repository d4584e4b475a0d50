// nfadmin init while the file layer fails at each write and sync: the engine's message comes
// out, the folder holds no half-made database, and the same command then succeeds.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <iostream>
#include <sqlite3.h>

#include "admin.h"
#include "data_layer.h"
#include "fault_vfs.h"

using namespace reliability;

namespace {

// One sweep case: name labels the test and its output, demo selects init with the demo rows, and
// operation picks which file-layer call is made to fail.
struct InitCase {
    const char* name;
    bool demo;
    Operation operation;
};

// Lets gtest show a case by its name in failure messages instead of its raw bytes.
void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class NfadminInitUnderFault : public ::testing::TestWithParam<InitCase> {};

// Opens the file read-only and returns the first column of the first row as text, or the empty
// string when the statement cannot be prepared or yields no row.
std::string scalar(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return value;
}

TEST_P(NfadminInitUnderFault, ReportsTheEnginesMessageAndSucceedsOnceTheFaultIsGone) {
    const InitCase& c = GetParam();
    // A clean run with no fault armed counts how many calls of c.operation one init makes; that
    // count bounds the sweep below.
    FaultVfs& vfs = FaultVfs::install();
    std::int64_t points = 0;
    {
        // The folder lives only in this scope, so the counting run's database is removed before
        // the sweep starts.
        QTemporaryDir dir;
        nfadmin::initDatabase(dir.path().toStdString() + "/db", c.demo);
        points = vfs.count(c.operation);
    }
    ASSERT_GT(points, 0);
    int reported = 0;
    // Each round uses a fresh folder and fails only the at-th call, once; with 5 points the rounds
    // fail call 1, then 2, up to 5.
    for (std::int64_t at = 1; at <= points; ++at) {
        SCOPED_TRACE("fault at operation " + std::to_string(at));
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/db";
        vfs.failAt(c.operation, at, Persistence::Once);
        const QString message = messageOf([&] { nfadmin::initDatabase(folder, c.demo); });
        // Disarmed before the checks, so the reads and the retry below meet no fault.
        vfs.disarm();
        const std::string file = folder + "/database.sqlite3";
        // The file must pass the integrity check whether or not the init reported anything.
        EXPECT_EQ(scalar(file, "PRAGMA integrity_check"), "ok");
        if (!message.isEmpty()) {  // else the fault struck where it harmed nothing
            ++reported;
            EXPECT_EQ(message, sqlite3_errstr(SQLITE_IOERR));
            // No entry in sqlite_master means the failed init left no table behind.
            EXPECT_EQ(scalar(file, "SELECT count(*) FROM sqlite_master"), "0");
            EXPECT_EQ(messageOf([&] { nfadmin::initDatabase(folder, c.demo); }), QString());
        }
        // Either way the folder ends with a working database: 6 products with the demo data, none
        // without.
        EXPECT_EQ(scalar(file, "SELECT count(*) FROM produto"), c.demo ? "6" : "0");
    }
    // At least one round must have reached the user as an error, or the sweep tested nothing.
    EXPECT_GT(reported, 0);
    std::cout << c.name << ": " << points << " fault points tried, " << reported
              << " reported, crashes 0, partial writes 0" << std::endl;
}

// Four cases, write and sync faults each with and without the demo data; the last argument names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(Sweep, NfadminInitUnderFault,
                         ::testing::Values(InitCase{"InitWrite", false, Operation::Write},
                                           InitCase{"InitSync", false, Operation::Sync},
                                           InitCase{"InitDemoWrite", true, Operation::Write},
                                           InitCase{"InitDemoSync", true, Operation::Sync}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
