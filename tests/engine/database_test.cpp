// Opening a database folder: missing folder or file, a file that is not SQLite, a read-only
// file or folder, and how tables, columns and indexes are found.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/engine_error.h"
#include "engine/result_set.h"
#include "engine/sqlite/network_filesystem.h"
#include "engine/table_cursor.h"
#include "engine_fixture.h"

using engine::Column;
using engine::ColumnType;
using engine::EngineError;
using engine_testing::EngineFolder;

namespace {

// Expects `action` to fail with `code` and a message containing `text`.
template <typename Action>
void expectEngineError(Action action, int code, const std::string& text) {
    // Only EngineError is caught here, so any other exception escapes to gtest, which fails the
    // test and reports that exception.
    try {
        action();
        ADD_FAILURE() << "no error; expected " << text;
    } catch (const EngineError& error) {
        EXPECT_EQ(error.code(), code) << error.what();
        // The message is checked by substring search, so `text` may be a path or a phrase found
        // anywhere in what().
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
}

}  // namespace

// Two failures are told apart: a folder that does not exist gives kFolderMissing naming the
// folder, and an existing folder without the file gives kDatabaseMissing naming the full file
// path.
TEST(SqliteStorage, MissingFolderOrFileIsNamedAndNothingIsCreated) {
    EngineFolder base;
    const std::string missingFolder = base.folder() + "/nowhere";
    expectEngineError([&] { engine::SqliteStorage db(missingFolder); }, engine::code::kFolderMissing,
                      missingFolder);

    ::mkdir(missingFolder.c_str(), 0755);
    // The expected path is the folder plus database.sqlite3, the same name EngineFolder::file()
    // builds from SqliteStorage::kFileName.
    const std::string missingFile = missingFolder + "/database.sqlite3";
    expectEngineError([&] { engine::SqliteStorage db(missingFolder); }, engine::code::kDatabaseMissing,
                      missingFile);
    struct stat info {};
    // A non-zero result from stat means the path does not exist, so the failed open left no empty
    // database behind, as a plain sqlite3_open would have.
    EXPECT_NE(::stat(missingFile.c_str(), &info), 0) << "the open created a file";
}

TEST(SqliteStorage, FileThatIsNotSqliteIsRefusedAndLeftUntouched) {
    EngineFolder base;
    std::string text;
    // Each line is 24 bytes, so the file holds 4800 bytes, well past SQLite's 100-byte header, and
    // none of it is a valid header.
    for (int i = 0; i < 200; ++i) text += "Numero_NF;Data;Cliente\r\n";
    // Binary mode writes each \r\n exactly as given, so the later byte comparison with `text` is
    // exact.
    std::ofstream(base.file(), std::ios::binary | std::ios::trunc) << text;

    expectEngineError([&] { base.open(); }, engine::code::kNotADatabase,
                      base.file() + " is not a database file");
    // Equal bytes show that the refused open wrote nothing into the file.
    EXPECT_EQ(engine_testing::fileBytes(base.file()), text);
    struct stat info {};
    // No rollback journal may be left beside the file either.
    EXPECT_NE(::stat((base.file() + "-journal").c_str(), &info), 0);
}

TEST(SqliteStorage, WritableFileUsesDurableSettings) {
    EngineFolder base;
    const auto db = base.open();
    EXPECT_FALSE(db->readOnly());
    auto pragma = [&](const char* name) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db->handle(), name, -1, &statement, nullptr);
        sqlite3_step(statement);
        const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(pragma("PRAGMA synchronous"), "2");  // FULL
    // The busy timeout is 5000 ms, so a locked file is waited on for up to five seconds before an
    // error.
    EXPECT_EQ(pragma("PRAGMA busy_timeout"), "5000");
}

