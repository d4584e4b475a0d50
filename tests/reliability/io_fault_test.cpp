// Posting through the data layer while the file layer beneath fails: the Nth write, sync or
// lock fails (once, or from then on), the power goes at the Nth write or sync (unsynced writes
// dropped or torn), or the disk fills up. At every fault point the engine's message reaches the
// caller, the record stays pending with its values, the file passes the integrity check with
// nothing half-written, and the same post succeeds once the fault is gone.
#include <gtest/gtest.h>

#include <QLocale>
#include <iostream>
#include <sqlite3.h>

#include "data_layer.h"
#include "default_session.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_storage.h"
#include "fault_vfs.h"
#include "locale_settings.h"
#include "support/temp_database.h"

using namespace reliability;
using testing_support::TempDatabase;

namespace {

// One kind of post: how round n makes its record pending, the row it writes, the rows it must
// leave alone, and what its row holds once written.
struct PostCase {
    const char* name;
    const TableDef& (*def)();
    void (*begin)(Table& table, int n);
    QString (*mine)(int n);
    QString (*others)(int n);
    QString (*expected)(int n);
};

QString num(int n) { return QString::number(n); }

const PostCase kPosts[] = {
    {"ProductInsert", &schema::produto,
     [](Table& t, int n) {
         t.insert();
         setValues(t, {{"Produto", "fault-" + num(n).toStdString()},
                       {"Descricao", "d-" + num(n).toStdString()},
                       {"Valor", n + 0.5}});
     },
     [](int n) { return "SELECT Produto, Descricao, Valor FROM produto WHERE Produto = 'fault-" + num(n) + "'"; },
     [](int n) { return "SELECT * FROM produto WHERE Produto <> 'fault-" + num(n) + "' ORDER BY 1"; },
     [](int n) { return "fault-" + num(n) + "|d-" + num(n) + "|" + num(n) + ".5"; }},
    {"ProductUpdate", &schema::produto,
     [](Table& t, int n) {
         t.first();
         t.edit();
         setValues(t, {{"Descricao", "u-" + num(n).toStdString()}, {"Valor", n + 0.5}});
     },
     [](int) { return QStringLiteral("SELECT Produto, Descricao, Valor FROM produto WHERE Id_Produto = 1"); },
     [](int) { return QStringLiteral("SELECT * FROM produto WHERE Id_Produto <> 1 ORDER BY 1"); },
     [](int n) { return "Caneta|u-" + num(n) + "|" + num(n) + ".5"; }},
    {"ItemInsert", &schema::item,
     [](Table& t, int n) {
         t.insert();
         setValues(t, {{"Id_Nota_Fiscal", 7.0}, {"Id_Produto", double(n)}, {"Quantidade", n + 0.5}});
     },
     [](int n) { return "SELECT Id_Nota_Fiscal, Id_Produto, Quantidade FROM item WHERE Id_Produto = " + num(n); },
     [](int n) { return "SELECT * FROM item WHERE Id_Produto <> " + num(n) + " ORDER BY 1"; },
     [](int n) { return "7|" + num(n) + "|" + num(n) + ".5"; }},
};

const QStringList kEngineTexts = {sqlite3_errstr(SQLITE_IOERR), sqlite3_errstr(SQLITE_FULL)};

// Fault points met and what came of them, printed per sweep for the README's figures.
struct Figures {
    int tried = 0;        // posts during which a fault struck
    int reported = 0;     // the post failed with the engine's message, the record pending
    int afterCommit = 0;  // the fault struck once the row was written; the post stood
    int partial = 0;      // a row half-written, or another row touched
    void print(const std::string& what) const {
        std::cout << what << ": " << tried << " fault points tried, " << reported
                  << " reported, " << afterCommit << " after the commit, crashes 0, partial writes "
                  << partial << std::endl;
    }
};

class IoFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        db.exec("INSERT INTO produto (Produto, Descricao, Valor) VALUES "
                "('Caneta', 'azul', 1.5), ('Lapis', 'preto', 0.75)");
        db.exec("INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) VALUES (7, 900, 1)");
        vfs = &FaultVfs::install();
    }
    void TearDown() override { vfs->disarm(); }

    void expectSound() { EXPECT_EQ(db.rows("PRAGMA integrity_check"), QStringList{"ok"}); }

    // Round n's row holds its values and nothing else changed.
    void expectWritten(const PostCase& c, int n, const QStringList& others) {
        EXPECT_EQ(db.rows(c.mine(n)), QStringList{c.expected(n)});
        EXPECT_EQ(db.rows(c.others(n)), others);
    }

    // Operations of the kind that one post of the case takes.
    std::int64_t pointsOf(const PostCase& c, Table& table, Operation operation, int n) {
        c.begin(table, n);
        vfs->disarm();
        table.post();
        return vfs->count(operation);
    }

    // Round n's post under the armed fault; a failure must leave the record pending with its
    // values and the file untouched, and the post then succeeds.
    void postThroughFault(const PostCase& c, Table& table, int n, const std::function<void()>& arm,
                          Figures& figures) {
        c.begin(table, n);
        const DataSet::State state = table.state();
        const std::vector<FieldValue> values = currentValues(table);
        const QStringList mineBefore = db.rows(c.mine(n));
        const QStringList others = db.rows(c.others(n));
        arm();
        const QString message = messageOf([&] { table.post(); });
        const bool struck = vfs->injected() > 0;
        vfs->disarm();
        figures.tried += struck;
        expectSound();
        if (message.isEmpty()) {
            figures.afterCommit += struck;
        } else {
            ++figures.reported;
            EXPECT_TRUE(kEngineTexts.contains(message)) << message.toStdString();
            EXPECT_EQ(table.state(), state);
            EXPECT_TRUE(currentValues(table) == values);
            if (db.rows(c.mine(n)) != mineBefore || db.rows(c.others(n)) != others)
                ++figures.partial;
            EXPECT_EQ(db.rows(c.mine(n)), mineBefore);
            EXPECT_EQ(messageOf([&] { table.post(); }), QString());
        }
        EXPECT_EQ(table.state(), DataSet::State::Browse);
        expectWritten(c, n, others);
    }

    TempDatabase db;
    FaultVfs* vfs = nullptr;
};

