/*
 * Gives one test its own database and engine configuration, then lets the test reach the stored
 * data without going through the engine. The constructor writes an engine.ini that maps drive C
 * either to a temporary folder holding an SQLite file or to a server URI whose search path selects
 * a fresh schema. It points NOTAFISCAL_ENGINE_CONFIG at that file and resets the default session.
 * The destructor undoes this in reverse order: session, then schema, then the variable. exec, rows
 * and contents pick the SQLite file or the schema's connection by whether server_ is set, and each
 * SQLite call opens and closes its own connection.
 */
#include "temp_database.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include <sqlite3.h>

#include <atomic>
#include <unistd.h>

#include "admin.h"
#include "default_session.h"
#include "engine/engine_error.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_format.h"

namespace testing_support {
namespace {

// The engine reads its configuration path from this variable; the constructor saves its old value
// and the destructor puts it back.
constexpr const char* kConfigVariable = "NOTAFISCAL_ENGINE_CONFIG";

// A connection straight to the file, bypassing the engine, closed when it goes.
class DirectConnection {
public:
    // No SQLITE_OPEN_CREATE, so a missing file throws instead of silently making an empty
    // database; the file must exist before exec or rows is called.
    explicit DirectConnection(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            fail("open");
    }
    ~DirectConnection() { sqlite3_close_v2(db_); }
    sqlite3* handle() const { return db_; }
    // db_ is null only when SQLite could not allocate a handle, so its error message is read only
    // when there is one.
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("test database ") + what + ": " +
                                 (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

private:
    sqlite3* db_ = nullptr;
};

// Every test shares this one server database; the per-test schema keeps their tables apart.
constexpr const char* kServerDatabase = "nota_fiscal";

}  // namespace

// A schema of one test's own in the test server's database nota_fiscal (made on first use),
// dropped with everything in it when the test ends.
class ServerSchema {
public:
    ServerSchema() {
        // The process id and the counter together keep names unique across parallel processes and
        // within one: process 4242's second schema is nf_test_4242_1.
        static std::atomic<int> made = 0;
        name = "nf_test_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
        engine::ServerConnection maintenance({TestServerDatabase::serverUri(), "notafiscal"});
        try {
            // CREATE DATABASE throws once the database exists, so the error is swallowed.
            maintenance.exec(std::string("CREATE DATABASE ") + kServerDatabase);
        } catch (const engine::EngineError&) {
            // made already, by an earlier test or one running beside this one
        }
        // The options parameter URL-decodes to "-c search_path=<name>", so every connection opened
        // from this URI, including the engine's, puts this schema first.
        uri = TestServerDatabase::serverUri() + "&options=-c%20search_path%3D" + name;
        // This connection is held for the object's whole life; exec and rows reuse it, and the
        // destructor needs it to drop the schema.
        connection = std::make_unique<engine::ServerConnection>(location());
        connection->exec("CREATE SCHEMA " + name);
    }
    ~ServerSchema() {
        try {
            connection->exec("DROP SCHEMA " + name + " CASCADE");
        } catch (...) {
            // left for the end of the run, when the cluster goes
        }
    }
    engine::ServerDatabase location() const { return {uri, kServerDatabase}; }

    std::string name, uri;
    std::unique_ptr<engine::ServerConnection> connection;
};

// The schema must exist before the config can name its URI, and the variable and session are set
// before the data is made.
TempDatabase::TempDatabase(Content content, StorageKind kind) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    // The destructor treats a null value here as "was unset".
    previousConfig_ = qgetenv(kConfigVariable);
    // The folder is made for both storage kinds, so root() always exists.
    QDir(root()).mkpath("nota_fiscal");
    if (kind == StorageKind::Server) server_ = std::make_unique<ServerSchema>();