TEST(SqliteStorage, RollbackFileSwitchesToTheLogUnlessAnotherProgramHoldsIt) {
    EngineFolder base;
    // The file starts in rollback-journal mode with one row, so the engine has something to switch
    // and something to read.
    base.exec("PRAGMA journal_mode=DELETE; CREATE TABLE produto (Produto CHAR(30));"
              "INSERT INTO produto VALUES ('Caneta');");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(base.file().c_str(), &other), SQLITE_OK);
    sqlite3_stmt* reading = nullptr;
    sqlite3_prepare_v2(other, "SELECT * FROM produto", -1, &reading, nullptr);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);  // holds a read lock on the file

    {
        // The engine opens while the other connection still reads; it must stay writable and
        // usable even though it cannot change the journal mode now.
        const auto db = base.open();
        EXPECT_FALSE(db->readOnly());
        EXPECT_TRUE(db->openTable("produto.db")->first());
        // scalar uses its own connection, and the journal mode it reports belongs to the file, so
        // "delete" shows the switch did not happen.
        EXPECT_EQ(base.scalar("PRAGMA journal_mode"), "delete");
    }
    sqlite3_finalize(reading);
    sqlite3_close(other);
    // With the reader gone, a fresh open switches the file; WAL mode persists in the file, so the
    // separate connection below sees "wal".
    base.open();
    EXPECT_EQ(base.scalar("PRAGMA journal_mode"), "wal");
}

