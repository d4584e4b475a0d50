// The engine on a PostgreSQL server beside SQLite, in one run: the same rows in a SQLite folder
// and in a database on a throwaway cluster (scripts/test-server.sh, started and stopped here),
// reached over its Unix socket and over TCP on 127.0.0.1. Each round opens each storage anew
// and times, through the engine interface as the screens use it: opening a table, First, Last,
// Prior and Next one row at a time, re-reading a row, an edit posted under its record lock, a
// committed insert, the add-item INSERT, the product list's first screen and its Ctrl+End, and
// the report query of an invoice of 10,000 items. Rounds alternate the order of the storages;
// each figure is the median time per action, with the ratios server / SQLite and the round
// trips to the server each action took.
// Run: build/bench/server_bench [PRODUCTS [ROUNDS]]   (default 100000 and 5; TMPDIR for the
// folders; the cluster's data goes beside its socket there).
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "admin.h"
#include "command_line.h"
#include "engine/result_set.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/write_transaction.h"
#include "engine/table_cursor.h"
#include "item_statement.h"
#include "report_query.h"
#include "timing.h"

namespace {

// Every command the engine sends a server is one PQexecParams, one round trip; a connection is
// one PQconnectdbParams, the handshake, start-up and authentication exchange (a few round
// trips). The definitions below count them on the way to libpq's own.
long long serverCommands = 0;
long long serverConnections = 0;

template <typename Function>
Function libpqOwn(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" PGresult* PQexecParams(PGconn* connection, const char* command, int count,
                                  const Oid* types, const char* const* values, const int* lengths,
                                  const int* formats, int resultFormat) {
    static const auto own = libpqOwn<decltype(&PQexecParams)>("PQexecParams");
    ++serverCommands;
    return own(connection, command, count, types, values, lengths, formats, resultFormat);
}

extern "C" PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                                     int expandDbname) {
    static const auto own = libpqOwn<decltype(&PQconnectdbParams)>("PQconnectdbParams");
    ++serverConnections;
    return own(keywords, values, expandDbname);
}

namespace {

using bench::median;
using bench::millisecondsOf;

constexpr int kReportItems = 10000;  // the items of invoice 1, the report's
constexpr int kMoves = 100;          // moves of one row timed a round
constexpr int kWrites = 10;          // writes of each kind timed a round
constexpr const char* kBenchDatabase = "nf_bench";

// ---- the throwaway cluster ------------------------------------------------------------------

// Runs the cluster script with its arguments and waits for it; its exit status. Only fork,
// execv and waitpid, so that it may run from a signal handler.
int runScript(char* const argv[]) {
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A free TCP port on 127.0.0.1, as the kernel hands one out.
int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* bound = reinterpret_cast<sockaddr*>(&address);
    const bool found = probe >= 0 && bind(probe, bound, size) == 0 &&
                       getsockname(probe, bound, &size) == 0;
    if (probe >= 0) close(probe);
    if (!found) throw std::runtime_error("no free TCP port on 127.0.0.1");
    return ntohs(address.sin_port);
}

// The cluster of scripts/test-server.sh with commits flushed to disk, on a Unix socket in
// `socketFolder` and on 127.0.0.1; stopped and removed when this object goes, and when the
// program is interrupted.
class Cluster {
public:
    static constexpr int kNoServer = 3;  // the script's exit status without the server binaries

