/*
 * Runs the cut soak: runCutSoak splits the wanted cuts among Workers, runs each on its own thread,
 * then sums their figures and problems. Each Worker creates its own database and reaches it
 * through the engine over a net_line that forwards to the server's socket. It also keeps a judge
 * connection that goes straight to the socket. Every write goes through post, which arms a cut at
 * a random byte offset, runs the engine action and waits until the broken server session has
 * ended. The judge's counts then decide whether the write was lost, doubled or wrongly reported
 * failed. An unacknowledged write is posted again, up to kMostAttempts times.
 */
#include "cut_soak.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "admin.h"
#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/table_cursor.h"
#include "net_line.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
using engine::ServerConnection;
using engine::ServerDatabase;
using engine::Value;

constexpr int kMostAttempts = 50;  // posts of one pending record before the soak gives up on it

std::string socketUri(const std::string& folder) { return "postgresql://notafiscal@/?host=" + folder; }

enum class Write { NewProduct, Edit, Delete, AddItem };
constexpr int kWrites = 4;
const char* nameOf(Write write) {
    switch (write) {
    case Write::NewProduct: return "new product";
    case Write::Edit: return "edit";
    case Write::Delete: return "delete";
    case Write::AddItem: return "add item";
    }
    return "?";
}

// One worker: its database, its line, its engine session over the line, and a judge that asks
// the server straight through its socket.
class Worker {
public:
    Worker(int number, const CutSoakOptions& options, int cuts)
        : number_(number),
          cutsWanted_(cuts),
          random_(options.seed * 1000003 + static_cast<std::uint64_t>(number)),
          location_{socketUri(options.socketFolder),
                    "nf_cut_soak_" + std::to_string(::getpid()) + "_" + std::to_string(number)},
          line_({options.socketFolder + "/.s.PGSQL.5432", 0}) {
        // WITH (FORCE) ends any sessions still on a leftover database of the same name, so the
        // drop does not wait on them.
        maintenance().exec("DROP DATABASE IF EXISTS " + location_.database + " WITH (FORCE)");
        maintenance().exec("CREATE DATABASE " + location_.database);
        nfadmin::initServerDatabase(location_, /*demo=*/false);
        judge_ = std::make_unique<ServerConnection>(location_);
        const ServerDatabase overLine{"postgresql://notafiscal@127.0.0.1:" +
                                          std::to_string(line_.port()) + "/?sslmode=disable",
                                      location_.database};
        storage_ = std::make_unique<engine::ServerStorage>(overLine);
        products_ = storage_->openTable("produto.db");
    }

    // The cursor goes before the storage it came from, and every connection closes before the
    // database is dropped.
    ~Worker() {
        products_.reset();
        storage_.reset();
        judge_.reset();
        try {
            maintenance().exec("DROP DATABASE IF EXISTS " + location_.database + " WITH (FORCE)");
        } catch (...) {
            // A database left behind goes with the throwaway cluster.
        }
    }

    void run() {
        // Stops at this worker's share of cuts, or early once 20 problems have piled up.
        while (figures_.cuts < cutsWanted_ && figures_.problems.size() < 20) {
            std::uniform_int_distribution<int> pick(0, kWrites - 1);
            Write write = static_cast<Write>(pick(random_));
            // Edit and Delete pick from products_on_server_; with it empty the pick's range would
            // be invalid, so a new product is made instead.
            if ((write == Write::Edit || write == Write::Delete) && products_on_server_.empty())
                write = Write::NewProduct;
            switch (write) {
            case Write::NewProduct: newProduct(); break;
            case Write::Edit: edit(); break;
            case Write::Delete: remove(); break;
            case Write::AddItem: addItem(); break;
            }
        }
    }

    const CutSoakFigures& figures() const { return figures_; }

private:
    // Opens a fresh connection on each call, to the database named by the second argument on the
    // same socket, never to the worker's own database.
    ServerConnection maintenance() const {
        return ServerConnection({location_.uri, "notafiscal"});
    }

    // Shares the made_ counter with addItem, so no token repeats within a worker: worker 1's third
    // value is "w1-3".
    std::string token() { return "w" + std::to_string(number_) + "-" + std::to_string(++made_); }

    // Reads the first cell of the first row as an integer; it serves both count(*) and
    // min(nf_rowid).
    long long count(const std::string& sql, const std::string& parameter) {
        return std::stoll(*judge_->exec(sql, {parameter}).value(0, 0));
    }

