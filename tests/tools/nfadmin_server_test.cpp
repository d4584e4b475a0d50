// nfadmin on a database of the throwaway server: init lays the tables out as the engine reads
// them (read back from the server's catalog), refuses a database that has them, writes the same
// demo rows as on SQLite, and leaves the database as it was when anything fails; backup and
// restore point to the server's own tools.
#include <map>

#include <QFile>
#include <gtest/gtest.h>

#include "admin.h"
#include "engine/server/server_connection.h"
#include "program_cases.h"
#include "report_query.h"
#include "schema.h"
#include "support/temp_database.h"
#include "support/test_server.h"

using testing_support::runProgramCases;
using testing_support::TempDatabase;
using testing_support::TestServerDatabase;

namespace {

// Each row's values joined by '|', NULL as "NULL", as TempDatabase::rows gives them.
QStringList rowsOf(engine::ServerConnection& connection, const std::string& sql,
                   const engine::ServerConnection::Parameters& parameters = {}) {
    const engine::ServerResult result = connection.exec(sql, parameters);
    QStringList rows;
    for (int row = 0; row < result.rows(); ++row) {
        QStringList values;
        for (int column = 0; column < result.columns(); ++column)
            values << QString::fromStdString(result.value(row, column).value_or("NULL"));
        rows << values.join('|');
    }
    return rows;
}

// What the database holds besides its rows: every relation and type of its schema, and its own
// settings for new sessions.
QStringList catalogOf(engine::ServerConnection& connection) {
    return rowsOf(connection,
                  "SELECT 'relation ' || relname || ' ' || relkind::text FROM pg_class "
                  "WHERE relnamespace = 'public'::regnamespace UNION ALL "
                  "SELECT 'type ' || typname FROM pg_type "
                  "WHERE typnamespace = 'public'::regnamespace UNION ALL "
                  "SELECT 'setting ' || unnest(setconfig) FROM pg_db_role_setting "
                  "WHERE setdatabase = (SELECT oid FROM pg_database "
                  "WHERE datname = current_database()) ORDER BY 1");
}

// The engine configuration of the TempDatabase maps drive C to the test server, so that
// C:\<database> names a database on it.
void mapDriveToTheServer(const TempDatabase& temp) {
    QFile config(temp.configPath());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write("[Drives]\nC = " + QByteArray::fromStdString(TestServerDatabase::serverUri()) +
                 "\n");
}

std::string autoIncrementColumn(const TableDef& table) {
    for (const FieldDef& field : table.fields)
        if (field.kind == FieldKind::AutoIncrement) return field.name.toStdString();
    return {};
}

// Numbers in one spelling ("10.0" from SQLite, "10" from the server), texts as they are.
QStringList numbersAlike(const QStringList& rows) {
    QStringList alike;
    for (const QString& row : rows) {
        QStringList values = row.split('|');
        for (QString& value : values) {
            bool number = false;
            const double parsed = value.toDouble(&number);
            if (number) value = QString::number(parsed, 'g', 17);
        }
        alike << values.join('|');
    }
    return alike;
}

}  // namespace

