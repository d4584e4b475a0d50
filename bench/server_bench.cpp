// The engine on a PostgreSQL server beside SQLite and beside a plain libpq program, in one run:
// the same rows in a SQLite folder and in a database on a throwaway cluster
// (scripts/test-server.sh, started and stopped here), reached over its Unix socket, over TCP on
// 127.0.0.1, and through two delay lines of our own (tools/net_line) in front of that TCP port:
// 0.5 ms and 20 ms round trip. Each round opens each storage anew and times, through the engine
// interface as the screens use it: opening a table, First, Last, Prior and Next one row at a
// time, re-reading a row, an edit posted under its record lock, a committed insert, the add-item
// INSERT, the product list's first screen and its Ctrl+End, and the report query of an invoice
// of 10,000 items; through each line, also the same actions by the plain program
// (plain_server_actions.h), which sends the fewest statements for each. Last, `nfadmin report 1
// --text` on each storage, each a new process and so a new server session. Rounds alternate the
// order of what they time; each figure is the median time per action, with ratios and the round
// trips each action took (counted at the line, or as the commands handed to libpq).
// Run: build/bench/server_bench [PRODUCTS [ROUNDS]]   (default 100000 and 5; TMPDIR for the
// folders; the cluster's data goes beside its socket there).
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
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
#include "net_line.h"
#include "plain_server_actions.h"
#include "report_query.h"
#include "throwaway_cluster.h"
#include "timing.h"

namespace {

// Each round trip to a server is one PQexecParams or PQexec, or one pipelined batch, which ends
// with its PQpipelineSync; a connection is one PQconnectdbParams (or PQconnectdb), the
// handshake, start-up and authentication exchange (a few round trips). The definitions below
// count them on the way to libpq's own.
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

extern "C" PGresult* PQexec(PGconn* connection, const char* command) {
    static const auto own = libpqOwn<decltype(&PQexec)>("PQexec");
    ++serverCommands;
    return own(connection, command);
}

extern "C" int PQpipelineSync(PGconn* connection) {
    static const auto own = libpqOwn<decltype(&PQpipelineSync)>("PQpipelineSync");
    ++serverCommands;
    return own(connection);
}

extern "C" PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                                     int expandDbname) {
    static const auto own = libpqOwn<decltype(&PQconnectdbParams)>("PQconnectdbParams");
    ++serverConnections;
    return own(keywords, values, expandDbname);
}

extern "C" PGconn* PQconnectdb(const char* conninfo) {
    static const auto own = libpqOwn<decltype(&PQconnectdb)>("PQconnectdb");
    ++serverConnections;
    return own(conninfo);
}