struct Sweep {
    PostCase post;
    Operation operation;
    Persistence persistence;
};

class FailingOperation : public IoFaultTest, public ::testing::WithParamInterface<Sweep> {};

TEST_P(FailingOperation, EveryPointIsReportedAndThePostSucceedsAfterwards) {
    const Sweep& sweep = GetParam();
    auto table = openTable(sweep.post.def());
    int n = 0;
    const std::int64_t points = pointsOf(sweep.post, *table, sweep.operation, ++n);
    ASSERT_GT(points, 0);
    Figures figures;
    for (std::int64_t at = 1; at <= points; ++at) {
        SCOPED_TRACE("fault at operation " + std::to_string(at));
        postThroughFault(sweep.post, *table, ++n,
                         [&] { vfs->failAt(sweep.operation, at, sweep.persistence); }, figures);
    }
    EXPECT_EQ(figures.partial, 0);
    EXPECT_GT(figures.reported, 0);
    figures.print(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

std::vector<Sweep> allSweeps() {
    std::vector<Sweep> sweeps;
    for (const PostCase& post : kPosts)
        for (Operation operation : {Operation::Write, Operation::Sync, Operation::Lock})
            for (Persistence persistence : {Persistence::Once, Persistence::FromThenOn})
                sweeps.push_back({post, operation, persistence});
    return sweeps;
}

std::string sweepName(const ::testing::TestParamInfo<Sweep>& info) {
    static const char* operations[] = {"Write", "Sync", "Lock"};
    return std::string(info.param.post.name) + operations[static_cast<int>(info.param.operation)] +
           (info.param.persistence == Persistence::Once ? "Once" : "FromThenOn");
}

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweepName({sweep, 0}); }

INSTANTIATE_TEST_SUITE_P(Sweep, FailingOperation, ::testing::ValuesIn(allSweeps()), sweepName);

struct CutSweep {
    PostCase post;
    Operation operation;
    PowerCut cut;
};

class PowerCutDuringPost : public IoFaultTest, public ::testing::WithParamInterface<CutSweep> {};

// The power goes at each write and sync of a post; the program is gone with it, and the file is
// opened afresh. What was acknowledged before is there, the post's own row is there whole or not
// at all (and there if the post returned), and the post made again succeeds.
TEST_P(PowerCutDuringPost, LeavesEveryAcknowledgedRowAndNoHalfWrittenOne) {
    const CutSweep& sweep = GetParam();
    const PostCase& c = sweep.post;
    int n = 0;
    std::int64_t points = 0;
    {
        auto table = openTable(c.def());
        pointsOf(c, *table, sweep.operation, ++n);  // the first post also starts the log
        points = pointsOf(c, *table, sweep.operation, ++n);
    }
    ASSERT_GT(points, 0);
    Figures figures;
    for (std::int64_t at = 1; at <= points; ++at) {
        SCOPED_TRACE("power cut at operation " + std::to_string(at));
        auto table = openTable(c.def());
        c.begin(*table, ++n);
        const QStringList mineBefore = db.rows(c.mine(n));
        const QStringList others = db.rows(c.others(n));
        vfs->cutPowerAt(sweep.operation, at, sweep.cut, static_cast<unsigned>(at));
        const QString message = messageOf([&] { table->post(); });
        figures.tried += vfs->powerCut();
        table.reset();
        resetDefaultSession();
        vfs->powerRestored();

        expectSound();
        const QStringList mine = db.rows(c.mine(n));
        const QStringList written{c.expected(n)};
        if (message.isEmpty())
            ++figures.afterCommit;
        else
            ++figures.reported;
        if (message.isEmpty() ? mine != written : (mine != mineBefore && mine != written))
            ++figures.partial;
        if (db.rows(c.others(n)) != others) ++figures.partial;
        EXPECT_EQ(db.rows(c.others(n)), others);
        if (message.isEmpty()) {
            EXPECT_EQ(mine, written);
        }
        if (mine == written) continue;
        EXPECT_EQ(mine, mineBefore);
        table = openTable(c.def());
        c.begin(*table, n);
        EXPECT_EQ(messageOf([&] { table->post(); }), QString());
        expectWritten(c, n, others);
    }
    EXPECT_EQ(figures.partial, 0);
    figures.print(::testing::UnitTest::GetInstance()->current_test_info()->name());
}

std::vector<CutSweep> allCuts() {
    std::vector<CutSweep> sweeps;
    for (const PostCase& post : kPosts)
        for (Operation operation : {Operation::Write, Operation::Sync})
            for (PowerCut cut : {PowerCut::Drop, PowerCut::Tear})
                sweeps.push_back({post, operation, cut});
    return sweeps;
}

std::string cutName(const ::testing::TestParamInfo<CutSweep>& info) {
    return std::string(info.param.post.name) +
           (info.param.operation == Operation::Write ? "Write" : "Sync") +
           (info.param.cut == PowerCut::Drop ? "Dropped" : "Torn");
}

void PrintTo(const CutSweep& sweep, std::ostream* out) { *out << cutName({sweep, 0}); }

INSTANTIATE_TEST_SUITE_P(Sweep, PowerCutDuringPost, ::testing::ValuesIn(allCuts()), cutName);

void PrintTo(const PostCase& post, std::ostream* out) { *out << post.name; }

class FullDisk : public IoFaultTest, public ::testing::WithParamInterface<PostCase> {};

// The disk has room for a few bytes more, then for more and more, until the post fits.
TEST_P(FullDisk, RefusesThePostWithTheEnginesMessageUntilThereIsRoom) {
    const PostCase& c = GetParam();
    auto table = openTable(c.def());
    int n = 0;
    pointsOf(c, *table, Operation::Write, ++n);
    Figures figures;
    for (std::int64_t room = 0; room < 64 * 1024; room += 1024) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const int full = figures.tried;
        postThroughFault(c, *table, ++n, [&] { vfs->limitGrowth(room); }, figures);
        if (figures.tried == full) break;  // it fitted
    }
    EXPECT_GT(figures.reported, 0);
    EXPECT_EQ(figures.partial, 0);
    figures.print(std::string("full disk ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Sweep, FullDisk, ::testing::ValuesIn(kPosts),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite's own limit on the database's pages, set on the engine's connection: posts go on until
// the file is full, and the one refused succeeds once the limit is raised.
TEST_F(IoFaultTest, DatabaseAtItsPageLimitRefusesThePostUntilTheLimitIsRaised) {
    const PostCase& c = kPosts[0];
    auto table = openTable(c.def());
    sqlite3* const engine =
        dynamic_cast<engine::SqliteStorage&>(defaultSession().storage("nota_fiscal")).handle();
    auto pragma = [&](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(engine, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    const QString pages = db.rows("PRAGMA page_count").value(0);
    pragma("PRAGMA max_page_count = " + pages.toStdString());
    QString message;
    int n = 0;
    while (message.isEmpty() && n < 1000) {
        c.begin(*table, ++n);
        message = messageOf([&] { table->post(); });
    }
    EXPECT_EQ(message, sqlite3_errstr(SQLITE_FULL));
    EXPECT_EQ(table->state(), DataSet::State::Insert);
    EXPECT_EQ(db.rows(c.mine(n)), QStringList());
    expectSound();
    pragma("PRAGMA max_page_count = 1073741823");
    EXPECT_EQ(messageOf([&] { table->post(); }), QString());
    EXPECT_EQ(db.rows(c.mine(n)), QStringList{c.expected(n)});
    std::cout << "page limit: " << n - 1 << " posts fitted, the next refused, then posted" << std::endl;
}

}  // namespace