// Every column and index of the five tables, from the server's catalog: lower-case names with
// the declared spelling as comment, the kinds' types, the identities (each autoincrement unique,
// as SQLite's autoincrement key is), no NOT NULL beyond them,
// text compared byte by byte, and the indexes in SQLite's order (empty keys first, then by row).
TEST(NfadminServerInit, LaysTheTablesOutAsTheEngineReadsThem) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    nfadmin::initServerDatabase(database.location(), false);
    engine::ServerConnection connection(database.location());

    auto expectedType = [](const FieldDef& field) -> QString {
        switch (field.kind) {
        case FieldKind::AutoIncrement: return "integer|d|t";
        case FieldKind::Number: return "double precision||f";
        case FieldKind::Money: return "nf_money||f";
        case FieldKind::Text: return QString("character varying(%1)||f").arg(field.size);
        }
        return {};
    };
    const std::map<std::string, QStringList> indexes{
        {"pessoa",
         {"CREATE UNIQUE INDEX pessoa_id_pessoa_as_number ON public.pessoa USING btree (((id_pessoa)::double precision))|NULL",
          "CREATE UNIQUE INDEX pessoa_id_pessoa_key ON public.pessoa USING btree (id_pessoa)|NULL",
          "CREATE UNIQUE INDEX pessoa_pkey ON public.pessoa USING btree (nf_rowid)|NULL"}},
        {"endereco",
         {"CREATE INDEX id_cliente ON public.endereco USING btree (id_cliente NULLS FIRST, "
          "nf_rowid)|Id_Cliente",
          "CREATE UNIQUE INDEX endereco_id_endereco_as_number ON public.endereco USING btree (((id_endereco)::double precision))|NULL",
          "CREATE UNIQUE INDEX endereco_id_endereco_key ON public.endereco USING btree (id_endereco)|NULL",
          "CREATE UNIQUE INDEX endereco_pkey ON public.endereco USING btree (nf_rowid)|NULL"}},
        {"produto",
         {"CREATE INDEX produto_produto ON public.produto USING btree (produto NULLS FIRST, "
          "nf_rowid)|produto_Produto",
          "CREATE UNIQUE INDEX produto_id_produto_as_number ON public.produto USING btree (((id_produto)::double precision))|NULL",
          "CREATE UNIQUE INDEX produto_id_produto_key ON public.produto USING btree (id_produto)|NULL",
          "CREATE UNIQUE INDEX produto_pkey ON public.produto USING btree (nf_rowid)|NULL"}},
        {"nota_fiscal",
         {"CREATE UNIQUE INDEX nota_fiscal_id_nota_fiscal_as_number ON public.nota_fiscal USING btree (((id_nota_fiscal)::double precision))|NULL",
          "CREATE UNIQUE INDEX nota_fiscal_id_nota_fiscal_key ON public.nota_fiscal USING btree (id_nota_fiscal)|NULL",
          "CREATE UNIQUE INDEX nota_fiscal_pkey ON public.nota_fiscal USING btree (nf_rowid)|NULL"}},
        {"item",
         {"CREATE INDEX id_nota_fiscal ON public.item USING btree (id_nota_fiscal NULLS FIRST, "
          "nf_rowid)|Id_Nota_Fiscal",
          "CREATE UNIQUE INDEX item_id_item_as_number ON public.item USING btree (((id_item)::double precision))|NULL",
          "CREATE UNIQUE INDEX item_id_item_key ON public.item USING btree (id_item)|NULL",
          "CREATE UNIQUE INDEX item_pkey ON public.item USING btree (nf_rowid)|NULL"}},
    };
    for (const TableDef* table : schema::all()) {
        const std::string name = table->sqlName().toStdString();
        SCOPED_TRACE(name);
        QStringList columns{"nf_rowid|bigint|a|t|NULL|NULL"};
        for (const FieldDef& field : table->fields)
            columns << field.name.toLower() + '|' + expectedType(field) + '|' + field.name + '|' +
                           (field.kind == FieldKind::Text ? "C" : "NULL");
        EXPECT_EQ(rowsOf(connection,
                         "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity, "
                         "a.attnotnull, col_description(a.attrelid, a.attnum), co.collname "
                         "FROM pg_attribute a LEFT JOIN pg_collation co ON co.oid = a.attcollation "
                         "WHERE a.attrelid = $1::regclass AND a.attnum > 0 AND NOT a.attisdropped "
                         "ORDER BY a.attnum",
                         {name}),
                  columns);
        EXPECT_EQ(rowsOf(connection,
                         "SELECT pg_get_indexdef(indexrelid), obj_description(indexrelid, "
                         "'pg_class') FROM pg_index WHERE indrelid = $1::regclass ORDER BY 1",
                         {name}),
                  indexes.at(name));
        EXPECT_EQ(rowsOf(connection, "SELECT count(*) FROM " + name), QStringList{"0"});
    }
    EXPECT_EQ(rowsOf(connection, "SELECT format_type(typbasetype, NULL) FROM pg_type "
                                 "WHERE typname = 'nf_money' AND typtype = 'd'"),
              QStringList{"double precision"});
    // Required fields are the data layer's check: the columns themselves take empty values,
    // and the autoincrement column is filled by the server.
    EXPECT_EQ(rowsOf(connection, "INSERT INTO endereco (id_cliente) VALUES (NULL) "
                                 "RETURNING id_endereco, nf_rowid"),
              QStringList{"1|1"});
    EXPECT_EQ(rowsOf(connection, "INSERT INTO nota_fiscal (numero_nf) VALUES (NULL) "
                                 "RETURNING id_nota_fiscal"),
              QStringList{"1"});
}

