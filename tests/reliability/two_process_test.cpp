// Two processes in random rounds of edit, refuse, cancel, post and delete on a small product
// table through the data layer. A record one edits is refused to the other with the engine's
// lock message and stays browsing; every acknowledged post lands; between rounds the test
// freezes both, kills one, takes over the locks the dead one left and is refused those the
// live one holds.
#include <gtest/gtest.h>

#include <QLocale>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "data_layer.h"
#include "default_session.h"
#include "locale_settings.h"
#include "support/temp_database.h"

using namespace reliability;
using testing_support::TempDatabase;

namespace {

constexpr int kRecords = 5;       // rows in the table at any time
constexpr int kNames = 1 << 14;   // record names r0, r1, ...: deleted ones are replaced by new
constexpr const char* kLocked = "Record locked by another user.";

// The other worker deleted the record after this one read it: an edit or a delete of it is
// then refused as gone, which is right.
bool goneMeanwhile(const QString& message) {
    return message.endsWith(QStringLiteral("Record deleted or changed by another user")) ||
           message == QStringLiteral("The record was deleted by another user");
}

// Shared by the test and its workers (anonymous shared memory, made before they fork).
struct Board {
    std::atomic<pid_t> holder[kNames];   // who holds each record's edit, as the workers see it
    std::atomic<int> posted[kNames];     // acknowledged increments of each record's Status
    std::atomic<int> nextName;
    std::atomic<int> granted, refused, deleted, gone, doubleGrants, unexpected;
    std::atomic<bool> stop;
    char firstUnexpected[256];

    void noteUnexpected(const QString& message) {
        if (unexpected++ == 0)
            std::strncpy(firstUnexpected, message.toUtf8().constData(), sizeof firstUnexpected - 1);
    }
};

int nameIndex(const Table& table) {
    return table.fieldByName("Produto").asString().mid(1).toInt();
}

// Calls `visit` on every record from the first; stops early when it returns true.
bool anyRecord(Table& table, const std::function<bool()>& visit) {
    table.first();
    while (!table.isEmpty()) {
        if (visit()) return true;
        table.next();
        if (table.eof()) break;
    }
    return false;
}

// Stands on the record called r<index>; false when it is not in the table.
bool find(Table& table, int index) {
    return anyRecord(table, [&] { return nameIndex(table) == index; });
}

void insertRecord(Table& table, Board& board) {
    table.insert();
    setValues(table, {{"Produto", "r" + std::to_string(board.nextName++)}, {"Status", 0.0}});
    table.post();
}

// One worker's rounds until the board says stop: on a random record, edit then post or
// cancel, or delete it and insert a new one.
void work(Board& board, unsigned seed) {
    std::mt19937 random(seed);
    auto table = openTable(schema::produto());
    const pid_t self = ::getpid();
    while (!board.stop) {
        table->first();
        table->moveBy(static_cast<int>(random() % kRecords));
        const int name = nameIndex(*table);
        if (random() % 6 == 0) {
            const QString message = messageOf([&] { table->remove(); });
            if (message.isEmpty()) {
                ++board.deleted;
                insertRecord(*table, board);
            } else if (message == kLocked) {
                ++board.refused;
            } else if (goneMeanwhile(message)) {
                ++board.gone;
            } else {
                board.noteUnexpected(message);
            }
            continue;
        }
        const QString message = messageOf([&] { table->edit(); });
        if (!message.isEmpty()) {
            if (message == kLocked && table->state() == DataSet::State::Browse)
                ++board.refused;
            else if (goneMeanwhile(message) && table->state() == DataSet::State::Browse)
                ++board.gone;
            else
                board.noteUnexpected(message);
            continue;
        }
        ++board.granted;
        pid_t nobody = 0;
        if (!board.holder[name].compare_exchange_strong(nobody, self)) ++board.doubleGrants;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        const bool post = random() % 3 != 0;
        const double status = table->fieldByName("Status").asFloat();
        if (post) setValues(*table, {{"Status", status + 1}});
        board.holder[name] = 0;
        const QString failure = messageOf([&] { post ? table->post() : table->cancel(); });
        if (failure.isEmpty() && post)
            ++board.posted[name];
        else if (!failure.isEmpty())
            board.noteUnexpected(failure);  // a record deleted under its edit is a double grant
    }
}

class TwoProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        void* memory = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        board = new (memory) Board{};
        auto table = openTable(schema::produto());
        for (int i = 0; i < kRecords; ++i) insertRecord(*table, *board);
        table.reset();
        resetDefaultSession();  // the workers fork with no connection of ours open
    }
    void TearDown() override {
        if (!board) return;
        for (pid_t& worker : workers) stopWorker(worker, SIGKILL);
        board->~Board();
        ::munmap(board, sizeof(Board));
    }

    pid_t startWorker(unsigned seed) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            resetDefaultSession();
            try {
                work(*board, seed);
            } catch (const std::exception& e) {
                board->noteUnexpected(QString::fromUtf8(e.what()));
            }
            ::_exit(0);
        }
        return pid;
    }

    static void stopWorker(pid_t& worker, int signal) {
        if (worker <= 0) return;
        ::kill(worker, SIGCONT);
        if (signal) ::kill(worker, signal);
        ::waitpid(worker, nullptr, 0);
        worker = 0;
    }

    // Both workers frozen, one of them killed: the dead one's locks are taken over, the live
    // one's are refused.
    void killOneAndTakeOver(std::mt19937& random) {
        for (pid_t worker : workers) ::kill(worker, SIGSTOP);
        pid_t& victim = workers[random() % 2];
        const pid_t dead = victim;
        stopWorker(victim, SIGKILL);
        const pid_t live = workers[0] ? workers[0] : workers[1];

        auto table = openTable(schema::produto());
        for (int name = 0; name < board->nextName; ++name) {
            const pid_t holder = board->holder[name];
            if (holder == dead) board->holder[name] = 0;
            if (!holder || !find(*table, name)) continue;
            const QString message = messageOf([&] { table->edit(); });
            if (holder == dead) {
                EXPECT_EQ(message, QString()) << "r" << name << ": a dead process's lock stays";
                if (message.isEmpty()) ++reclaimed;
                table->cancel();
            } else if (holder == live) {
                EXPECT_EQ(message, kLocked) << "r" << name << ": a live lock was taken";
                EXPECT_EQ(table->state(), DataSet::State::Browse);
                ++(message == kLocked ? liveRefused : liveTaken);
                table->cancel();
            }
        }
        table.reset();
        resetDefaultSession();
        victim = startWorker(random());
        for (pid_t worker : workers) ::kill(worker, SIGCONT);
    }

    TempDatabase db;
    Board* board = nullptr;
    pid_t workers[2] = {};
    int reclaimed = 0, liveRefused = 0, liveTaken = 0;
};