    explicit Cluster(const std::string& socketFolder)
        : socketFolder_(socketFolder), port_(std::to_string(freeLoopbackPort())) {
        stopArgs_ = {kScript, "stop", socketFolder_};
        stopArgv_ = {stopArgs_[0].data(), stopArgs_[1].data(), stopArgs_[2].data(), nullptr};
        stopping = stopArgv_.data();
        std::signal(SIGINT, stopAndExit);
        std::signal(SIGTERM, stopAndExit);
        std::vector<std::string> start{kScript, "start", socketFolder_, port_};
        char* const startArgv[] = {start[0].data(), start[1].data(), start[2].data(),
                                   start[3].data(), nullptr};
        setenv("TEST_SERVER_FSYNC", "on", 1);
        startStatus_ = runScript(startArgv);
        if (startStatus_ != 0 && startStatus_ != kNoServer) {
            stop();
            throw std::runtime_error("the cluster did not start (scripts/test-server.sh start)");
        }
    }
    ~Cluster() { stop(); }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    bool missing() const { return startStatus_ == kNoServer; }
    engine::ServerDatabase overSocket(const std::string& database) const {
        return {"postgresql://notafiscal@/?host=" + socketFolder_ + "&port=" + port_, database};
    }
    engine::ServerDatabase overTcp(const std::string& database) const {
        return {"postgresql://notafiscal@127.0.0.1:" + port_, database};
    }

private:
    static constexpr const char* kScript = NF_TEST_SERVER_SCRIPT;
    static inline char* const* stopping = nullptr;
    static void stopAndExit(int signal) {
        if (stopping) runScript(stopping);
        _exit(128 + signal);
    }
    void stop() {
        runScript(stopArgv_.data());
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        stopping = nullptr;
    }

    std::string socketFolder_;
    std::string port_;
    std::vector<std::string> stopArgs_;
    std::vector<char*> stopArgv_;
    int startStatus_ = 0;
};

// ---- the same tables and rows on both storages --------------------------------------------

// How a storage makes the numbers 0 .. count - 1 the rows s(i) of an INSERT ... SELECT: text
// before the INSERT, and what it selects from.
struct Numbers {
    std::string before, from;
};
Numbers serverNumbers(long count) {
    return {"", "generate_series(0::bigint, " + std::to_string(count - 1) + ") AS s(i)"};
}
Numbers sqliteNumbers(long count) {
    return {"WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                std::to_string(count - 1) + ") ",
            "s"};
}

// The same rows on either storage: one customer, one address and invoice 1; `products`
// products named in scrambled order, so the name index differs from row order; as many items,
// and at least the report's, the first kReportItems on invoice 1 and ten to each other invoice.
std::vector<std::string> fillSql(long products, Numbers (*numbers)(long)) {
    const std::string n = std::to_string(products);
    const Numbers product = numbers(products);
    const Numbers item = numbers(std::max<long>(products, kReportItems));
    return {
        "INSERT INTO pessoa (id_cliente, nome, status) VALUES (1, 'Maria da Silva', 1)",
        "INSERT INTO endereco (id_cliente, tipo_logradouro, logradouro, bairro, cidade, uf) "
        "VALUES (1, 'Rua', 'das Flores, 100', 'Centro', 'Campinas', 'SP')",
        "INSERT INTO nota_fiscal (numero_nf, id_cliente, id_endereco, data, status) "
        "VALUES (1, 1, 1, '01022024', 1)",
        product.before +
            "INSERT INTO produto (produto, descricao, valor, status) "
            "SELECT 'Produto ' || (i * 7919 % " + n + "), 'Descrição do produto número ' || i, "
            "(i % 10000) / 100.0, 1 FROM " + product.from,
        item.before +
            "INSERT INTO item (id_nota_fiscal, id_produto, quantidade, status) "
            "SELECT CASE WHEN i < " +
            std::to_string(kReportItems) + " THEN 1 ELSE 2 + i / 10 END, i * 7919 % " + n +
            " + 1, i % 7 + 1, 1 FROM " + item.from,
    };
}

void fillSqlite(const std::string& folder, long products) {
    nfadmin::initDatabase(folder, false);
    engine::SqliteConnection connection(folder + "/" + engine::SqliteStorage::kFileName,
                                        engine::SqliteConnection::Mode::ReadWrite);
    engine::WriteTransaction transaction(connection.handle());
    for (const std::string& statement : fillSql(products, sqliteNumbers))
        connection.exec(statement.c_str());
    transaction.commit();
}

// A fresh database on the cluster with the tables and rows; its statistics gathered, as the
// server's autovacuum would soon after.
void fillServer(const Cluster& cluster, long products) {
    engine::ServerConnection(cluster.overSocket("notafiscal"))
        .exec(std::string("CREATE DATABASE ") + kBenchDatabase);
    nfadmin::initServerDatabase(cluster.overSocket(kBenchDatabase), false);
    engine::ServerConnection database(cluster.overSocket(kBenchDatabase));
    for (const std::string& statement : fillSql(products, serverNumbers)) database.exec(statement);
    database.exec("ANALYZE");
}