// The report joins number columns to autoincrement keys (item.Id_Produto to produto.Id_Produto,
// nota_fiscal.Id_Endereco to endereco.Id_Endereco). With many products and addresses, a new
// session's plan finds each referred row by a lookup, never by reading the whole table, in one
// process: the database's own settings, which every new session takes, say so.
TEST(NfadminServerInit, TheReportLooksUpEachProductAndAddress) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    nfadmin::initServerDatabase(database.location(), false);
    {
        engine::ServerConnection filling(database.location());
        for (const char* statement : {
                 "INSERT INTO pessoa (id_cliente, nome) VALUES (1, 'Maria')",
                 "INSERT INTO endereco (id_cliente, logradouro) "
                 "SELECT 1, 'Rua ' || i FROM generate_series(1, 20000) AS s(i)",
                 "INSERT INTO nota_fiscal (numero_nf, id_cliente, id_endereco) VALUES (1, 1, 777)",
                 "INSERT INTO produto (produto, descricao, valor) "
                 "SELECT 'Produto ' || i, 'Descrição ' || i, i / 100.0 "
                 "FROM generate_series(1, 20000) AS s(i)",
                 "INSERT INTO item (id_nota_fiscal, id_produto, quantidade) "
                 "SELECT CASE WHEN i <= 50 THEN 1 ELSE 2 + i / 10 END, i * 7919 % 20000 + 1, 1 "
                 "FROM generate_series(1, 20000) AS s(i)",
                 "ANALYZE"})
            filling.exec(statement);
    }
    engine::ServerConnection session(database.location());
    EXPECT_EQ(rowsOf(session, "SELECT current_setting('random_page_cost'), "
                              "current_setting('max_parallel_workers_per_gather')"),
              QStringList{"1.1|0"});
    const QStringList plan = rowsOf(
        session, "EXPLAIN " + report::requestStatement("1").join('\n').toStdString());
    const QString text = plan.join('\n');
    for (const char* index : {"produto_id_produto_as_number", "endereco_id_endereco_as_number"})
        EXPECT_TRUE(text.contains(QString("using ") + index)) << index << "\n" << text.toStdString();
    for (const char* table : {"produto", "endereco"})
        EXPECT_FALSE(text.contains(QString("Seq Scan on ") + table)) << text.toStdString();
    EXPECT_EQ(rowsOf(session, report::requestStatement("1").join('\n').toStdString()).size(),
              50);
}

// A database the server's administrator owns, where the program's role may only make tables:
// init makes them and leaves the database's settings to their owner.
TEST(NfadminServerInit, LeavesTheSettingsOfADatabaseItDoesNotOwn) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    engine::ServerDatabase administrator = database.location();
    administrator.uri.replace(administrator.uri.find("notafiscal@"), 10, "postgres");
    engine::ServerConnection owner(administrator);
    owner.exec("ALTER DATABASE " + database.location().database + " OWNER TO postgres");
    owner.exec("GRANT CREATE ON SCHEMA public TO notafiscal");

    nfadmin::initServerDatabase(database.location(), false);
    engine::ServerConnection session(database.location());
    EXPECT_EQ(rowsOf(session, "SELECT count(*) FROM produto"), QStringList{"0"});
    EXPECT_EQ(rowsOf(session, "SELECT current_setting('max_parallel_workers_per_gather')"),
              QStringList{"2"});
    owner.exec("ALTER DATABASE " + database.location().database + " OWNER TO notafiscal");
}

// The same rows, values and autoincrement numbers as the SQLite demo database, table by table.
TEST(NfadminServerInit, DemoWritesTheRowsOfTheSqliteDemo) {
    SKIP_WITHOUT_TEST_SERVER();
    TempDatabase sqlite(TempDatabase::Content::Demo);
    TestServerDatabase database;
    nfadmin::initServerDatabase(database.location(), true);
    engine::ServerConnection connection(database.location());
    for (const TableDef* table : schema::all()) {
        SCOPED_TRACE(table->fileName.toStdString());
        QStringList columns;
        for (const FieldDef& field : table->fields) columns << field.name;
        const std::string select = "SELECT " + columns.join(", ").toStdString() + " FROM " +
                                   table->sqlName().toStdString() + " ORDER BY " +
                                   autoIncrementColumn(*table);
        const QStringList rows = sqlite.rows(QString::fromStdString(select));
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(numbersAlike(rowsOf(connection, select)), numbersAlike(rows));
    }
}

