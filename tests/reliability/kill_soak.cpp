/*
 * Runs a kill soak: several poster processes write to a fresh database, each is killed with
 * SIGKILL at a random moment within the configured delay range and then replaced, and after every
 * kill the file is opened directly and checked. Each Poster reads its child's output, and every
 * complete line is an acknowledgement recorded in the Ledger. checkAfterKill compares the file
 * with the Ledger: it runs the integrity check, treats rows whose derived columns disagree with
 * their key columns as half-written, and counts acknowledged posts missing or older in the file as
 * lost, each reported once through a set shared across kills.
 */
#include "kill_soak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "admin.h"
#include "soak_rows.h"

// Passed to posix_spawn, so each poster inherits the config variable TemporaryDatabase sets before
// any poster starts.
extern char** environ;

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;

// What the posters acknowledged: products with their latest acknowledged revision, items.
struct Ledger {
    struct Product {
        std::string name;
        int revision = 0;
    };
    // Products are keyed by Id_Produto.
    std::map<std::int64_t, Product> products;
    std::map<std::int64_t, ItemRow> items;
    int lines = 0;

    // Parses "kind id ...": "revision 5 3" raises product 5 to revision 3 unless a higher one came
    // first, and "item 9 7 12 4" records item 9 as invoice 7, product 12, quantity 4; an unknown
    // kind throws and ends the soak.
    void take(const std::string& line) {
        std::istringstream in(line);
        std::string kind;
        std::int64_t id = 0;
        in >> kind >> id;
        if (kind == "product") {
            in >> products[id].name;
        } else if (kind == "revision") {
            int revision = 0;
            in >> revision;
            // A revision line for an id with no product line creates the entry with an empty name,
            // which checkAfterKill tolerates.
            products[id].revision = std::max(products[id].revision, revision);
        } else if (kind == "item") {
            ItemRow& row = items[id];
            in >> row.invoice >> row.product >> row.quantity;
        } else {
            throw std::runtime_error("soak_poster printed an unknown line: " + line);
        }
        // Every acknowledged line counts once; this becomes figures.acknowledged.
        ++lines;
    }
};

// A connection straight to the file, as anyone opening it after a crash would.
class Checker {
public:
    explicit Checker(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file);
        // The other posters keep writing, so this waits up to ten seconds for their locks instead
        // of failing at once.
        sqlite3_busy_timeout(db_, 10000);
    }
    ~Checker() { sqlite3_close_v2(db_); }

    // Calls `row` with the text of each column of each row (empty for NULL).
    template <class Row> bool each(const char* sql, Row row) {
        sqlite3_stmt* statement = nullptr;
        // A failed prepare never calls `row` and yields false, which the caller counts as unsound.
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            row(values);
        }
        sqlite3_finalize(statement);
        // True only if stepping ran to the end; an error midway still leaves the rows before it
        // passed to `row`.
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
};

bool sameNumber(const std::string& text, double value) {
    // NULL, read as empty text, never matches; otherwise the parsed text must equal the value
    // exactly, e.g. "2.5" against 2.5.
    return !text.empty() && std::strtod(text.c_str(), nullptr) == value;
}

// One check after a kill; returns whether the file was sound and no row half-written, and
// adds every acknowledged post found missing for the first time to `lost`.
bool checkAfterKill(const std::string& file, const Ledger& ledger, std::set<std::string>& lost,
                    std::vector<std::string>& problems) {
    Checker checker(file);
    bool sound = true;
    std::vector<std::string> integrity;
    checker.each("PRAGMA integrity_check", [&](const auto& v) { integrity.push_back(v[0]); });
    if (integrity != std::vector<std::string>{"ok"}) {
        sound = false;
        problems.push_back("integrity check: " + (integrity.empty() ? "failed" : integrity[0]));
    }

    std::map<std::int64_t, Ledger::Product> products;
    sound &= checker.each(
        "SELECT Id_Produto, Produto, Descricao, Valor, Obs, Status FROM produto",
        [&](const std::vector<std::string>& v) {
            // Status holds the revision; description, price and note are recomputed from the name
            // and revision, so any disagreement means the row was written only in part.
            const int revision = std::atoi(v[5].c_str());
            if (v[2] != productDescription(v[1], revision) ||
                !sameNumber(v[3], productPrice(revision)) || v[4] != productNote(v[1])) {
                problems.push_back("half-written product " + v[0]);
                sound = false;
            }
            products[std::atoll(v[0].c_str())] = {v[1], revision};
        });
    std::map<std::int64_t, ItemRow> items;
    sound &= checker.each(
        "SELECT Id_Item, Id_Nota_Fiscal, Id_Produto, Quantidade, Status FROM item",
        [&](const std::vector<std::string>& v) {
            // An item's Status must equal the check value computed from its invoice, product and
            // quantity.
            const ItemRow row{std::atoi(v[1].c_str()), std::atoi(v[2].c_str()),
                              std::atoi(v[3].c_str())};
            if (!sameNumber(v[4], row.check())) {
                problems.push_back("half-written item " + v[0]);
                sound = false;
            }
            items[std::atoll(v[0].c_str())] = row;
        });

    // `lost` outlives this call, so a post missing at every later check is still reported and
    // counted only once.
    auto loseOnce = [&](const std::string& what) {
        if (lost.insert(what).second) problems.push_back("lost " + what);
    };
    for (const auto& [id, product] : ledger.products) {
        const auto found = products.find(id);
        // A revision of a product whose insert was cut off before its line knows no name.
        const bool named = !product.name.empty();
        // A product in the file at a higher revision than acknowledged is fine, since that
        // revision may have been written before the kill cut off its line.
        if (found == products.end() || (named && found->second.name != product.name) ||
            found->second.revision < product.revision)
            loseOnce("product " + std::to_string(id) + " revision " +
                     std::to_string(product.revision));
    }
    for (const auto& [id, item] : ledger.items) {
        const auto found = items.find(id);
        // Items are compared by check value only.
        if (found == items.end() || found->second.check() != item.check())
            loseOnce("item " + std::to_string(id));
    }
    return sound;
}

