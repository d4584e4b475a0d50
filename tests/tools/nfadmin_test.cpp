// nfadmin: creating the five tables, refusing an existing database, the demo data, the
// check of a sound and of a damaged database, where a name leads, and the program itself.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "admin.h"
#include "engine/engine_error.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "program_cases.h"
#include "schema.h"
#include "support/temp_database.h"

using testing_support::runProgramCases;
using testing_support::TempDatabase;

namespace {

// Reads the whole file. A file that cannot be opened gives an empty array, so a missing file and
// an empty file compare as equal in the before-and-after checks below.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the engine column type that a table cursor should report for each schema field kind. Text
// fields are read back as Char. Any kind outside the four falls to Other, which then fails the
// comparison.
engine::ColumnType columnTypeOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::AutoIncrement: return engine::ColumnType::AutoIncrement;
    case FieldKind::Number: return engine::ColumnType::Number;
    case FieldKind::Money: return engine::ColumnType::Money;
    case FieldKind::Text: return engine::ColumnType::Char;
    }
    return engine::ColumnType::Other;
}

}  // namespace

// Each table is opened through the SQLite storage on its schema index. Its columns must match the
// schema fields in order, with the same name, type and size, and the table must hold no rows.
TEST(NfadminInit, CreatesTheFiveTablesWithTheirColumnsAndIndexes) {
    TempDatabase temp(TempDatabase::Content::Empty);
    // Neither "new" nor "deeper" exists under the temporary root, so init has to create both
    // folder levels before the database file.
    const std::string folder = temp.root().toStdString() + "/new/deeper";
    nfadmin::initDatabase(folder, false);

    engine::SqliteStorage database(folder);
    for (const TableDef* table : schema::all()) {
        SCOPED_TRACE(table->fileName.toStdString());
        const auto cursor =
            database.openTable(table->fileName.toStdString(), table->indexName.toStdString());
        // Stops this table here on a count mismatch, so the indexed loop below never reads past
        // the cursor's columns.
        ASSERT_EQ(cursor->columns().size(), table->fields.size());
        for (std::size_t i = 0; i < table->fields.size(); ++i) {
            const FieldDef& field = table->fields[i];
            EXPECT_EQ(cursor->columns()[i].name, field.name.toStdString());
            EXPECT_EQ(cursor->columns()[i].type, columnTypeOf(field.kind));
            EXPECT_EQ(cursor->columns()[i].size, field.size);
        }
        // A table whose index name is empty has no key column to check; the others must be keyed
        // on the column named like the index.
        if (!table->indexName.isEmpty()) {
            EXPECT_EQ(cursor->columns()[cursor->keyColumn()].name, table->indexName.toStdString());
        }
        EXPECT_FALSE(cursor->first());
    }
    // Required fields are the data layer's check: the columns themselves take empty values.
    database.execute("insert into endereco (Id_Cliente) values (NULL)");
    database.execute("insert into nota_fiscal (Numero_NF) values (NULL)");
}

