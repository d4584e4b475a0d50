// Editing a table through its data set against a real database: settling, posting, the
// required check, failures that keep the record, deleting, re-reading and record locks.
#include <gtest/gtest.h>

#include <QLocale>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data_link.h"
#include "data_source.h"
#include "default_session.h"
#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/session.h"
#include "engine/value.h"
#include "errors.h"
#include "schema.h"
#include "support/temp_database.h"
#include "table.h"

using testing_support::StorageKind;
using testing_support::TempDatabase;

namespace {

// A control on the data source: it may hold unwritten text for one field and take the focus.
class FakeControl : public DataLink {
public:
    // The constructor registers the control on the source and the destructor unregisters it, so
    // the link exists exactly as long as this object. Because only a reference to the source is
    // kept, a FakeControl must not outlive its DataSource.
    explicit FakeControl(DataSource& source) : source_(source) { source_.addLink(this); }
    ~FakeControl() override { source_.removeLink(this); }

    // Puts the data set into editing through the source, and the assertion fails the test if
    // edit() refuses. Only the text is remembered; the field is written later, by updateData,
    // which is how text still sitting in a control is held when a record gets settled.
    void type(Field& field, const QString& text) {
        ASSERT_TRUE(source_.edit());
        field_ = &field;
        typed_ = text;
    }
    // Writes the pending text into the remembered field, then forgets that field, so a second call
    // does nothing. With no pending text it returns at once.
    void updateData() override {
        if (!field_) return;
        field_->setText(typed_);
        field_ = nullptr;
    }
    // Notes which field was asked to take the focus and reports success. Tests read `focused` to
    // see which field a failed required check pointed at.
    bool focusField(Field* field) override {
        focused = field;
        return true;
    }

    Field* focused = nullptr;

private:
    DataSource& source_;
    Field* field_ = nullptr;
    QString typed_;
};

// Returns the what() text of any std::exception the action throws, or an empty string when it
// returns normally. Comparing the result with a message therefore also checks that something was
// thrown. Exceptions not derived from std::exception pass through.
QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Three products in a table opened through the alias, on the storage `kind()` gives.
template <typename Base>
class DataSetFixture : public Base {
protected:
    virtual StorageKind kind() const = 0;

    // The order matters. The skip check runs before any database is made. The en_US locale makes
    // numbers show with a dot, as the expected "1.50" needs. The table gets its alias, definition
    // and source before open(), so it starts on the first row, Caneta.
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(kind());
        db.emplace(TempDatabase::Content::Tables, kind());
        LocaleSettings::setCurrent(LocaleSettings::fromLocale(QLocale("en_US")));
        db->exec("INSERT INTO produto (Produto, Valor, Status) VALUES "
                 "('Caneta', 1.5, 1), ('Lapis', 0.75, 2), ('Papel', 12, 3)");
        produtos.setDatabaseName("nota_fiscal");
        produtos.setDefinition(schema::produto());
        source.setDataSet(&produtos);
        produtos.open();
    }

    // Tests use the display text of Produto on the current record to tell where the cursor stands.
    QString produto() const { return produtos.fieldByName("Produto").displayText(); }

    // Kept optional because the database can only be built in SetUp, once the storage kind is
    // known and the skip check has passed.
    std::optional<TempDatabase> db;
    Table produtos{"Table1"};
    DataSource source;
};

// On each storage.
class DataSetTest : public DataSetFixture<::testing::TestWithParam<StorageKind>> {
protected:
    StorageKind kind() const override { return GetParam(); }
};

// Every TEST_P of DataSetTest runs once for each storage kind this gives as the parameter.
INSTANTIATE_FOR_BOTH_STORAGES(DataSetTest);

// What only one storage can show.
class SqliteDataSetTest : public DataSetFixture<::testing::Test> {
protected:
    StorageKind kind() const override { return StorageKind::Sqlite; }
};

class ServerDataSetTest : public DataSetFixture<::testing::Test> {
protected:
    StorageKind kind() const override { return StorageKind::Server; }
};