    // One post of a pending write, with a cut armed somewhere in its bytes: whether the engine
    // acknowledged it. Returns once the server has ended the session the cut broke, so that the
    // judge sees all that session did.
    bool post(Write write, const std::function<void()>& action) {
        // Reconnecting before the counters are read keeps the reconnect's bytes out of the
        // calibration and keeps the armed cut from falling on it.
        reconnect();
        const std::vector<std::string> sessionsBefore = sessions();
        const net_line::Counters before = line_.counters();
        // Until one uncut post of this kind has measured its bytes, nothing is armed, so the first
        // post of each kind goes through whole.
        const auto calibrated = bytes_.find(write);
        if (calibrated != bytes_.end()) {
            const bool toServer = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
            const std::uint64_t span = toServer ? calibrated->second.first : calibrated->second.second;
            // Offsets run to twice the write's bytes, so about half the posts go through whole.
            line_.arm({toServer ? net_line::Direction::ToServer : net_line::Direction::ToClient,
                       std::uniform_int_distribution<std::uint64_t>(0, 2 * span)(random_)});
        }
        bool acknowledged = true;
        std::string failure;
        try {
            action();
        } catch (const std::exception& error) {
            acknowledged = false;
            failure = error.what();
        }
        line_.disarm();
        const net_line::Counters after = line_.counters();
        // A cut is judged by the line's own cut counter, not by the exception, since a cut can
        // fall after the last byte the action needed.
        const bool cut = after.cuts > before.cuts;
        if (cut) ++figures_.cuts;
        // Only a post that nothing cut records the byte spans, so calibration reflects a complete
        // exchange.
        if (calibrated == bytes_.end() && !cut)
            bytes_[write] = {after.bytesToServer - before.bytesToServer,
                             after.bytesToClient - before.bytesToClient};
        if (!acknowledged && !cut)
            problem(std::string(nameOf(write)) + " failed with no cut: " + failure);
        // Waiting for the broken session to end keeps the judge from counting before a commit
        // still in flight on the server lands.
        if (cut) awaitEnd(sessionsBefore);
        return acknowledged;
    }

    // The engine's connection comes back at its next action; a read, outside the counted writes.
    void reconnect() {
        // Up to five reads, each EngineError swallowed; if all five fail it returns anyway, and
        // the failure shows up in the post's own action.
        for (int tries = 0; tries < 5; ++tries) {
            try {
                products_->first();
                return;
            } catch (const engine::EngineError&) {
            }
        }
    }

    // The server sessions on this worker's database other than the judge's.
    std::vector<std::string> sessions() {
        // pg_backend_pid() excludes the judge's own session, so only the engine's sessions are
        // listed.
        const engine::ServerResult result = judge_->exec(
            "SELECT pid FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid()",
            {location_.database});
        std::vector<std::string> pids;
        for (int row = 0; row < result.rows(); ++row) pids.push_back(*result.value(row, 0));
        return pids;
    }

    // Waits until the sessions that were there before a cut are gone: the engine's own, which
    // the cut broke, so that whatever it was still doing on the server is done.
    void awaitEnd(const std::vector<std::string>& before) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // Polls every 2 ms. Sessions that were not in `before`, such as the engine's new
        // connection, do not hold it up.
        while (Clock::now() < deadline) {
            const std::vector<std::string> now = sessions();
            if (std::none_of(before.begin(), before.end(), [&](const std::string& pid) {
                    return std::find(now.begin(), now.end(), pid) != now.end();
                }))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        problem("a cut session stayed on the server for 20 s");
    }