// One poster process, its output read line by line.
class Poster {
public:
    Poster(const std::string& program, const std::string& tag, Clock::time_point killAt)
        : killAt_(killAt) {
        int out[2];
        // O_CLOEXEC keeps this pipe out of later posters; dup2 gives the child's stdout its own
        // descriptor without the flag.
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {program.c_str(), tag.c_str(), nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + program);
        }
        fd_ = out[0];
    }
    // Kills and reaps a poster that was never killed; kill() sets pid_ to -1 so this does not
    // repeat.
    ~Poster() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }

    int fd() const { return fd_; }
    Clock::time_point killAt() const { return killAt_; }

    // Reads what is there; complete lines go to the ledger. False at the end of the output.
    bool read(Ledger& ledger) {
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        // End of output and read errors both return false.
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
        // A trailing partial line stays in pending_ until its newline arrives.
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            ledger.take(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
        return true;
    }

    // SIGKILL, then whatever it printed before dying; a line cut short was never acknowledged.
    void kill(Ledger& ledger) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        // After the reap no writer remains, so this drains what the pipe still holds and stops at
        // end of output; a partial line left in pending_ is dropped with the Poster.
        while (read(ledger)) {
        }
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    Clock::time_point killAt_;
    std::string pending_;
};

class TemporaryDatabase {
public:
    TemporaryDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kill-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
        const std::string config = root_ + "/engine.ini";
        // Maps drive C to root/C and the nota_fiscal alias to that folder, which is the path
        // folder() returns.
        std::ofstream(config) << "[Drives]\nC=" << root_ << "/C\n\n[Aliases]\nnota_fiscal=C:\\nota_fiscal\n";
        ::setenv("NOTAFISCAL_ENGINE_CONFIG", config.c_str(), 1);
        nfadmin::initDatabase(folder(), false);
    }
    ~TemporaryDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::string folder() const { return root_ + "/C/nota_fiscal"; }
    std::string file() const { return folder() + "/database.sqlite3"; }

private:
    std::string root_;
};

}  // namespace

std::string SoakFigures::summary() const {
    return std::to_string(kills) + " kills, " + std::to_string(acknowledged) + " acknowledged, " +
           std::to_string(lost) + " lost, integrity ok " + std::to_string(integrityOk) + "/" +
           std::to_string(kills);
}

SoakFigures runKillSoak(const SoakOptions& options) {
    TemporaryDatabase database;
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> delay(options.minDelayMs, options.maxDelayMs);
    int started = 0;
    // Each poster gets the next tag p1, p2, ... and its own kill time.
    auto start = [&] {
        return std::make_unique<Poster>(options.posterProgram, "p" + std::to_string(++started),
                                        Clock::now() + std::chrono::milliseconds(delay(random)));
    };

    std::vector<std::unique_ptr<Poster>> posters;
    for (int i = 0; i < options.posters; ++i) posters.push_back(start());

    Ledger ledger;
    std::set<std::string> lost;
    SoakFigures figures;
    while (figures.kills < options.kills) {
        std::vector<pollfd> fds;
        // The poll timeout runs to the earliest kill time, clamped to zero if it is already past.
        Clock::time_point next = Clock::time_point::max();
        for (const auto& poster : posters) {
            fds.push_back({poster->fd(), POLLIN, 0});
            next = std::min(next, poster->killAt());
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, wait.count())));
        // fds is built in the same order as posters, so index i matches.
        for (std::size_t i = 0; i < posters.size(); ++i)
            if (fds[i].revents) posters[i]->read(ledger);

        for (auto& poster : posters) {
            // The kills bound is checked again here, so a round reaching several kill times never
            // exceeds options.kills.
            if (Clock::now() < poster->killAt() || figures.kills >= options.kills) continue;
            poster->kill(ledger);
            ++figures.kills;
            if (checkAfterKill(database.file(), ledger, lost, figures.problems))
                ++figures.integrityOk;
            // Replacing the pointer destroys the killed Poster, closing its pipe.
            poster = start();
        }
    }
    // Kills the remaining posters before the database folder is removed on return.
    posters.clear();
    figures.acknowledged = ledger.lines;
    figures.lost = static_cast<int>(lost.size());
    return figures;
}

}  // namespace reliability