namespace {

using bench::Cluster;
using bench::median;
using bench::millisecondsOf;
using bench::PlainServer;

constexpr int kReportItems = 10000;  // the items of invoice 1, the report's
constexpr const char* kBenchDatabase = "nf_bench";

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
void fillServer(const bench::Cluster& cluster, long products) {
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

// How many one-row moves and writes a step times in a round.
struct Repeats {
    int moves = 100;
    int writes = 10;
};

// One storage in one round through the engine: what the steps open and leave for the next.
struct EngineSession {
    long products = 0;
    Repeats repeats;
    std::function<std::unique_ptr<engine::Storage>()> open;
    std::unique_ptr<engine::Storage> storage;
    std::unique_ptr<engine::TableCursor> produto;
    std::optional<engine::Row> row;
    std::unique_ptr<engine::RowCursor> list;
};

// The plain program in one round.
struct PlainSession {
    long products = 0;
    Repeats repeats;
    std::function<std::unique_ptr<PlainServer>()> open;
    std::unique_ptr<PlainServer> server;
    long long row = 0;
};

enum class Count { One, Moves, Writes };

int actionsOf(Count count, const Repeats& repeats) {
    return count == Count::Moves ? repeats.moves : count == Count::Writes ? repeats.writes : 1;
}

struct Step {
    std::string name;
    Count count;
    std::function<void(EngineSession&)> engine;
    std::function<void(PlainSession&)> plain;  // none: the plain program has nothing to do
};

void expect(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error("unexpected result: " + what);
}

std::vector<Step> steps() {
    static const std::string productList = engineText(itemstatement::productListLines());
    static const std::string addItem = engineText(itemstatement::insertLines("2", "1", "3"));
    static const std::string reportQuery = engineText(report::requestStatement("1"));
    return {
        {"open the database (connect)", Count::One,
         [](EngineSession& s) { s.storage = s.open(); },
         [](PlainSession& s) { s.server = s.open(); }},
        {"open produto.db", Count::One,
         [](EngineSession& s) { s.produto = s.storage->openTable("produto.db"); }, {}},
        {"First", Count::One, [](EngineSession& s) { s.row = s.produto->first(); },
         [](PlainSession& s) { expect((s.row = s.server->first()) != 0, "first"); }},
        {"Last", Count::One, [](EngineSession& s) { s.row = s.produto->last(); },
         [](PlainSession& s) { expect((s.row = s.server->last()) != 0, "last"); }},
        {"Prior, one row", Count::Moves,
         [](EngineSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i) s.row = s.produto->prior(*s.row, 1).at(0);
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i)
                 expect((s.row = s.server->prior(s.row)) != 0, "prior");
         }},
        {"Next, one row", Count::Moves,
         [](EngineSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i) s.row = s.produto->next(*s.row, 1).at(0);
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i)
                 expect((s.row = s.server->next(s.row)) != 0, "next");
         }},
        {"re-read a row by its id", Count::Moves,
         [](EngineSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i)
                 expect(s.produto->fetch(1 + (i * 997L) % s.products).has_value(), "fetch");
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.moves; ++i)
                 expect(s.server->fetch(1 + (i * 997L) % s.products) != 0, "fetch");
         }},
        {"open produto.db on its name index", Count::One,
         [](EngineSession& s) { s.storage->openTable("produto.db", "produto_Produto"); }, {}},
        {"edit and post a product (lock and read, update and unlock)", Count::Writes,
         [](EngineSession& s) {
             for (int i = 0; i < s.repeats.writes; ++i) {
                 const auto locked = s.produto->lockAndFetch(s.row->rowid);
                 std::vector<engine::Value> values = s.row->values;
                 values[2] = "Descrição alterada " + std::to_string(i);
                 s.produto->update(s.row->rowid, values, {2}, locked.lock.get());
             }
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.writes; ++i)
                 s.server->edit(s.row, "Descrição alterada " + std::to_string(i));
         }},
        {"insert a product (committed)", Count::Writes,
         [](EngineSession& s) {
             std::vector<engine::Value> values(s.produto->columns().size());
             values[1] = std::string("Produto novo");
             values[3] = 12.5;
             for (int i = 0; i < s.repeats.writes; ++i) s.produto->insert(values);
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.writes; ++i) s.server->insertProduct();
         }},
        {"add-item INSERT (execute)", Count::Writes,
         [](EngineSession& s) {
             for (int i = 0; i < s.repeats.writes; ++i) s.storage->execute(addItem);
         },
         [](PlainSession& s) {
             for (int i = 0; i < s.repeats.writes; ++i) s.server->execute(addItem);
         }},
        {"product list: open, first screen (20 rows)", Count::One,
         [](EngineSession& s) {
             s.list = s.storage->openQuery(productList);
             const auto top = s.list->first();
             expect(top && s.list->next(*top, 19).size() == 19, "product list first screen");
         },
         [](PlainSession& s) {
             expect(s.server->listFirst(20) == 20, "product list first screen");
         }},
        {"product list: Ctrl+End (Last, 19 before it)", Count::One,
         [](EngineSession& s) {
             const auto end = s.list->last();
             expect(end && s.list->prior(*end, 19).size() == 19, "product list Ctrl+End");
         },
         [](PlainSession& s) { expect(s.server->listLast(20) == 20, "product list Ctrl+End"); }},
        {"report query, 10,000 items (select)", Count::One,
         [](EngineSession& s) {
             expect(s.storage->select(reportQuery)->size() == kReportItems, "report rows");
         },
         [](PlainSession& s) {
             expect(s.server->select(reportQuery) == kReportItems, "report rows");
         }},
    };
}

// ---- rounds and figures -----------------------------------------------------------------------

// One program on one route: its times per step (one per action a round) and the round trips
// each step's action took in the last round ("connect + N" when it connected).
struct Figures {
    std::vector<std::vector<double>> times;
    std::vector<std::string> trips;
};

// Times every step of one session whose work `workOf` picks, counting round trips by `trips`.
template <typename Session>
void runRound(Figures& figures, const std::vector<Step>& steps, Session& session,
              std::function<void(Session&)> Step::*workOf,
              const std::function<long long()>& trips) {
    figures.times.resize(steps.size());
    figures.trips.resize(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const auto& work = steps[k].*workOf;
        if (!work) continue;
        const int actions = actionsOf(steps[k].count, session.repeats);
        const long long before = trips(), connections = serverConnections;
        figures.times[k].push_back(millisecondsOf([&] { work(session); }) / actions);
        char perAction[32];
        std::snprintf(perAction, sizeof perAction, "%g", double(trips() - before) / actions);
        figures.trips[k] =
            (serverConnections > connections ? "connect + " : "") + std::string(perAction);
    }
}