TEST(NfadminServerInit, RefusesADatabaseThatHasTheTablesAndLeavesItsRows) {
    SKIP_WITHOUT_TEST_SERVER();
    TestServerDatabase database;
    nfadmin::initServerDatabase(database.location(), true);
    engine::ServerConnection connection(database.location());
    connection.exec("INSERT INTO produto (produto) VALUES ('Estojo')");
    const std::string everything =
        "SELECT (SELECT string_agg(p::text, ';' ORDER BY nf_rowid) FROM pessoa p), "
        "(SELECT string_agg(e::text, ';' ORDER BY nf_rowid) FROM endereco e), "
        "(SELECT string_agg(p::text, ';' ORDER BY nf_rowid) FROM produto p), "
        "(SELECT string_agg(n::text, ';' ORDER BY nf_rowid) FROM nota_fiscal n), "
        "(SELECT string_agg(i::text, ';' ORDER BY nf_rowid) FROM item i)";
    const QStringList before = rowsOf(connection, everything) + catalogOf(connection);
    for (const bool demo : {false, true}) {
        try {
            nfadmin::initServerDatabase(database.location(), demo);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("the database " + database.location().database + " on " +
                                   engine::addressOf(database.location()).server),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("already has the table"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(rowsOf(connection, everything) + catalogOf(connection), before);
}

// What was there before stays, and nothing of init's is left: refused at once, or failing in
// the transaction while making the indexes or writing the demo rows.
TEST(NfadminServerInit, AFailureLeavesTheDatabaseAsItWas) {
    SKIP_WITHOUT_TEST_SERVER();
    struct Case {
        const char* before;  // made by hand, statements apart by "; "
        const char* message;
    };
    const Case cases[] = {
        {"CREATE TABLE \"ITEM\" (x int); INSERT INTO \"ITEM\" VALUES (42)",
         "already has the table ITEM; the database was left as it was"},
        {"CREATE VIEW Pessoa AS SELECT 1 AS x", "already has the table pessoa"},
        {"CREATE TABLE id_nota_fiscal (x int)", "relation \"id_nota_fiscal\" already exists"},
        {"CREATE TYPE nf_money AS (x int)",
         "has a type nf_money that is not a domain over double precision"},
        {"CREATE DOMAIN nf_money AS double precision CHECK (VALUE < 50)",
         "violates check constraint"},  // Mochila costs 89,90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        TestServerDatabase database;
        engine::ServerConnection connection(database.location());
        for (const QString& statement : QString(c.before).split("; "))
            connection.exec(statement.toStdString());
        const QStringList before = catalogOf(connection);
        try {
            nfadmin::initServerDatabase(database.location(), true);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(catalogOf(connection), before);
    }
}

// The program on a drive mapped to the server: init, its refusal, a database the server does
// not have, and backup and restore sent to the server's tools without a file written.
TEST(NfadminServerProgram, ExitStatusAndMessages) {
    SKIP_WITHOUT_TEST_SERVER();
    TempDatabase temp(TempDatabase::Content::Empty);
    mapDriveToTheServer(temp);
    TestServerDatabase database;
    const QString name = QString::fromStdString(database.location().database);
    const QString drive = "C:\\" + name;
    const QString dump = temp.root() + "/copy.dump";
    const QString server = QString::fromStdString(engine::addressOf(database.location()).server);
    runProgramCases({
        {{"init", "--demo", drive}, 0, "Created the tables in the database " + name + " on ", ""},
        {{"init", drive}, 1, "", "already has the table"},
        {{"where", drive}, 0, "database: " + name + "\nuser: notafiscal", ""},
        {{"check", drive}, 0, "the database " + name + " on " + server + ": ok", ""},
        {{"backup", drive, dump}, 1, "", "use the server's own tools, pg_dump -Fc " + name},
        {{"restore", dump, drive}, 1, "", "pg_restore --clean -d " + name + " FILE"},
        {{"init", "C:\\nf_nowhere"}, 1, "",
         "There is no database nf_nowhere on " + server +
             "; the server's administrator creates it (createdb -O notafiscal nf_nowhere)"},
    });
    EXPECT_FALSE(QFile::exists(dump));
    engine::ServerConnection connection(database.location());
    EXPECT_EQ(rowsOf(connection, "SELECT count(*) FROM produto"), QStringList{"6"});
}

// nfadmin check on a server database does what the screens do there: every table opened on its
// index, bound and read, the composed statements run (the INSERT rolled back), and the alias
// and the customer register's folder name found to be one database.
TEST(NfadminServerCheck, FindsNothingWrongWithAFreshDatabaseAndWritesNothing) {
    SKIP_WITHOUT_TEST_SERVER();
    const testing_support::TempDatabase database(testing_support::TempDatabase::Content::Demo,
                                                 testing_support::StorageKind::Server);
    const QStringList items = database.rows("SELECT * FROM item ORDER BY id_item");
    EXPECT_EQ(nfadmin::checkDatabase("nota_fiscal"), std::vector<std::string>{});
    EXPECT_EQ(database.rows("SELECT * FROM item ORDER BY id_item"), items);
    database.exec("ALTER TABLE pessoa ALTER COLUMN nome TYPE varchar(40)");
    const std::vector<std::string> problems = nfadmin::checkDatabase("nota_fiscal");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "pessoa.DB: Field 'Nome' is not of the expected type");
}