// ---- the timed steps ------------------------------------------------------------------------

// Statement lines as the engine receives them from a query: every line ended by "\r\n".
std::string engineText(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString();
}

// One storage in one round: what the steps open and leave for the next.
struct Session {
    long products = 0;
    std::function<std::unique_ptr<engine::Storage>()> open;
    std::unique_ptr<engine::Storage> storage;
    std::unique_ptr<engine::TableCursor> produto;
    std::optional<engine::Row> row;
    std::unique_ptr<engine::RowCursor> list;
};

struct Step {
    std::string name;
    int actions;  // the figure is per action
    std::function<void(Session&)> work;
};

void expect(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error("unexpected result: " + what);
}

std::vector<Step> steps() {
    static const std::string productList = engineText(itemstatement::productListLines());
    static const std::string addItem = engineText(itemstatement::insertLines("2", "1", "3"));
    static const std::string reportQuery = engineText(report::requestStatement("1"));
    return {
        {"open the database (connect)", 1, [](Session& s) { s.storage = s.open(); }},
        {"open produto.db", 1, [](Session& s) { s.produto = s.storage->openTable("produto.db"); }},
        {"First", 1, [](Session& s) { s.row = s.produto->first(); }},
        {"Last", 1, [](Session& s) { s.row = s.produto->last(); }},
        {"Prior, one row", kMoves,
         [](Session& s) {
             for (int i = 0; i < kMoves; ++i) s.row = s.produto->prior(*s.row, 1).at(0);
         }},
        {"Next, one row", kMoves,
         [](Session& s) {
             for (int i = 0; i < kMoves; ++i) s.row = s.produto->next(*s.row, 1).at(0);
         }},
        {"re-read a row by its id", kMoves,
         [](Session& s) {
             for (int i = 0; i < kMoves; ++i)
                 expect(s.produto->fetch(1 + (i * 997L) % s.products).has_value(), "fetch");
         }},
        {"open produto.db on its name index", 1,
         [](Session& s) { s.storage->openTable("produto.db", "produto_Produto"); }},
        {"edit and post a product (lock, update, unlock)", kWrites,
         [](Session& s) {
             for (int i = 0; i < kWrites; ++i) {
                 const auto lock = s.produto->lock(s.row->rowid);
                 std::vector<engine::Value> values = s.row->values;
                 values[2] = "Descrição alterada " + std::to_string(i);
                 s.produto->update(s.row->rowid, values, {2});
             }
         }},
        {"insert a product (committed)", kWrites,
         [](Session& s) {
             std::vector<engine::Value> values(s.produto->columns().size());
             values[1] = std::string("Produto novo");
             values[3] = 12.5;
             for (int i = 0; i < kWrites; ++i) s.produto->insert(values);
         }},
        {"add-item INSERT (execute)", kWrites,
         [](Session& s) {
             for (int i = 0; i < kWrites; ++i) s.storage->execute(addItem);
         }},
        {"product list: open, first screen (20 rows)", 1,
         [](Session& s) {
             s.list = s.storage->openQuery(productList);
             const auto top = s.list->first();
             expect(top && s.list->next(*top, 19).size() == 19, "product list first screen");
         }},
        {"product list: Ctrl+End (Last, 19 before it)", 1,
         [](Session& s) {
             const auto end = s.list->last();
             expect(end && s.list->prior(*end, 19).size() == 19, "product list Ctrl+End");
         }},
        {"report query, 10,000 items (select)", 1,
         [](Session& s) {
             expect(s.storage->select(reportQuery)->size() == kReportItems, "report rows");
         }},
    };
}

struct StorageFigures {
    std::string name;
    std::function<std::unique_ptr<engine::Storage>()> open;
    std::vector<std::vector<double>> times;  // per step, one time per action a round
    std::vector<std::string> roundTrips;     // per step, per action, in the last round
};

