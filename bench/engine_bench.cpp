// Engine timings on a million rows: opening, the navigator's moves over a keyset cursor, a
// re-read, a detail range, the ordered product list, saves with and without another program
// keeping a read transaction open, and the peak memory of the process.
// Run: build/bench/engine_bench [ROWS]  (default 1000000; the data goes to a temporary folder).
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

#include "admin.h"
#include "command_line.h"
#include "engine/row_cursor.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/statement.h"
#include "engine/sqlite/write_transaction.h"
#include "engine/table_cursor.h"
#include "timing.h"

namespace {

constexpr int kItemsPerInvoice = 10;
constexpr int kMoves = 1000;

using bench::median;
using bench::millisecondsOf;

void report(const std::string& what, double milliseconds) {
    std::printf("%-44s %10.3f ms\n", what.c_str(), milliseconds);
}

// Fills produto and item with `rows` rows each in one transaction each.
void fill(const std::string& folder, long rows) {
    engine::SqliteConnection connection(folder + "/" + engine::SqliteStorage::kFileName,
                                        engine::SqliteConnection::Mode::ReadWrite);
    connection.exec("PRAGMA synchronous=OFF");
    engine::WriteTransaction transaction(connection.handle());
    engine::Statement product(connection.handle(),
                              "INSERT INTO produto (Produto, Descricao, Valor, Status) "
                              "VALUES (?, ?, ?, 1)");
    engine::Statement item(connection.handle(),
                           "INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) "
                           "VALUES (?, ?, ?)");
    for (long i = 0; i < rows; ++i) {
        // Names in scrambled order, so the name index differs from row order.
        const long scrambled = (i * 7919) % rows;
        product.bind(1, engine::Value{"Produto " + std::to_string(scrambled)});
        product.bind(2, engine::Value{"Descrição do produto número " + std::to_string(i)});
        product.bind(3, engine::Value{static_cast<double>(i % 10000) / 100.0});
        product.step();
        product.reset();
        item.bind(1, engine::Value{static_cast<double>(scrambled / kItemsPerInvoice)});
        item.bind(2, engine::Value{static_cast<double>(i + 1)});
        item.bind(3, engine::Value{static_cast<double>(i % 7 + 1)});
        item.step();
        item.reset();
    }
    transaction.commit();
}

// Saves while another program keeps its snapshot (the sqlite3 shell inside BEGIN, a backup) and
// without it: first kLoadCommits small commits of another connection (about three log pages
// each), which the reader holds back in the log, past 2000 pages; then kSaves committed
// inserts through the engine, each timed. Returns the times and the pages in the log.
constexpr int kLoadCommits = 800;
constexpr int kSaves = 10;

std::vector<double> savesTimed(const std::string& folder, engine::TableCursor& produto,
                               bool readerHoldsSnapshot, int* logPages) {
    const std::string file = folder + "/" + engine::SqliteStorage::kFileName;
    sqlite3* reader = nullptr;
    if (readerHoldsSnapshot) {
        sqlite3_open(file.c_str(), &reader);
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM produto", nullptr, nullptr, nullptr);
    }
    {
        engine::SqliteConnection load(file, engine::SqliteConnection::Mode::ReadWrite);
        load.exec("PRAGMA synchronous=OFF");
        for (int i = 0; i < kLoadCommits; ++i)
            load.exec("INSERT INTO produto (Produto, Status) VALUES ('Produto de carga', 1)");
        // What the load's own checkpoints left in the log (a passive one copies nothing more
        // than the next commit's would).
        sqlite3_wal_checkpoint_v2(load.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, logPages,
                                  nullptr);
    }

    std::vector<double> times;
    std::vector<engine::Value> values(produto.columns().size());
    values[1] = std::string("Produto novo");
    for (int i = 0; i < kSaves; ++i)
        times.push_back(millisecondsOf([&] { produto.insert(values); }));
    if (reader) {
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CommandLine words("engine_bench",
                                   "Usage: engine_bench [ROWS]\n"
                                   "ROWS in produto and in item: at least 1000, default 1000000.\n"
                                   "The data goes to a temporary folder under TMPDIR.\n",
                                   argc, argv);
    words.takesAtMost(1);
    const long rows = argc > 1 ? words.number(argv[1], "ROWS", 1000) : 1000000;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/nota_fiscal";
    std::printf("engine bench: %ld rows in produto and in item\n", rows);
    // The walks step one row at a time from one end, so ROWS rows allow ROWS - 1 steps.
    const int moves = static_cast<int>(std::min<long>(kMoves, rows - 1));
    const std::string times = std::to_string(moves) + " x ";

    try {
        report("create tables and fill (setup)", millisecondsOf([&] {
                   nfadmin::initDatabase(folder, false);
                   fill(folder, rows);
               }));

        std::unique_ptr<engine::SqliteStorage> database;
        std::unique_ptr<engine::TableCursor> produto;
        report("open database and produto.db", millisecondsOf([&] {
                   database = std::make_unique<engine::SqliteStorage>(folder);
                   produto = database->openTable("produto.db");
               }));

        std::optional<engine::Row> row;
        report("first", millisecondsOf([&] { row = produto->first(); }));
        report("last", millisecondsOf([&] { row = produto->last(); }));

        row = produto->first();
        report(times + "next (one row each)", millisecondsOf([&] {
                   for (int i = 0; i < moves; ++i) row = produto->next(*row, 1).front();
               }));
        report(times + "prior (one row each)", millisecondsOf([&] {
                   for (int i = 0; i < moves; ++i) row = produto->prior(*row, 1).front();
               }));
        report("1000 x fetch (re-read by rowid)", millisecondsOf([&] {
                   for (int i = 0; i < kMoves; ++i) produto->fetch(1 + (i * 997L) % rows);
               }));

        std::unique_ptr<engine::TableCursor> byName;
        report("open produto.db on the name index", millisecondsOf([&] {
                   byName = database->openTable("produto.db", "produto_Produto");
               }));
        report("name index: last, then " + times + "prior", millisecondsOf([&] {
                   row = byName->last();
                   for (int i = 0; i < moves; ++i) row = byName->prior(*row, 1).front();
               }));

        std::unique_ptr<engine::TableCursor> item;
        report("open item.DB on Id_Nota_Fiscal", millisecondsOf([&] {
                   item = database->openTable("item.DB", "Id_Nota_Fiscal");
               }));
        std::size_t detailRows = 0;
        report("detail range: set, first and its rows", millisecondsOf([&] {
                   item->setRange(engine::Value{static_cast<double>(rows / kItemsPerInvoice / 2)});
                   row = item->first();
                   detailRows = row ? 1 + item->next(*row, 100).size() : 0;
               }));
        std::printf("  (%zu rows in the range)\n", detailRows);
        report("1000 detail ranges, first row of each", millisecondsOf([&] {
                   for (int i = 0; i < kMoves; ++i) {
                       const long invoice = (i * 37L) % (rows / kItemsPerInvoice);
                       item->setRange(engine::Value{static_cast<double>(invoice)});
                       row = item->first();
                   }
               }));

        std::unique_ptr<engine::RowCursor> list;
        report("select * from produto order by produto: 20 rows", millisecondsOf([&] {
                   list = database->openQuery("select * from produto\r\norder by produto\r\n");
                   if (const auto top = list->first()) list->next(*top, 19);
               }));
        report("insert one product (committed, synchronous)", millisecondsOf([&] {
                   std::vector<engine::Value> values(produto->columns().size());
                   values[1] = std::string("Produto novo");
                   produto->insert(values);
               }));

        // Three rounds of each, interleaved.
        std::vector<double> alone, held;
        int aloneLog = 0, heldLog = 0;
        for (int round = 0; round < 3; ++round) {
            for (const double t : savesTimed(folder, *produto, false, &aloneLog)) alone.push_back(t);
            for (const double t : savesTimed(folder, *produto, true, &heldLog)) held.push_back(t);
        }
        report("insert, no other reader (median of " + std::to_string(alone.size()) + ")",
               median(alone));
        report("insert, another program holds a snapshot", median(held));
        std::printf("  (slowest %.3f ms against %.3f ms; log %d pages against %d)\n",
                    *std::max_element(held.begin(), held.end()),
                    *std::max_element(alone.begin(), alone.end()), heldLog, aloneLog);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "engine bench: %s\n", error.what());
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-44s %10.1f MB\n", "peak resident memory", usage.ru_maxrss / 1024.0);
    return 0;
}