// Right after open on a non-empty table, bof is already true. Eof is only set by a move that tries
// to go past the last row, and the cursor then stays on Papel.
TEST_P(DataSetTest, NavigationMarksBeginningAndEnd) {
    EXPECT_TRUE(produtos.bof());
    EXPECT_FALSE(produtos.eof());
    EXPECT_EQ(produto(), "Caneta");

    produtos.next();
    produtos.next();
    EXPECT_EQ(produto(), "Papel");
    EXPECT_FALSE(produtos.eof());  // standing on the last row is not yet the end
    produtos.next();
    EXPECT_TRUE(produtos.eof());
    EXPECT_EQ(produto(), "Papel");

    produtos.prior();
    EXPECT_FALSE(produtos.eof());
    EXPECT_FALSE(produtos.bof());
    // From Lapis only one row lies behind. The request for five steps moves one and returns -1,
    // the distance actually moved, and bof is set.
    EXPECT_EQ(produtos.moveBy(-5), -1);
    EXPECT_TRUE(produtos.bof());
    produtos.last();
    // last() sets eof at once, unlike reaching the last row with next().
    EXPECT_TRUE(produtos.eof());
    EXPECT_EQ(produto(), "Papel");
    // From the last row, five rows are asked for before it and the two that exist come back. None
    // exist after it.
    EXPECT_EQ(produtos.neighbours(5, false).size(), 2u);
    EXPECT_TRUE(produtos.neighbours(5, true).empty());
}

TEST_P(DataSetTest, NeighboursPlaceANewRecordBeforeItsRowOrAtTheEnd) {
    auto names = [](const std::vector<Record>& rows) {
        QStringList list;
        // values[1] holds Produto in the engine's record, read as std::string.
        for (const Record& row : rows) list << QString::fromStdString(std::get<std::string>(row.values[1]));
        return list;
    };
    // A record inserted at Lapis sits before that row: Caneta is before it, and Lapis and Papel
    // come after. Cancel returns to Lapis.
    produtos.next();
    produtos.insert();
    EXPECT_EQ(names(produtos.neighbours(5, false)), QStringList{"Caneta"});
    EXPECT_EQ(names(produtos.neighbours(5, true)), (QStringList{"Lapis", "Papel"}));
    produtos.cancel();
    EXPECT_EQ(produto(), "Lapis");

    produtos.append();
    // An appended record sits past the end. Rows before it are listed nearest first, Papel then
    // Lapis, capped at 2. Cancel returns to the last row.
    EXPECT_EQ(names(produtos.neighbours(2, false)), (QStringList{"Papel", "Lapis"}));
    EXPECT_TRUE(produtos.neighbours(5, true).empty());
    produtos.cancel();
    EXPECT_EQ(produto(), "Papel");
}

// The rows are deleted behind the data set's back, and refresh shows the table empty at both ends.
// edit() on an empty table then starts an insert, and the new record makes isEmpty false.
TEST_P(DataSetTest, EmptyTableIsAtBothEndsAndEditInserts) {
    db->exec("DELETE FROM produto");
    produtos.refresh();
    EXPECT_TRUE(produtos.isEmpty());
    EXPECT_TRUE(produtos.bof());
    EXPECT_TRUE(produtos.eof());

    produtos.edit();
    EXPECT_EQ(produtos.state(), DataSet::State::Insert);
    EXPECT_FALSE(produtos.isEmpty());
}

TEST_P(DataSetTest, SettlingPostsAChangedRecordAndDiscardsAnUnchangedOne) {
    FakeControl control(source);
    produtos.insert();
    control.type(produtos.fieldByName("Produto"), "Borracha");
    // Moving settles the record in two steps. First the control's pending text is written; the
    // record is then modified, so it is posted.
    produtos.next();  // typed text is written, then the record posted
    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Produto = 'Borracha'").size(), 1);

    produtos.first();
    produtos.insert();
    // Nothing was set on this new record, so it counts as unchanged and the move drops it instead
    // of posting it.
    EXPECT_FALSE(produtos.modified());
    produtos.next();
    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    // Four rows: the three seeded ones plus Borracha.
    EXPECT_EQ(db->rows("SELECT * FROM produto").size(), 4);
    EXPECT_EQ(produto(), "Lapis");  // discarded at Caneta, then one step on
}

TEST_P(DataSetTest, PostWritesAndStandsOnTheNewRow) {
    produtos.next();
    produtos.insert();
    // The first row after a record inserted at Lapis is Lapis itself.
    EXPECT_EQ(produtos.neighbours(1, true).front().values[1], engine::Value(std::string("Lapis")));
    produtos.fieldByName("Produto").setText("Cola");
    produtos.fieldByName("Valor").setText("2.5");
    produtos.post();

    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    EXPECT_EQ(produto(), "Cola");
    EXPECT_EQ(produtos.fieldByName("Id_Produto").displayText(), "4");  // given by the engine
    EXPECT_EQ(db->rows("SELECT Id_Produto, Produto, Valor FROM produto WHERE Produto = 'Cola'"),
              QStringList{"4|Cola|2.5"});
}