void runRound(StorageFigures& storage, const std::vector<Step>& steps, long products) {
    Session session{products, storage.open, {}, {}, {}, {}};
    storage.times.resize(steps.size());
    storage.roundTrips.resize(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const long long commands = serverCommands, connections = serverConnections;
        storage.times[k].push_back(millisecondsOf([&] { steps[k].work(session); }) /
                                   steps[k].actions);
        const long long connected = serverConnections - connections;
        char perAction[32];
        std::snprintf(perAction, sizeof perAction, "%g",
                      double(serverCommands - commands) / steps[k].actions);
        storage.roundTrips[k] = (connected ? "connect + " : "") + std::string(perAction);
    }
}

void printFigures(const std::vector<Step>& steps, const std::vector<StorageFigures>& storages) {
    std::printf("\n| step (time per action) | %s | %s | %s | %s / %s | %s / %s | round trips |\n",
                storages[0].name.c_str(), storages[1].name.c_str(), storages[2].name.c_str(),
                storages[1].name.c_str(), storages[0].name.c_str(), storages[2].name.c_str(),
                storages[0].name.c_str());
    std::printf("|---|---|---|---|---|---|---|\n");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double sqlite = median(storages[0].times[k]);
        const double socket = median(storages[1].times[k]);
        const double tcp = median(storages[2].times[k]);
        std::printf("| %s | %.3f ms | %.3f ms | %.3f ms | %.1f | %.1f | %s |\n",
                    steps[k].name.c_str(), sqlite, socket, tcp, socket / sqlite, tcp / sqlite,
                    storages[1].roundTrips[k].c_str());
    }
}

std::unique_ptr<engine::Storage> onServer(const engine::ServerDatabase& location) {
    return std::make_unique<engine::ServerStorage>(location);
}

int run(long products, int rounds) {
    QTemporaryDir dir;
    if (!dir.isValid()) throw std::runtime_error("cannot make a temporary folder");
    const std::string folder = dir.path().toStdString() + "/nota_fiscal";
    // Beside the temporary folder, not in it: the cluster's owner must reach its data folder.
    Cluster cluster(QDir::tempPath().toStdString() + "/notafiscal-bench-" +
                    std::to_string(getpid()));
    if (cluster.missing()) {
        std::fprintf(stderr, "server_bench: no PostgreSQL server here (install postgresql)\n");
        return Cluster::kNoServer;
    }
    const engine::ServerResult version =
        engine::ServerConnection(cluster.overSocket("notafiscal")).exec("SHOW server_version");
    std::printf("server_bench: %ld products, %d rounds; PostgreSQL %s, fsync on\n", products,
                rounds, version.value(0, 0).value_or("?").c_str());
    std::printf("fill SQLite (setup): %.0f ms\n",
                millisecondsOf([&] { fillSqlite(folder, products); }));
    std::printf("fill the server (setup): %.0f ms\n",
                millisecondsOf([&] { fillServer(cluster, products); }));

    std::vector<StorageFigures> storages{
        {"SQLite", [&] { return std::make_unique<engine::SqliteStorage>(folder); }, {}, {}},
        {"socket", [&] { return onServer(cluster.overSocket(kBenchDatabase)); }, {}, {}},
        {"TCP", [&] { return onServer(cluster.overTcp(kBenchDatabase)); }, {}, {}},
    };
    const std::vector<Step> all = steps();
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < storages.size(); ++i)
            runRound(storages[(i + round) % storages.size()], all, products);
    printFigures(all, storages);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CommandLine words(
        "server_bench",
        "Usage: server_bench [PRODUCTS [ROUNDS]]\n"
        "PRODUCTS: at least 1000, default 100000; ROUNDS: at least 1, default 5.\n"
        "The folders and the throwaway cluster's data go under TMPDIR; exit status 3 when the\n"
        "server binaries are missing.\n",
        argc, argv);
    words.takesAtMost(2);
    const long products = argc > 1 ? words.number(argv[1], "PRODUCTS", 1000) : 100000;
    const int rounds = argc > 2 ? words.number(argv[2], "ROUNDS", 1) : 5;
    try {
        return run(products, rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "server_bench: %s\n", error.what());
        return 1;
    }
}