// Filesystem type numbers map to a name for network filesystems and to an empty string for local
// ones; two different numbers both give SMB.
TEST(SqliteStorage, NetworkFilesystemsAreToldFromLocalOnes) {
    const std::pair<long, const char*> cases[] = {
        {0x6969, "NFS"},         {0x517B, "SMB"}, {static_cast<long>(0xFE534D42L), "SMB"},
        {static_cast<long>(0xFF534D42L), "CIFS"}, {0xEF53, ""},  // ext4
        {0x01021994, ""},        // tmpfs
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(engine::networkFilesystemName(type), name);
    // The root folder is expected to be local, so the lookup by path gives an empty name.
    EXPECT_EQ(engine::networkFilesystemOf("/"), "");
}

// Runs once with only the file read-only and once with only the folder read-only; both must be
// detected.
TEST(SqliteStorage, ReadOnlyFileOrFolderOpensReadOnlyAndRefusesWrites) {
    for (const bool lockFolder : {false, true}) {
        SCOPED_TRACE(lockFolder ? "read-only folder" : "read-only file");
        EngineFolder base;
        base.exec("CREATE TABLE produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "Produto CHAR(30)); INSERT INTO produto (Produto) VALUES ('Caneta');");
        // The bytes are taken before the permissions change, to prove later that nothing was
        // written.
        const std::string before = engine_testing::fileBytes(base.file());
        ::chmod(lockFolder ? base.folder().c_str() : base.file().c_str(), lockFolder ? 0555 : 0444);

        {
            const auto db = base.open();
            EXPECT_TRUE(db->readOnly());
            const auto table = db->openTable("produto.db");
            EXPECT_FALSE(table->modifiable());
            ASSERT_TRUE(table->first());
            // values[1] is Produto, since Id_Produto is column 0.
            EXPECT_EQ(std::get<std::string>(table->first()->values[1]), "Caneta");
            const auto row = *table->first();
            // Every kind of write is refused with kReadOnly, including a lock and raw SQL, while
            // reading still works.
            expectEngineError([&] { table->insert({{}, std::string("Lápis")}); },
                              engine::code::kReadOnly, "read-only");
            expectEngineError([&] { table->update(row.rowid, row.values); },
                              engine::code::kReadOnly, "read-only");
            expectEngineError([&] { table->remove(row.rowid); }, engine::code::kReadOnly,
                              "read-only");
            expectEngineError([&] { table->lock(row.rowid); }, engine::code::kReadOnly,
                              "read-only");
            expectEngineError([&] { db->execute("insert into produto (produto) values ('x')"); },
                              engine::code::kReadOnly, "read-only");
            // count(*) yields one row, so the select ran even though writes cannot.
            EXPECT_EQ(db->select("select count(*) from produto")->size(), 1u);
        }
        ::chmod(base.folder().c_str(), 0755);
        ::chmod(base.file().c_str(), 0644);
        // The permissions were restored first, so the temporary folder can be removed; equal bytes
        // show no refused write reached the file.
        EXPECT_EQ(engine_testing::fileBytes(base.file()), before);
    }
}

TEST(SqliteStorage, TablesAreFoundByFileNameWithoutRegardToCase) {
    EngineFolder base;
    base.exec("CREATE TABLE Nota_Fiscal (Numero_NF NUMBER)");
    const auto db = base.open();
    // One trailing ".db" in any case is dropped, and the bare name matches too; the table keeps
    // its declared spelling.
    for (const char* name : {"nota_fiscal.db", "NOTA_FISCAL.DB", "Nota_Fiscal"})
        EXPECT_EQ(db->openTable(name)->tableName(), "Nota_Fiscal") << name;
    // Only the final ".db" is removed, so "nota_fiscal.x" is looked up, is missing, and is named
    // in the message.
    expectEngineError([&] { db->openTable("nota_fiscal.x.db"); }, engine::code::kTableMissing,
                      "nota_fiscal.x");
    expectEngineError([&] { db->openTable("pessoa.DB"); }, engine::code::kTableMissing, "pessoa");
    // The second argument names an index; no index called "Numero" exists, so the error is
    // kIndexMissing.
    expectEngineError([&] { db->openTable("nota_fiscal.db", "Numero"); },
                      engine::code::kIndexMissing, "Numero");
}

TEST(SqliteStorage, DeclaredTypesGiveColumnTypesAndSizes) {
    EngineFolder base;
    base.exec(
        "CREATE TABLE t (Id INTEGER PRIMARY KEY AUTOINCREMENT, Whole INTEGER, Amount NUMBER, "
        "F FLOAT, R real, D DOUBLE, Price MONEY, Name CHAR(50), V varchar ( 10 ), "
        "Free TEXT, Untyped, Spaced CHAR ( 7 ), Zero CHAR(0), Long CHAR(123456), N NCHAR(5))");
    base.exec("CREATE TABLE plain (Id INTEGER PRIMARY KEY, Name CHAR(8))");
    const auto db = base.open();
    // Type words match in any case and with spaces inside the parentheses; FLOAT, real and DOUBLE
    // all give Number; CHAR(n) and varchar(n) give Char of size n; CHAR(123456), NCHAR, TEXT and a
    // missing type give Other.
    const std::vector<Column> expected{
        {"Id", ColumnType::AutoIncrement, 0}, {"Whole", ColumnType::Integer, 0},
        {"Amount", ColumnType::Number, 0},    {"F", ColumnType::Number, 0},
        {"R", ColumnType::Number, 0},         {"D", ColumnType::Number, 0},
        {"Price", ColumnType::Money, 0},      {"Name", ColumnType::Char, 50},
        {"V", ColumnType::Char, 10},          {"Free", ColumnType::Other, 0},
        {"Untyped", ColumnType::Other, 0},    {"Spaced", ColumnType::Char, 7},
        {"Zero", ColumnType::Char, 0},        {"Long", ColumnType::Other, 0},
        {"N", ColumnType::Other, 0},
    };
    const auto table = db->openTable("t.db");
    ASSERT_EQ(table->columns().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table->columns()[i].name, expected[i].name);
        EXPECT_EQ(table->columns()[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(table->columns()[i].size, expected[i].size) << expected[i].name;
    }
    // Lookup ignores case: PRICE finds Price at index 6 (Id 0, Whole 1, Amount 2, F 3, R 4, D 5);
    // an unknown name gives -1.
    EXPECT_EQ(table->columnIndex("PRICE"), 6);
    EXPECT_EQ(table->columnIndex("nothing"), -1);
    // An INTEGER PRIMARY KEY without AUTOINCREMENT is a plain Integer, unlike Id in table t.
    EXPECT_EQ(db->openTable("plain.db")->columns()[0].type, ColumnType::Integer);
}