// Emptying a number through setText("") and through clear() both store SQL NULL.
TEST_P(DataSetTest, ClearingANumberStoresNull) {
    produtos.edit();
    produtos.fieldByName("Status").setText("");
    produtos.fieldByName("Valor").clear();
    produtos.post();
    EXPECT_EQ(db->rows("SELECT Valor, Status FROM produto WHERE Produto = 'Caneta'"),
              QStringList{"NULL|NULL"});
}

// A save writes the fields the user changed; every other value stays as another program stored
// it, type and bytes, also one its field could not hold or give back as it is.
TEST_F(SqliteDataSetTest, APostLeavesEveryValueTheUserDidNotChangeAsItWasStored) {
    // All cases run one after another on the same Lapis row. Each writes one odd value straight
    // through SQL and snapshots it as typeof:hex. After a post through the data set, the snapshot
    // must match exactly.
    const struct {
        const char* column;
        QString stored;  // an SQL literal
    } cases[] = {
        {"Status", "x'00ff10'"},                 // a BLOB in a number column
        {"Status", "9007199254740993"},          // a whole number a double cannot hold
        {"Valor", "'doze reais'"},               // text in a money column
        {"Obs", "'" + QString(130, 'o') + "'"},  // text longer than the column's 100
        {"Obs", "x'c328'"},                      // a BLOB in a text column, not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column + (" = " + c.stored).toStdString());
        db->exec(QString("UPDATE produto SET %1 = %2 WHERE Produto = 'Lapis'")
                    .arg(c.column, c.stored));
        const QString stored =
            QString("SELECT typeof(%1) || ':' || hex(%1) FROM produto WHERE Produto = 'Lapis'")
                .arg(c.column);
        const std::string before = db->rows(stored).join('|').toStdString();

        produtos.first();
        produtos.next();
        // The assertion stops this round if the cursor is not on Lapis, the second row.
        ASSERT_EQ(produto(), "Lapis");
        produtos.edit();
        // The first 20 characters of the literal differ from case to case. Each post therefore
        // really changes Descricao, and only that field.
        produtos.fieldByName("Descricao").setText(c.stored.left(20));
        produtos.post();

        EXPECT_EQ(db->rows(stored).join('|').toStdString(), before);
        EXPECT_EQ(db->rows("SELECT Descricao FROM produto WHERE Produto = 'Lapis'"),
                  QStringList{c.stored.left(20)});
    }
}

// A second table and source are set up here, with a FakeControl on that source, so the focus
// request has somewhere to land.
TEST_P(DataSetTest, RequiredFieldStopsThePostAndTakesTheFocus) {
    Table notas("Table1");
    DataSource notaSource;
    notas.setDatabaseName("nota_fiscal");
    notas.setDefinition(schema::notaFiscal());
    notaSource.setDataSet(&notas);
    FakeControl control(notaSource);
    notas.open();

    notas.insert();
    notas.fieldByName("Numero_NF").setText("15");
    notas.fieldByName("Id_Endereco").setText("3");
    // Id_Cliente is left unset. The post throws, asks the control to focus that field, keeps the
    // Insert state and the typed "15", and writes no row.
    EXPECT_EQ(messageOf([&] { notas.post(); }), "Field 'Id_Cliente' must have a value");
    EXPECT_EQ(control.focused, &notas.fieldByName("Id_Cliente"));
    EXPECT_EQ(notas.state(), DataSet::State::Insert);
    EXPECT_EQ(notas.fieldByName("Numero_NF").displayText(), "15");
    EXPECT_TRUE(db->rows("SELECT * FROM nota_fiscal").isEmpty());

    // Moving away settles, so it fails the same way and stays put.
    EXPECT_EQ(messageOf([&] { notas.first(); }), "Field 'Id_Cliente' must have a value");
    EXPECT_EQ(notas.state(), DataSet::State::Insert);
}

TEST_F(SqliteDataSetTest, FailedPostKeepsStateAndValues) {
    // The trigger makes every UPDATE on produto abort with "refused", so the post reaches the
    // database and fails there.
    db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON produto BEGIN SELECT RAISE(ABORT, 'refused'); END");
    produtos.edit();
    produtos.fieldByName("Produto").setText("Caneta azul");
    EXPECT_TRUE(messageOf([&] { produtos.post(); }).contains("refused"));
    // After the failure, the Edit state, the modified flag and the typed text all remain, while
    // the stored row still reads Caneta.
    EXPECT_EQ(produtos.state(), DataSet::State::Edit);
    EXPECT_TRUE(produtos.modified());
    EXPECT_EQ(produto(), "Caneta azul");
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Id_Produto = 1"), QStringList{"Caneta"});

    // A refused text leaves the field as it was.
    EXPECT_EQ(messageOf([&] { produtos.fieldByName("Valor").setText("abc"); }),
              "'abc' is not a valid floating point value for field 'Valor'");
    // 1.5 shown with two decimals; the rejected "abc" changed nothing.
    EXPECT_EQ(produtos.fieldByName("Valor").editText(), "1.50");

    db->exec("DROP TRIGGER refuse");
    // With the trigger gone, the same pending record posts without being typed again.
    produtos.post();
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Id_Produto = 1"), QStringList{"Caneta azul"});
}