// Each case puts a database in a given state. Init with demo rows must then throw a message that
// names the file and the reason, and the file's bytes must not change.
TEST(NfadminInit, RefusesAnExistingDatabaseAndLeavesItAsItWas) {
    struct Case {
        const char* name;
        TempDatabase::Content content;
        const char* setup;  // SQL, or nullptr for a file that is not SQLite
        const char* reason;
    };
    // The second case expects the lower-case name item for a table created as ITEM, so the refusal
    // also catches a table whose name differs only in case.
    const Case cases[] = {
        {"complete database", TempDatabase::Content::Demo, "", "already has the table pessoa"},
        {"one table in another case", TempDatabase::Content::Empty,
         "CREATE TABLE ITEM (x); INSERT INTO ITEM VALUES (42);", "already has the table item"},
        {"not a database", TempDatabase::Content::Empty, nullptr, "is not a database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase temp(c.content);
        // For the Empty content the file is truncated on open. With SQL setup it stays empty until
        // exec creates the table in it. Without setup it is filled with text instead.
        if (c.content == TempDatabase::Content::Empty) {
            QFile file(temp.filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // 17 bytes repeated 300 times give 5100 bytes of plain text. The file is therefore not
            // empty and does not begin with a SQLite header.
            if (!c.setup) file.write(QByteArray("Id_Cliente;Nome\r\n").repeated(300));
            file.close();
            if (c.setup) temp.exec(c.setup);
        }
        // Comparing raw bytes catches any write to the file, including one later rolled back.
        const QByteArray before = bytesOf(temp.filePath());
        try {
            // Demo is requested, so the refusal must come before any table or demo row is written.
            nfadmin::initDatabase(temp.folder().toStdString(), true);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(temp.filePath().toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        // This holds whether or not init threw, so a wrongly accepted init is reported twice: by
        // ADD_FAILURE and by changed bytes.
        EXPECT_EQ(bytesOf(temp.filePath()), before);
    }
}

TEST(NfadminDemo, CustomersAddressesProductsAndTwoInvoices) {
    TempDatabase temp(TempDatabase::Content::Demo);
    EXPECT_EQ(temp.rows("select count(*) from pessoa"), QStringList{"4"});
    EXPECT_EQ(temp.rows("select Id_Cliente from pessoa order by Id_Cliente"),
              (QStringList{"1", "2", "3", "4"}));
    // Every customer has one or two addresses, and its default address is one of them.
    EXPECT_EQ(temp.rows("select count(*) from pessoa pe where "
                        "(select count(*) from endereco en where en.Id_Cliente = pe.Id_Cliente) "
                        "not between 1 and 2 or not exists (select 1 from endereco en where "
                        "en.Id_Endereco = pe.Id_Endereco_Padrao and en.Id_Cliente = pe.Id_Cliente)"),
              QStringList{"0"});
    // At least five products, and at least one price with a fractional part.
    EXPECT_GE(temp.rows("select Produto from produto").size(), 5);
    EXPECT_FALSE(temp.rows("select Valor from produto where Valor <> round(Valor)").isEmpty());
    EXPECT_EQ(temp.rows("select Numero_NF from nota_fiscal order by Numero_NF"),
              (QStringList{"1", "2"}));
    // Invoice 1 is price times quantity per line: 10×1 + 2.5×2 + 1.25×4 = 10 + 5 + 5 = 20. SQLite
    // prints that sum as the real "20.0".
    EXPECT_EQ(temp.rows("select pr.Valor || 'x' || it.Quantidade from item it, produto pr "
                        "where it.Id_Produto = pr.Id_Produto and it.Id_Nota_Fiscal = 1 "
                        "order by it.Id_Item"),
              (QStringList{"10x1", "2.5x2", "1.25x4"}));
    EXPECT_EQ(temp.rows("select sum(pr.Valor * it.Quantidade) from item it, produto pr "
                        "where it.Id_Produto = pr.Id_Produto and it.Id_Nota_Fiscal = 1"),
              QStringList{"20.0"});
    EXPECT_GE(temp.rows("select Id_Item from item where Id_Nota_Fiscal = 2").size(), 2);
    // A name with an accented letter must come back through SQLite unchanged.
    EXPECT_EQ(temp.rows("select Nome from pessoa where Id_Cliente = 2"), QStringList{"João Pereira"});
    // The finished demo database must pass check when reached through the alias.
    EXPECT_TRUE(nfadmin::checkDatabase("nota_fiscal").empty());
}

// Each damage the screens would meet, found by doing what they do: opening each table on its
// index and reading it, running the product list, the add-item INSERT and the report query.
TEST(NfadminCheck, ReportsEachDamageOnItsOwnLine) {
    // Each case applies one damage to a fresh demo database and lists the problems check must
    // report, matched by prefix.
    struct Case {
        const char* damage;
        std::vector<std::string> problems;  // how each line starts, in order; none: still sound
    };
    // The first four damages are tolerated: none, a column renamed only in case, a table rebuilt
    // with other declared types, and an index rebuilt on an expression. Each expects no line.
    const Case cases[] = {
        {"", {}},
        {"ALTER TABLE produto RENAME COLUMN Valor TO VALOR", {}},
        {"DROP TABLE produto; CREATE TABLE produto (Id_Produto INTEGER, Produto CHAR(30), "
         "Descricao CHAR(60), Valor NUMBER, Obs CHAR(100), Status MONEY)",
         {}},
        {"DROP INDEX produto_Produto; CREATE INDEX produto_Produto ON produto (lower(Produto))",
         {}},
        {"DROP TABLE pessoa; CREATE TABLE pessoa (Id_Cliente NUMBER, Id_Pessoa INTEGER PRIMARY "
         "KEY AUTOINCREMENT, Nome CHAR(40), Id_Endereco_Padrao NUMBER, Telefone CHAR(10), "
         "Obs CHAR(100), Status NUMBER)",
         {"pessoa.DB: Field 'Nome' is not of the expected type"}},
        {"ALTER TABLE endereco DROP COLUMN UF",
         {"endereco.DB: Field 'UF' not found",
          "the report query for invoice 1: no such column: en.uf"}},
        {"DROP INDEX Id_Nota_Fiscal",
         {"item.DB: Index 'Id_Nota_Fiscal' does not exist on table 'item'"}},
        {"DROP TABLE nota_fiscal",
         {"nota_fiscal.db: Table 'nota_fiscal' does not exist",
          "the report query for invoice 1: no such table: nota_fiscal"}},
        {"DROP TABLE item; CREATE TABLE item (Id_Item INTEGER PRIMARY KEY, Id_Nota_Fiscal NUMBER, "
         "Id_Produto NUMBER, Quantidade NUMBER, Status NUMBER) WITHOUT ROWID; "
         "CREATE INDEX Id_Nota_Fiscal ON item (Id_Nota_Fiscal); "
         "INSERT INTO item VALUES (1, 1, 1, 2, NULL)",
         {"item.DB: no such column: rowid",
          "the add-item INSERT: NOT NULL constraint failed: item.Id_Item"}},
        {"ALTER TABLE item RENAME TO item_rows; CREATE VIEW item AS SELECT * FROM item_rows",
         {"item.DB: Table 'item' does not exist",
          "the add-item INSERT: cannot modify item because it is a view"}},
        {"DROP INDEX Id_Cliente; CREATE INDEX Id_Cliente ON endereco (Id_Cliente + 0)",
         {"endereco.DB: Index 'Id_Cliente' of table 'endereco' does not start with a column"}},
        {"DROP INDEX Id_Nota_Fiscal; "
         "CREATE INDEX Id_Nota_Fiscal ON item (Id_Nota_Fiscal) WHERE Id_Nota_Fiscal > 1",
         {"item.DB: no query solution"}},
    };
    // A new demo database for each case, so no damage carries into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        TempDatabase temp(TempDatabase::Content::Demo);
        // The empty damage string is skipped by testing its first character.
        if (*c.damage) temp.exec(c.damage);
        const std::vector<std::string> problems = nfadmin::checkDatabase("nota_fiscal");
        // The counts must agree before the lines are indexed. On a mismatch the first reported
        // problem, or "no problem", explains it.
        ASSERT_EQ(problems.size(), c.problems.size())
            << (problems.empty() ? std::string("no problem") : problems.front());
        // rfind(prefix, 0) == 0 is a starts-with test: only the start of each line is fixed and
        // the rest may vary.
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
    // Nothing the check ran stays written.
    TempDatabase temp(TempDatabase::Content::Demo);
    // Check runs the add-item INSERT, so the item rows read before it must equal those read after.
    const QStringList items = temp.rows("SELECT * FROM item");
    EXPECT_TRUE(nfadmin::checkDatabase("nota_fiscal").empty());
    EXPECT_EQ(temp.rows("SELECT * FROM item"), items);
}

TEST(NfadminCheck, FindsADamagedFileAndAnAliasAwayFromTheFolder) {
    TempDatabase temp(TempDatabase::Content::Demo);
    {
        // Overwrites every page after the schema page.
        QFile file(temp.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Everything from byte 4096 onward is overwritten with one repeated byte, so the file
        // keeps its length but loses its contents.
        const qint64 size = file.size();
        file.seek(4096);
        file.write(QByteArray(size - 4096, '\x5a'));
    }
    // The same database is named here by drive and folder instead of by alias.
    const std::vector<std::string> problems = nfadmin::checkDatabase("C:\\nota_fiscal");
    ASSERT_FALSE(problems.empty());
    // The integrity finding comes first; further lines may follow it.
    EXPECT_EQ(problems[0].rfind("integrity: ", 0), 0u) << problems[0];

    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The alias nota_fiscal now leads to C:\copy, a folder other than the one the TempDatabase
    // made.
    config.write("[Drives]\nC=" + temp.root().toUtf8() + "\n[Aliases]\nnota_fiscal=C:\\copy\n");
    config.close();
    // An empty database is created in that folder so the alias reaches a real database. The single
    // problem reported is then that the two are different databases.
    nfadmin::initDatabase(temp.root().toStdString() + "/copy", false);
    const std::vector<std::string> aliasProblems = nfadmin::checkDatabase("nota_fiscal");
    ASSERT_EQ(aliasProblems.size(), 1u);
    EXPECT_NE(aliasProblems[0].find("are different databases"), std::string::npos);
}

// An alias that leads to the database's folder under another spelling is that database, and
// the folder is printed without doubled or trailing slashes.
TEST(NfadminCheck, AnAliasSpeltAnotherWayToTheFolderIsTheSameDatabase) {
    TempDatabase temp(TempDatabase::Content::Demo);
    // A symbolic link named atalho points to the database folder. It is the third spelling below,
    // next to a trailing slash and doubled slashes.
    ASSERT_TRUE(QFile::link(temp.folder(), temp.root() + "/atalho"));
    const QString spellings[] = {temp.folder() + "/", temp.root() + "//nota_fiscal//",
                                 temp.root() + "/atalho"};
    for (const QString& alias : spellings) {
        SCOPED_TRACE(alias.toStdString());
        QFile config(temp.configPath());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write("[Drives]\nC=" + temp.root().toUtf8() + "\n[Aliases]\nnota_fiscal=" +
                     alias.toUtf8() + "\n");
        config.close();
        // Each spelling must resolve to the same database. The printed paths must contain no
        // doubled slash, and the folder must not end with a slash.
        const std::vector<std::string> problems = nfadmin::checkDatabase("nota_fiscal");
        EXPECT_TRUE(problems.empty()) << problems.front();
        const nfadmin::Location location = nfadmin::where("nota_fiscal");
        EXPECT_EQ(location.file.find("//"), std::string::npos) << location.file;
        EXPECT_FALSE(location.folder.ends_with('/')) << location.folder;
    }
}

TEST(NfadminWhere, ResolvesAliasesAndFolders) {
    TempDatabase temp(TempDatabase::Content::Empty);
    // Alias names match in any case, a drive path may name the alias's folder, and a lower-case
    // drive letter maps subfolders under the drive's root. The file is always database.sqlite3 in
    // the folder.
    const std::pair<const char*, QString> cases[] = {
        {"nota_fiscal", temp.folder()},
        {"NOTA_FISCAL", temp.folder()},
        {"C:\\nota_fiscal", temp.folder()},
        {"c:\\Arquivo\\2024", temp.root() + "/Arquivo/2024"},
    };
    for (const auto& [name, folder] : cases) {
        const nfadmin::Location location = nfadmin::where(name);
        EXPECT_EQ(QString::fromStdString(location.folder), folder) << name;
        EXPECT_EQ(QString::fromStdString(location.file), folder + "/database.sqlite3") << name;
    }
    // A name that is neither an alias nor a drive path throws EngineError.
    EXPECT_THROW(nfadmin::where("estoque"), engine::EngineError);
}

// A database on a server: where prints the server, the database and the user libpq would use,
// and the commands that work on files refuse it by name.
TEST(NfadminWhere, ADatabaseOnAServerIsPrintedAsServerDatabaseAndUser) {
    TempDatabase temp(TempDatabase::Content::Empty);
    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Drives C and S are server URIs, one by host name and one by socket directory with a port.
    // The alias caixa is a full URI that carries its own user.
    config.write("[Drives]\nC=postgresql://loja-srv\nS=postgresql://?host=/run/pg&port=5433\n"
                 "[Aliases]\nnota_fiscal=C:\\nota_fiscal\n"
                 "caixa=postgresql://caixa@loja-srv/vendas?sslmode=require\n");
    config.close();
    // PGUSER is saved here and put back at the end, because every case without a user in its URI
    // expects the user balcao from the environment.
    const QByteArray previousUser = qgetenv("PGUSER");
    qputenv("PGUSER", "balcao");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"nota_fiscal", {"server: loja-srv", "database: nota_fiscal", "user: balcao"}},
        {"C:\\Arquivo", {"server: loja-srv", "database: Arquivo", "user: balcao"}},
        {"S:\\estoque", {"server: /run/pg:5433", "database: estoque", "user: balcao"}},
        {"caixa", {"server: loja-srv", "database: vendas", "user: caixa"}},
    };
    // A socket directory is printed with its port, as /run/pg:5433. The user written in the caixa
    // URI wins over PGUSER.
    for (const Case& c : cases) EXPECT_EQ(nfadmin::describeWhere(c.name), c.lines) << c.name;
    // where gives a folder and file, so a server database must be refused with a message saying it
    // is on a server.
    try {
        nfadmin::where("nota_fiscal");
        ADD_FAILURE() << "a server database has no folder";
    } catch (const engine::EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("on a server"), std::string::npos) << error.what();
    }
    // isNull tells an unset variable from one set to empty, so the environment is restored exactly
    // as it was found.
    if (previousUser.isNull()) qunsetenv("PGUSER");
    else qputenv("PGUSER", previousUser);
}

// In these cases, status 0 is success, 1 a failure of the command, and 2 a usage error. The usage
// errors include no command, an unknown word or option, and too many or too few arguments.
TEST(NfadminProgram, ExitStatusAndMessages) {
    TempDatabase temp(TempDatabase::Content::Demo);
    runProgramCases({
        {{"where"}, 0, temp.folder() + "\n" + temp.filePath() + "\n", ""},
        {{"check"}, 0, temp.filePath() + ": ok", ""},
        {{"init"}, 1, "", "already has the table pessoa"},
        {{"init", "--demo", "C:\\segunda"}, 0, "Created " + temp.root() + "/segunda", ""},
        {{"check", "C:\\segunda"}, 0, ": ok", ""},
        {{}, 2, "", "Usage: nfadmin"},
        {{"bogus"}, 2, "", "Usage: nfadmin"},
        {{"where", "a", "b"}, 2, "", "Usage: nfadmin"},
        {{"check", "--fast"}, 2, "", "Usage: nfadmin"},
        {{"where", "estoque"}, 1, "", "Unknown database alias: estoque"},
        {{"check", "Z:\\x"}, 1, "", "Drive Z: is not mapped"},
        {{"check", "C:\\faltando"}, 1, "", "Database folder does not exist"},
        {{"--version"}, 0, "nfadmin (notafiscal) ", ""},
        {{"--help"}, 0, "Exit status: 0 success, 1 failure", ""},
        {{"-h"}, 0, "restore FILE [DATABASE]", ""},
        {{"backup", "--help"}, 0, "Usage: nfadmin backup [DATABASE] FILE", ""},
        {{"help", "restore"}, 0, "Usage: nfadmin restore FILE [DATABASE]", ""},
        {{"report", "-h"}, 0, "Usage: nfadmin report NUMBER --pdf FILE", ""},
        {{"backup"}, 2, "", "Usage: nfadmin backup"},
        {{"restore", "a", "b", "c"}, 2, "", "Usage: nfadmin restore"},
        {{"backup", "--fast", "x"}, 2, "", "Usage: nfadmin backup"},
        {{"help", "bogus"}, 2, "", "Usage: nfadmin"},
    });
    // The init of C:\segunda created its file under the drive's root.
    EXPECT_TRUE(QFile::exists(temp.root() + "/segunda/database.sqlite3"));

    // A malformed engine configuration: the initialisation message, then what is wrong.
    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The configuration's third line, "nonsense", is neither a section nor a key, so the expected
    // message names that line.
    config.write("[Drives]\nC=" + temp.root().toUtf8() + "\nnonsense\n");
    config.close();
    QProcess program;
    // The program is run directly so that only its error output is inspected. The engine failure
    // must come first, followed by the file and line at fault.
    program.start(NFADMIN_PROGRAM, {"where"});
    // Allows the program up to 60 seconds to finish.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(err.contains("initialize the database engine (error $2109)")) << err.toStdString();
    EXPECT_TRUE(err.contains(temp.configPath() + ", line 3")) << err.toStdString();
}

// A usage error names the word refused before the usage of the command it was given to.
TEST(NfadminProgram, AUsageErrorNamesTheWordItRefused) {
    // Each refusal names the word it rejected, then gives the usage of the command it was given
    // to. An option after --help still shows help with status 0.
    TempDatabase temp(TempDatabase::Content::Demo);
    runProgramCases({
        {{"bogus"}, 2, "", "nfadmin: unknown command 'bogus'\nUsage: nfadmin COMMAND"},
        {{"--bogus"}, 2, "", "nfadmin: unknown option '--bogus'\nUsage: nfadmin COMMAND"},
        {{"-x"}, 2, "", "nfadmin: unknown option '-x'\nUsage: nfadmin COMMAND"},
        {{"help", "bogus"}, 2, "", "nfadmin: unknown command 'bogus'\nUsage: nfadmin COMMAND"},
        {{"check", "--fast"}, 2, "", "nfadmin: unknown option '--fast'\nUsage: nfadmin check"},
        {{"init", "--demo", "--empty"}, 2, "", "nfadmin: unknown option '--empty'\nUsage: nfadmin init"},
        {{"where", "a", "b"}, 2, "", "nfadmin: unexpected argument 'b'\nUsage: nfadmin where"},
        {{"backup"}, 2, "", "nfadmin: FILE is missing\nUsage: nfadmin backup"},
        {{"restore", "a", "b", "c"}, 2, "", "nfadmin: unexpected argument 'c'\nUsage: nfadmin restore"},
        {{"report", "1", "--html", "x"}, 2, "", "nfadmin: unknown option '--html'\nUsage: nfadmin report"},
        {{"report", "1", "--text"}, 2, "", "nfadmin: FILE is missing\nUsage: nfadmin report"},
        {{"report", "1", "x.txt"}, 2, "", "nfadmin: --pdf or --text is missing\n"},
        {{"report", "1", "--text", "x.txt", "a", "b"}, 2, "", "nfadmin: unexpected argument 'b'\n"},
        {{"init", "--demo", "--help"}, 0, "Usage: nfadmin init", ""},
    });
    // None of the refused report commands may have written x.txt in the current directory.
    EXPECT_FALSE(QFile::exists("x.txt"));
}

// The report command takes a DATABASE as every other command does: here a folder path.
TEST(NfadminProgram, ReportsFromTheDatabaseNamed) {
    TempDatabase temp(TempDatabase::Content::Demo);
    // The first case writes the report from a folder path and prints a one-page count. The second
    // names a missing folder and must fail with status 1.
    const QString text = temp.root() + "/nota1.txt";
    runProgramCases({
        {{"report", "1", "--text", text, temp.folder()}, 0, "Wrote " + text + " (1 page)", ""},
        {{"report", "1", "--text", text, temp.root() + "/faltando"}, 1, "",
         "Database folder does not exist"},
    });
    // The written text must contain the report's heading.
    EXPECT_TRUE(bytesOf(text).contains("Nota Fiscal")) << bytesOf(text).toStdString();
}

// A server URI that the configuration refuses is shown with its password masked: the whole
// message, to its end, holds no password.
TEST(NfadminProgram, NoMessageShowsAPasswordOfTheConfiguration) {
    TempDatabase temp(TempDatabase::Content::Empty);
    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The URI carries a password and a query parameter that the configuration refuses. The
    // expected message shows the URI with *** in place of the password, and ends right after the
    // refused parameter's name.
    config.write("[Drives]\nC = postgresql://loja-srv?password=segredo&bogus=1\n");
    config.close();
    runProgramCases({
        {{"where"}, 1, "",
         "engine.ini, line 2: drive C: 'postgresql://loja-srv?password=***&bogus=1' is not a "
         "server URI: invalid URI query parameter: \"bogus\"\n"},
    });
}