// Where the engine and the plain program reach the server, and how round trips are counted there.
struct Route {
    std::string name;
    engine::ServerDatabase database;
    std::string plainUri;
    Repeats repeats;
    std::function<long long()> trips;
    Figures engine, plain;
    // Long enough for a closed connection's last bytes to pass the line, so that they do not
    // count in the next program's round trips.
    std::chrono::milliseconds quiet{0};
};

// A median, or "—" for a step a program does not do.
std::string timeText(const std::vector<double>& times) {
    if (times.empty()) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", median(times));
    return text;
}

std::string ratioText(const std::vector<double>& over, const std::vector<double>& under) {
    if (over.empty() || under.empty()) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", median(over) / median(under));
    return text;
}

void printStorages(const std::vector<Step>& steps, const Figures& sqlite, const Route& socket,
                   const Route& tcp) {
    std::printf("\nThe engine on each storage:\n\n"
                "| step (time per action) | SQLite | socket | TCP | socket / SQLite | "
                "TCP / SQLite | round trips |\n|---|---|---|---|---|---|---|\n");
    for (std::size_t k = 0; k < steps.size(); ++k)
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", steps[k].name.c_str(),
                    timeText(sqlite.times[k]).c_str(), timeText(socket.engine.times[k]).c_str(),
                    timeText(tcp.engine.times[k]).c_str(),
                    ratioText(socket.engine.times[k], sqlite.times[k]).c_str(),
                    ratioText(tcp.engine.times[k], sqlite.times[k]).c_str(),
                    socket.engine.trips[k].c_str());
}

void printAgainstPlain(const std::vector<Step>& steps, const std::vector<Route*>& routes) {
    std::printf("\nThe engine against plain libpq (the fewest statements):\n\n"
                "| step (time per action) | round trips: engine / plain |");
    for (const Route* route : routes)
        std::printf(" %s: engine | plain | engine / plain |", route->name.c_str());
    std::printf("\n|---|---|");
    for (std::size_t i = 0; i < routes.size(); ++i) std::printf("---|---|---|");
    std::printf("\n");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Route& first = *routes.front();
        std::printf("| %s | %s / %s |", steps[k].name.c_str(), first.engine.trips[k].c_str(),
                    first.plain.trips[k].empty() ? "0" : first.plain.trips[k].c_str());
        for (const Route* route : routes)
            std::printf(" %s | %s | %s |", timeText(route->engine.times[k]).c_str(),
                        timeText(route->plain.times[k]).c_str(),
                        ratioText(route->engine.times[k], route->plain.times[k]).c_str());
        std::printf("\n");
    }
}

// ---- the report in a new process ------------------------------------------------------------

// `nfadmin report 1 --text` on the database `alias` names in the configuration under
// `configHome`, as a process of its own (a new server session); its time from start to end.
double reportProcess(const std::string& alias, const std::string& configHome,
                     const std::string& output) {
    double milliseconds = 0;
    int status = -1;
    milliseconds = millisecondsOf([&] {
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execl(NFADMIN_PROGRAM, "nfadmin", "report", "1", "--text", output.c_str(),
                  alias.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0) waitpid(child, &status, 0);
    });
    expect(WIFEXITED(status) && WEXITSTATUS(status) == 0, "nfadmin report on " + alias);
    return milliseconds;
}

// A libpq URI naming the database itself.
std::string plainUri(const engine::ServerDatabase& at) {
    std::string uri = at.uri;
    const std::size_t query = uri.find('?');
    if (query == std::string::npos) return uri + "/" + at.database;
    return uri.substr(0, query) + (uri[query - 1] == '/' ? "" : "/") + at.database +
           uri.substr(query);
}

// The engine configuration nfadmin reads: an alias for each storage.
void writeAliases(const std::string& configHome, const std::string& sqliteFolder,
                  const engine::ServerDatabase& server) {
    QDir().mkpath(QString::fromStdString(configHome + "/notafiscal"));
    QFile config(QString::fromStdString(configHome + "/notafiscal/engine.ini"));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the engine configuration for nfadmin");
    config.write(("[Aliases]\nnf_sqlite = " + sqliteFolder + "\nnf_server = " + plainUri(server) +
                  "\n").c_str());
}