TEST_F(SqliteDataSetTest, WriteLockHeldByAnotherCopyPastTheWaitKeepsTheRecordUntilItIsGone) {
    // One pipe has the child report that it holds the lock. The other keeps the child waiting
    // until the parent has seen the post fail.
    int release[2], held[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(held), 0);
    const pid_t other = ::fork();
    if (other == 0) {  // another copy in the middle of a long write
        sqlite3* raw = nullptr;
        sqlite3_open(db->filePath().toUtf8().constData(), &raw);
        // BEGIN IMMEDIATE takes SQLite's reserved lock at once, so no other connection can write
        // until it ends. The child reports 'n' if it could not take the lock, and the parent's
        // assertion then fails.
        const bool locked = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        (void)!::write(held[1], locked ? "y" : "n", 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
        ::_exit(0);
    }
    char locked = 0;
    // Blocks until the child has tried for the lock, so the post below runs while the lock is
    // surely held.
    ASSERT_EQ(::read(held[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    produtos.edit();
    produtos.fieldByName("Produto").setText("Caneta azul");
    // The post fails with SQLite's message, yet the record stays in Edit with its typed text.
    EXPECT_EQ(messageOf([&] { produtos.post(); }), "database is locked");
    EXPECT_EQ(produtos.state(), DataSet::State::Edit);
    EXPECT_EQ(produto(), "Caneta azul");

    (void)!::write(release[1], "g", 1);
    ::waitpid(other, nullptr, 0);
    // waitpid has returned, so the child has exited and its connection and lock are gone, and this
    // post must go through.
    produtos.post();
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Id_Produto = 1"), QStringList{"Caneta azul"});
}

// Deleting Lapis moves to the following row, Papel. Deleting Papel, the last row, falls back to
// the prior one, Caneta. Deleting the only row leaves the table empty at both ends.
TEST_P(DataSetTest, DeleteMovesToTheNextRowElseThePriorOne) {
    produtos.next();
    produtos.remove();
    EXPECT_EQ(produto(), "Papel");
    produtos.remove();
    EXPECT_EQ(produto(), "Caneta");
    EXPECT_EQ(db->rows("SELECT Produto FROM produto"), QStringList{"Caneta"});
    produtos.remove();
    EXPECT_TRUE(produtos.isEmpty());
    EXPECT_TRUE(produtos.bof() && produtos.eof());
}

// In Edit, remove() deletes the stored Caneta row, not the edited text, and returns to Browse.
TEST_P(DataSetTest, DeleteWhileEditingDeletesTheStoredRowAndWhileInsertingDiscards) {
    produtos.edit();
    produtos.fieldByName("Produto").setText("changed");
    produtos.remove();
    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    EXPECT_EQ(db->rows("SELECT Produto FROM produto"), (QStringList{"Lapis", "Papel"}));

    // In Insert, remove() only drops the new record. No stored row goes, and the cursor returns to
    // Lapis, where the insert began.
    produtos.insert();
    produtos.fieldByName("Produto").setText("Novo");
    produtos.remove();
    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    EXPECT_EQ(produto(), "Lapis");
    EXPECT_EQ(db->rows("SELECT Produto FROM produto"), (QStringList{"Lapis", "Papel"}));
}

TEST_P(DataSetTest, RefreshKeepsThePosition) {
    produtos.next();
    db->exec("UPDATE produto SET Produto = 'Lapis de cor' WHERE Produto = 'Lapis'");
    db->exec("INSERT INTO produto (Produto) VALUES ('Tinta')");
    // Refresh stays on the same record and shows its new name. The row added elsewhere does not
    // move it.
    produtos.refresh();
    EXPECT_EQ(produto(), "Lapis de cor");

    db->exec("DELETE FROM produto WHERE Produto = 'Lapis de cor'");
    produtos.refresh();
    EXPECT_EQ(produto(), "Papel");  // gone: the next row
}

// The UPDATE made after open shows up in edit(), as "2.00", so edit reads the record again.
TEST_P(DataSetTest, EditReReadsUnderALockThatASecondTableCannotTake) {
    db->exec("UPDATE produto SET Valor = 2 WHERE Produto = 'Caneta'");
    produtos.edit();
    EXPECT_EQ(produtos.fieldByName("Valor").editText(), "2.00");

    Table other("Table1");
    other.setDatabaseName("nota_fiscal");
    other.setDefinition(schema::produto());
    other.open();
    // A second Table on the same row in the same process cannot edit or delete it while the first
    // is editing. Both calls throw EngineError and leave the row in place.
    EXPECT_THROW(other.edit(), engine::EngineError);
    EXPECT_EQ(other.state(), DataSet::State::Browse);
    EXPECT_THROW(other.remove(), engine::EngineError);
    EXPECT_EQ(db->rows("SELECT * FROM produto").size(), 3);

    produtos.cancel();  // frees the lock
    other.edit();
    EXPECT_EQ(other.state(), DataSet::State::Edit);
}

// Writing in Browse, and asking for an unknown field, both throw messages prefixed with the
// table's name.
TEST_P(DataSetTest, WritingNeedsEditingState) {
    EXPECT_EQ(messageOf([&] { produtos.fieldByName("Produto").setText("x"); }),
              "Table1: Dataset not in edit or insert mode");
    EXPECT_EQ(messageOf([&] { produtos.fieldByName("Nada"); }), "Table1: Field 'Nada' not found");
    // Field lookup ignores letter case.
    EXPECT_EQ(produtos.findField("VALOR"), &produtos.fieldByName("Valor"));
}

// The pessoa table is replaced with one whose Nome is CHAR(40). Opening fails on that field and
// leaves the table inactive, while the CHAR(50) column added below binds.
TEST(TableOpenTest, BindingFailureLeavesTheTableClosed) {
    TempDatabase db;
    db.exec("DROP TABLE pessoa");
    db.exec("CREATE TABLE pessoa (ID_CLIENTE NUMBER, Id_Pessoa INTEGER, NOME CHAR(40), "
            "Id_Endereco_Padrao NUMBER, Telefone CHAR(10), Obs CHAR(100), Status MONEY)");
    Table pessoas("Table1");
    pessoas.setDatabaseName("C:\\nota_fiscal");
    pessoas.setDefinition(schema::pessoa());
    EXPECT_EQ(messageOf([&] { pessoas.open(); }), "Field 'Nome' is not of the expected type");
    EXPECT_FALSE(pessoas.active());

    db.exec("ALTER TABLE pessoa RENAME COLUMN NOME TO Nome_Antigo");
    db.exec("ALTER TABLE pessoa ADD COLUMN nome CHAR(50)");
    pessoas.open();  // other letter case, a plain integer and money for number all bind
    EXPECT_TRUE(pessoas.active());
    pessoas.close();

    db.exec("ALTER TABLE pessoa DROP COLUMN Telefone");
    // A missing column also fails the open and leaves the table closed.
    EXPECT_EQ(messageOf([&] { pessoas.open(); }), "Table1: Field 'Telefone' not found");
    EXPECT_FALSE(pessoas.active());
}

}  // namespace

// A connection to the server lost under a post: the post fails with the engine's message and
// keeps the record as typed; the next post connects again and writes it.
TEST_F(ServerDataSetTest, ALostConnectionKeepsThePendingRecordAndTheNextPostWritesIt) {
    // The dynamic_cast to a reference throws std::bad_cast unless the alias is on server storage.
    // The query reads the backend process id of the connection the data set uses.
    auto& storage = dynamic_cast<engine::ServerStorage&>(defaultSession().storage("nota_fiscal"));
    const std::string pid = *storage.connection().exec("SELECT pg_backend_pid()").value(0, 0);
    produtos.edit();
    produtos.fieldByName("Produto").setText("Caneta azul");
    // A separate connection ends that backend and waits up to 10000 ms for it to go. The data
    // set's connection is then dead under the pending edit.
    engine::ServerConnection(storage.location())
        .exec("SELECT pg_terminate_backend($1::int, 10000)", {pid});

    EXPECT_TRUE(messageOf([&] { produtos.post(); }).contains("was lost"));
    EXPECT_EQ(produtos.state(), DataSet::State::Edit);
    EXPECT_EQ(produto(), "Caneta azul");
    // The stored row is read through the test's own connection and is unchanged.
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Id_Produto = 1"), QStringList{"Caneta"});

    produtos.post();
    // After the second post the state is back to Browse.
    EXPECT_EQ(produtos.state(), DataSet::State::Browse);
    EXPECT_EQ(db->rows("SELECT Produto FROM produto WHERE Id_Produto = 1"), QStringList{"Caneta azul"});
}