TEST_F(TwoProcessTest, RandomRoundsNeverGrantOneRecordTwiceNorLoseAPost) {
    std::mt19937 random{std::random_device{}()};
    for (pid_t& worker : workers) worker = startWorker(random());
    // At least a dozen kills, and on until one of them left a lock behind.
    constexpr int kMostKills = 60;
    int kills = 0;
    while (kills < 12 || (reclaimed == 0 && kills < kMostKills)) {
        ++kills;
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 80));
        killOneAndTakeOver(random);
    }
    board->stop = true;
    for (pid_t& worker : workers) stopWorker(worker, 0);

    // Every acknowledged post is there; a post that landed just before a kill, unacknowledged,
    // may add one more.
    auto table = openTable(schema::produto());
    int lostUpdates = 0;
    anyRecord(*table, [&] {
        const int name = nameIndex(*table);
        const int stored = static_cast<int>(table->fieldByName("Status").asFloat());
        if (stored < board->posted[name]) ++lostUpdates;
        EXPECT_LE(stored, board->posted[name] + kills) << "r" << name;
        return false;
    });
    std::cout << kills << " kills; " << board->granted << " edits granted, " << board->refused << " refused, "
              << board->deleted << " deleted, " << board->gone
              << " found deleted by the other; double grants " << board->doubleGrants
              << ", lost updates " << lostUpdates << ", stale locks reclaimed " << reclaimed
              << ", live locks refused " << liveRefused << ", taken " << liveTaken << std::endl;
    EXPECT_EQ(board->unexpected, 0) << board->firstUnexpected;
    EXPECT_EQ(board->doubleGrants, 0);
    EXPECT_EQ(lostUpdates, 0);
    EXPECT_GT(board->refused, 0);
    EXPECT_GT(reclaimed, 0);
}

}  // namespace