// ---- the run ----------------------------------------------------------------------------------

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
    engine::ServerConnection settings(cluster.overSocket("notafiscal"));
    const engine::ServerResult version = settings.exec("SHOW server_version");
    const engine::ServerResult hugePages = settings.exec("SHOW huge_pages");
    std::printf("server_bench: %ld products, %d rounds; PostgreSQL %s, fsync on, huge_pages %s\n",
                products, rounds, version.value(0, 0).value_or("?").c_str(),
                hugePages.value(0, 0).value_or("?").c_str());
    std::printf("fill SQLite (setup): %.0f ms\n",
                millisecondsOf([&] { fillSqlite(folder, products); }));
    std::printf("fill the server (setup): %.0f ms\n",
                millisecondsOf([&] { fillServer(cluster, products); }));

    const auto commands = [] { return serverCommands; };
    Route socket{"socket", cluster.overSocket(kBenchDatabase), "", {}, commands, {}, {}};
    Route tcp{"TCP", cluster.overTcp(kBenchDatabase), "", {}, commands, {}, {}};
    // Delay lines in front of the server's TCP port: a switched LAN and a VPN. Round trips are
    // counted at the line; fewer moves and writes over the slow one keep a round short.
    using std::chrono::microseconds, std::chrono::milliseconds;
    net_line::NetLine lan({"127.0.0.1", cluster.port()}), vpn({"127.0.0.1", cluster.port()});
    lan.setOneWayDelay(microseconds(250));
    vpn.setOneWayDelay(microseconds(10000));
    const auto lineUri = [](const net_line::NetLine& line) {
        return engine::ServerDatabase{"postgresql://notafiscal@127.0.0.1:" +
                                          std::to_string(line.port()),
                                      kBenchDatabase};
    };
    const auto turnsOf = [](const net_line::NetLine& line) {
        return [&line] { return static_cast<long long>(line.counters().roundTrips); };
    };
    Route overLan{"0.5 ms", lineUri(lan), "", {20, 5}, turnsOf(lan), {}, {}, milliseconds(5)};
    Route overVpn{"20 ms", lineUri(vpn), "", {5, 3}, turnsOf(vpn), {}, {}, milliseconds(60)};
    std::vector<Route*> routes{&socket, &tcp, &overLan, &overVpn};
    for (Route* route : routes) route->plainUri = plainUri(route->database);
    const std::vector<Route*> againstPlain{&overLan, &overVpn};

    const std::string configHome = dir.path().toStdString() + "/config";
    writeAliases(configHome, folder, cluster.overSocket(kBenchDatabase));
    const std::string reportFile = dir.path().toStdString() + "/report.txt";
    std::vector<double> sqliteReports, serverReports;

    const std::vector<Step> all = steps();
    Figures sqlite;
    for (int round = 0; round < rounds; ++round) {
        // The programs and routes of a round, in an order that turns round by round.
        std::vector<std::function<void()>> runs;
        runs.push_back([&] {
            EngineSession session{products, {},
                                  [&] { return std::make_unique<engine::SqliteStorage>(folder); },
                                  {}, {}, {}, {}};
            runRound(sqlite, all, session, &Step::engine, commands);
        });
        for (Route* route : routes) {
            runs.push_back([&all, route, products] {
                const auto open = [route]() -> std::unique_ptr<engine::Storage> {
                    return std::make_unique<engine::ServerStorage>(route->database);
                };
                EngineSession session{products, route->repeats, open, {}, {}, {}, {}};
                runRound(route->engine, all, session, &Step::engine, route->trips);
                session = {};
                std::this_thread::sleep_for(route->quiet);
            });
        }
        for (Route* route : againstPlain) {
            runs.push_back([&all, route, products] {
                const auto open = [route] {
                    return std::make_unique<PlainServer>(route->plainUri);
                };
                PlainSession session{products, route->repeats, open, {}, 0};
                runRound(route->plain, all, session, &Step::plain, route->trips);
                session = {};
                std::this_thread::sleep_for(route->quiet);
            });
        }
        // The report processes are short and vary most: three of each a round.
        for (int i = 0; i < 3; ++i) {
            runs.push_back([&] {
                sqliteReports.push_back(reportProcess("nf_sqlite", configHome, reportFile));
            });
            runs.push_back([&] {
                serverReports.push_back(reportProcess("nf_server", configHome, reportFile));
            });
        }
        for (std::size_t i = 0; i < runs.size(); ++i) runs[(i + round) % runs.size()]();
    }
    printStorages(all, sqlite, socket, tcp);
    printAgainstPlain(all, againstPlain);
    std::printf("\nThe report in a new process (nfadmin report 1 --text, the server over its "
                "socket):\n\n| SQLite | server | server / SQLite |\n|---|---|---|\n"
                "| %.1f ms | %.1f ms | %.2f |\n",
                median(sqliteReports), median(serverReports),
                median(serverReports) / median(sqliteReports));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::CommandLine words(
        "server_bench",
        "Usage: server_bench [PRODUCTS [ROUNDS]]\n"
        "PRODUCTS: at least 1000, default 100000; ROUNDS: at least 1, default 5.\n"
        "The folders and the throwaway cluster's data go under TMPDIR; exit status 3 when the\n"
        "server binaries are missing. TEST_SERVER_HUGE_PAGES=on starts the cluster on huge pages\n"
        "(reserved beforehand: sysctl vm.nr_hugepages=100).\n",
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