    // Posts a new row until acknowledged: then exactly one row carries its key.
    void postNewRow(Write write, const std::function<void()>& action, const std::string& countSql,
                    const std::string& key) {
        long long rows = 0;
        for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
            const bool acknowledged = post(write, action);
            // rows carries the count left by the previous attempt. For example, if attempt 1 is
            // cut and the count goes from 0 to 1, that is one wrongly failed. If attempt 2 is then
            // acknowledged with a count of 2, that is one doubled.
            const long long rowsBefore = std::exchange(rows, count(countSql, key));
            if (!acknowledged) {
                if (rows > rowsBefore) ++figures_.wronglyFailed;
                continue;
            }
            ++figures_.acknowledged;
            // Acknowledged with no row under the key counts as lost.
            if (rows == 0) ++figures_.lost;
            if (rows > 1) figures_.doubled += static_cast<int>(rows - 1);
            return;
        }
        problem(std::string(nameOf(write)) + " " + key + " never acknowledged");
    }

    void newProduct() {
        const std::string key = token();
        const std::vector<Value> values{std::monostate{}, key, std::string("new"), 1.5,
                                        std::string(), 0.0};
        postNewRow(Write::NewProduct, [&] { products_->insert(values); },
                   "SELECT count(*) FROM produto WHERE produto = $1", key);
        // The key joins the list whenever a row exists, acknowledged or not, so later edits and
        // deletes only touch rows the server has.
        if (count("SELECT count(*) FROM produto WHERE produto = $1", key) > 0)
            products_on_server_.push_back(key);
    }

    void addItem() {
        // Worker 2's fifth value of made_ gives 2000005, so workers' products stay apart while
        // made_ stays under a million; the count casts the key to float8 to match it.
        const std::string product = std::to_string(number_ * 1'000'000 + ++made_);
        const std::string sql = "insert into item (id_nota_fiscal, id_produto, quantidade) values (\r\n"
                                " 1,\r\n " + product + ",\r\n 1\r\n)";
        postNewRow(Write::AddItem, [&] { storage_->execute(sql); },
                   "SELECT count(*) FROM item WHERE id_produto = $1::float8", product);
    }

    std::string pickProduct(std::int64_t& rowid) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(
            0, products_on_server_.size() - 1)(random_);
        const std::string key = products_on_server_[at];
        // The smallest row id carrying the key; only one row per key is expected.
        rowid = count("SELECT min(nf_rowid) FROM produto WHERE produto = $1", key);
        return key;
    }

    void edit() {
        std::int64_t rowid = 0;
        const std::string key = pickProduct(rowid);
        const std::string description = token();
        const auto described = [&] {
            // A null description reads as empty.
            return judge_->exec("SELECT descricao FROM produto WHERE nf_rowid = $1", {std::to_string(rowid)})
                .value(0, 0)
                .value_or("");
        };
        bool written = false;
        for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
            const bool acknowledged = post(Write::Edit, [&] {
                // The row is locked, fetched and rewritten with only column 2 marked changed.
                const auto lock = products_->lock(rowid);
                std::optional<engine::Row> row = products_->fetch(rowid);
                if (!row) throw std::runtime_error("the edited row is gone");
                row->values[2] = description;
                products_->update(rowid, row->values, {2});
            });
            if (!acknowledged) {
                // written records that an earlier failed attempt already landed, so a landed edit
                // is counted wrongly failed just once across its retries.
                if (!written && described() == description) ++figures_.wronglyFailed;
                written = written || described() == description;
                continue;
            }
            ++figures_.acknowledged;
            // Acknowledged, yet the server shows another description: lost.
            if (described() != description) ++figures_.lost;
            return;
        }
        problem("edit of " + key + " never acknowledged");
    }

    void remove() {
        std::int64_t rowid = 0;
        const std::string key = pickProduct(rowid);
        const auto left = [&] {
            return count("SELECT count(*) FROM produto WHERE nf_rowid = $1", std::to_string(rowid));
        };
        for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
            const bool acknowledged = post(Write::Delete, [&] { products_->remove(rowid); });
            if (acknowledged) {
                ++figures_.acknowledged;
                if (left() != 0) ++figures_.lost;
                break;
            }
            if (left() == 0) {  // done, though reported failed: nothing is left to post again
                ++figures_.wronglyFailed;
                break;
            }
        }
        // The key leaves the list only when its row is really gone; it was picked from the list,
        // so find locates it.
        if (left() == 0)
            products_on_server_.erase(std::find(products_on_server_.begin(), products_on_server_.end(), key));
        else
            problem("delete of " + key + " never acknowledged");
    }

    void problem(const std::string& text) {
        figures_.problems.push_back("worker " + std::to_string(number_) + ": " + text);
    }

    int number_;
    int cutsWanted_;
    std::mt19937_64 random_;
    ServerDatabase location_;
    net_line::NetLine line_;
    std::unique_ptr<ServerConnection> judge_;
    std::unique_ptr<engine::ServerStorage> storage_;
    std::unique_ptr<engine::TableCursor> products_;
    // Keys of products the judge has seen on the server; Edit and Delete pick from these.
    std::vector<std::string> products_on_server_;
    std::map<Write, std::pair<std::uint64_t, std::uint64_t>> bytes_;  // each way, uncut
    int made_ = 0;
    CutSoakFigures figures_;
};

}  // namespace

std::string CutSoakFigures::summary() const {
    return std::to_string(cuts) + " cuts, " + std::to_string(acknowledged) + " acknowledged, " +
           std::to_string(lost) + " lost, " + std::to_string(doubled) + " doubled, " +
           std::to_string(wronglyFailed) + " wrongly reported failed";
}

CutSoakFigures runCutSoak(const CutSoakOptions& options) {
    std::vector<std::unique_ptr<Worker>> workers;
    for (int number = 0; number < options.workers; ++number) {
        // The first cuts % workers workers take one extra: 1000 cuts over 3 workers gives 334,
        // 333, 333.
        const int share = options.cuts / options.workers + (number < options.cuts % options.workers);
        // Workers are built on this thread before any thread starts, so a constructor that cannot
        // reach the server throws to the caller.
        workers.push_back(std::make_unique<Worker>(number, options, share));
    }
    std::vector<std::thread> threads;
    std::mutex failureMutex;
    std::vector<std::string> failures;
    for (auto& worker : workers)
        threads.emplace_back([&, w = worker.get()] {
            try {
                w->run();
            } catch (const std::exception& error) {
                // Worker threads can fail at once, so the shared list is appended under the mutex.
                const std::lock_guard guard(failureMutex);
                failures.push_back(std::string("a worker stopped: ") + error.what());
            }
        });
    for (auto& thread : threads) thread.join();
    CutSoakFigures total;
    // Threads' failures come first, then each worker's problems in worker order.
    total.problems = failures;
    for (const auto& worker : workers) {
        const CutSoakFigures& figures = worker->figures();
        total.cuts += figures.cuts;
        total.acknowledged += figures.acknowledged;
        total.lost += figures.lost;
        total.doubled += figures.doubled;
        total.wronglyFailed += figures.wronglyFailed;
        total.problems.insert(total.problems.end(), figures.problems.begin(), figures.problems.end());
    }
    return total;
}

}  // namespace reliability