    QFile config(configPath());
    if (!config.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("cannot write the engine configuration");
    // With the config below, the alias nota_fiscal resolves to C:\nota_fiscal, which is
    // <temp>/C/nota_fiscal for SQLite or the schema on the server.
    const QByteArray drive = server_ ? QByteArray::fromStdString(server_->uri) : root().toUtf8();
    config.write("[Drives]\nC=" + drive + "\n\n[Aliases]\nnota_fiscal=C:\\nota_fiscal\n");
    config.close();
    qputenv(kConfigVariable, configPath().toUtf8());
    resetDefaultSession();

    // Content::Empty writes no database at all, so exec and rows on it fail until a file is put at
    // filePath().
    if (content == Content::Empty) return;
    if (server_)
        nfadmin::initServerDatabase(server_->location(), content == Content::Demo);
    else
        nfadmin::initDatabase(folder().toStdString(), content == Content::Demo);
}

TempDatabase::~TempDatabase() {
    // Resetting the session first, then dropping the schema, means the engine no longer holds the
    // old session when its schema goes and the config variable changes.
    resetDefaultSession();
    server_.reset();
    if (previousConfig_.isNull())
        qunsetenv(kConfigVariable);
    else
        qputenv(kConfigVariable, previousConfig_);
}

QString TempDatabase::root() const { return dir_.path() + "/C"; }
QString TempDatabase::folder() const { return root() + "/nota_fiscal"; }
QString TempDatabase::filePath() const { return folder() + "/database.sqlite3"; }
QString TempDatabase::configPath() const { return dir_.path() + "/engine.ini"; }

// Each call opens and closes its own connection, so no handle is held between calls.
void TempDatabase::exec(const QString& sql) const {
    if (server_) {
        server_->connection->exec(sql.toStdString());
        return;
    }
    DirectConnection connection(filePath());
    if (sqlite3_exec(connection.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        connection.fail("exec");
}

QStringList TempDatabase::rows(const QString& sql) const {
    if (server_) {
        const engine::ServerResult result = server_->connection->exec(sql.toStdString());
        QStringList rows;
        for (int r = 0; r < result.rows(); ++r) {
            QStringList values;
            for (int c = 0; c < result.columns(); ++c) {
                // The server adds a row-identity column; skipping it makes both storages give the
                // same strings.
                if (result.columnName(c) == engine::server_format::kRowIdColumn) continue;
                const auto value = result.value(r, c);
                // A value of NULL and the text "NULL" print alike, for example (1, NULL, 'x')
                // gives "1|NULL|x".
                values << (value ? QString::fromStdString(*value) : QStringLiteral("NULL"));
            }
            rows << values.join('|');
        }
        return rows;
    }
    DirectConnection connection(filePath());
    sqlite3_stmt* statement = nullptr;
    // A length of -1 makes SQLite read the SQL up to its terminator.
    if (sqlite3_prepare_v2(connection.handle(), sql.toUtf8().constData(), -1, &statement,
                           nullptr) != SQLITE_OK)
        connection.fail("query");
    QStringList result;
    int rc;
    // The loop ends on SQLITE_DONE or on an error; rc keeps which one so it can be checked after
    // finalizing.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                values << "NULL";
            else
                values << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        }
        result << values.join('|');
    }
    sqlite3_finalize(statement);
    // An error mid-way through the rows throws, even though some rows were already read.
    if (rc != SQLITE_DONE) connection.fail("query");
    return result;
}

// For SQLite the schema text from sqlite_master comes first, then each table as a "name:" line
// followed by its rows in rowid order. The server has no schema listing, so it gives only tables
// of the current schema, ordered by nf_rowid.
QStringList TempDatabase::contents() const {
    if (server_) {
        QStringList all;
        for (const QString& table :
             rows("select tablename from pg_tables where schemaname = current_schema() order by 1"))
            all << table + ":" << rows("select * from " + table + " order by nf_rowid");
        return all;
    }
    QStringList all = rows("select type, name, sql from sqlite_master order by name");
    for (const QString& table : rows("select name from sqlite_master where type = 'table' "
                                     "and name not like 'sqlite_%' order by name"))
        all << table + ":" << rows("select * from \"" + table + "\" order by rowid");
    return all;
}

}  // namespace testing_support
