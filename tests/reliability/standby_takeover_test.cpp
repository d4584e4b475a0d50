// A primary and its synchronous standby, both throwaway clusters of this test: while two
// processes post through a drive naming both, the primary stops at once and the standby is
// promoted. Each process meets the break as the engine's error, its next post after the
// promotion reaches the new primary, and every post acknowledged is there, once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "admin.h"
#include "engine/server/server_connection.h"
#include "support/test_server.h"

// Passed to posix_spawn so each poster inherits the test's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Reads the same steady clock standby_poster stamps its lines with, so this time can be compared
// with the posters' steps.
long long nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One line of a poster's account.
struct Step {
    std::string what;  // start, ack or fail
    long long at = 0;
    std::string key, why;
};

// A standby_poster process and what it has said so far.
class Poster {
public:
    // The child's standard output becomes the pipe's write end; the parent closes its own copy so
    // the reader meets end of file once the child is gone.
    Poster(const std::string& uri, const std::string& database, const std::string& name) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> words{STANDBY_POSTER, uri, database, name};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, STANDBY_POSTER, &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start standby_poster");
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The reader thread owns the read end and closes it when done.
        reader_ = std::thread([this, fd = out[0]] { read(fd); });
    }
    ~Poster() { stop(); }

    // Idempotent through pid_ = -1; after the child is killed and reaped the pipe has no writer
    // left, so read returns and join completes.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        reader_.join();
    }

    // A copy taken under the lock, since the reader thread keeps appending.
    std::vector<Step> steps() const {
        const std::lock_guard guard(mutex_);
        return steps_;
    }
    // Counts acknowledgements stamped at or after since; 0 counts them all.
    int acknowledgedSince(long long since) const {
        int count = 0;
        for (const Step& step : steps())
            if (step.what == "ack" && step.at >= since) ++count;
        return count;
    }

private:
    // Bytes are collected in pending and cut at each newline; a line split across reads waits for
    // its rest. Each line parses as what, time and key, with why taking the remainder, which is
    // empty for start and ack.
    void read(int fd) {
        std::string pending;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::istringstream line(pending.substr(0, end));
                pending.erase(0, end + 1);
                Step step;
                line >> step.what >> step.at >> step.key;
                line >> std::ws;
                std::getline(line, step.why);
                const std::lock_guard guard(mutex_);
                steps_.push_back(step);
            }
        }
        ::close(fd);
    }

    pid_t pid_ = -1;
    std::thread reader_;
    // mutable so the const steps() can lock it.
    mutable std::mutex mutex_;
    std::vector<Step> steps_;
};

// A throwaway cluster of this test, stopped and removed when the object goes.
class Cluster {
public:
    explicit Cluster(const std::string& folder) : folder_(folder) {}
    ~Cluster() { run("stop " + folder_); }
    const std::string& folder() const { return folder_; }
    // The script's output goes to stderr, leaving stdout for the test's own report; true only when
    // the script exits with status 0.
    static bool run(const std::string& arguments) {
        return std::system((std::string(TEST_SERVER_SCRIPT) + " " + arguments + " >&2").c_str()) == 0;
    }

private:
    std::string folder_;
};

// Polls every 20 ms; false once the limit has passed without done() holding.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(StandbyTakeover, PostsGoOnOnThePromotedStandbyAndNoAcknowledgedRowIsLost) {
    SKIP_WITHOUT_TEST_SERVER();
    // The process id in the folder names keeps runs of this test apart.
    const std::string base = "/tmp/nf-standby-" + std::to_string(::getpid());
    // Made before the clusters start, so any failed ASSERT below still stops both on the way out.
    Cluster primary(base + "-a"), standby(base + "-b");
    ASSERT_TRUE(Cluster::run("start " + primary.folder()));
    ASSERT_TRUE(Cluster::run("standby " + standby.folder() + " " + primary.folder()));

    const std::string database = "nf_standby";
    const auto at = [&](const Cluster& cluster) {
        return engine::ServerDatabase{"postgresql://notafiscal@/?host=" + cluster.folder(), database};
    };
    engine::ServerConnection({at(primary).uri, "notafiscal"}).exec("CREATE DATABASE " + database);
    nfadmin::initServerDatabase(at(primary), /*demo=*/false);

    // Both hosts in one URI; target_session_attrs=read-write makes libpq connect only to the one
    // taking writes, the primary before the break and the promoted standby after it.
    const std::string drive = "postgresql://notafiscal@/?host=" + primary.folder() + "," +
                              standby.folder() + "&target_session_attrs=read-write";
    Poster first(drive, database, "first"), second(drive, database, "second");
    // Twenty acknowledgements each show both posters are running steadily before the primary
    // stops.
    ASSERT_TRUE(waitFor([&] { return first.acknowledgedSince(0) >= 20 && second.acknowledgedSince(0) >= 20; },
                        std::chrono::seconds(60)));

    ASSERT_TRUE(Cluster::run("stop " + primary.folder()));  // -m immediate: as a crash
    ASSERT_TRUE(Cluster::run("promote " + standby.folder()));
    // Taken after promote returns, so any post started from here on should reach the new primary.
    const long long promoted = nowNanos();
    ASSERT_TRUE(waitFor([&] { return first.acknowledgedSince(promoted) >= 10 &&
                                     second.acknowledgedSince(promoted) >= 10; },
                        std::chrono::seconds(60)));
    // Stopped before the accounts are read, so the step lists are final.
    first.stop();
    second.stop();

    engine::ServerConnection newPrimary(at(standby));
    for (const Poster* poster : {&first, &second}) {
        const std::vector<Step> steps = poster->steps();
        int failures = 0;
        std::string firstFailure;
        std::set<std::string> acknowledged;
        const Step* firstAfterPromotion = nullptr;
        // A poster prints start and then that post's outcome, so the step after the first start at
        // or after the promotion tells how that post ended: for start k5, fail k5, start k5
        // (after), ack k5, it is the last ack.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].what == "fail" && failures++ == 0) firstFailure = steps[i].why;
            if (steps[i].what == "ack") acknowledged.insert(steps[i].key);
            if (steps[i].what == "start" && steps[i].at >= promoted && !firstAfterPromotion &&
                i + 1 < steps.size())
                firstAfterPromotion = &steps[i + 1];
        }
        EXPECT_GE(failures, 1) << "the break was met by no post";
        EXPECT_FALSE(firstFailure.empty()) << "a failure without the engine's message";
        std::printf("%zu acknowledged (%d after the promotion), %d failed meanwhile, the first as: %s\n",
                    acknowledged.size(), poster->acknowledgedSince(promoted), failures,
                    firstFailure.c_str());
        ASSERT_NE(firstAfterPromotion, nullptr);
        EXPECT_EQ(firstAfterPromotion->what, "ack")
            << "the first post after the promotion failed: " << firstAfterPromotion->why;
        // Each acknowledged key must be on the new primary exactly once: missing means an
        // acknowledged row was lost, twice means a post reported as failed was also saved before
        // its retry.
        for (const std::string& key : acknowledged) {
            const long long rows = std::stoll(
                *newPrimary.exec("SELECT count(*) FROM produto WHERE produto = $1", {key}).value(0, 0));
            EXPECT_GE(rows, 1) << key << " was acknowledged, and is not on the new primary";
            EXPECT_LE(rows, 1) << key << " is there twice: a post that met the break was saved";
        }
    }
}

}  // namespace
