#pragma once
// A real database in a temporary folder for one test: the folder is drive C, the database
// lives in C/nota_fiscal (so both the alias nota_fiscal and the folder C:\nota_fiscal reach it),
// NOTAFISCAL_ENGINE_CONFIG points at a config written there, and the default session starts
// afresh. Everything is removed, and the session reset, when the object goes. It links no
// widgets, so the engine and data tests use it too.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/print_to.h"
#include "support/storage_under_test.h"

namespace testing_support {

class ServerSchema;

// On the server the database is the test server's database nota_fiscal, in a schema of the
// test's own that drive C's connection puts first on its search path, so C:\nota_fiscal and
// the alias still meet in one database and tests never see each other's tables.
class TempDatabase {
public:
    enum class Content { Empty, Tables, Demo };  // Empty: no database file at all
    explicit TempDatabase(Content content = Content::Tables,
                          StorageKind kind = StorageKind::Sqlite);
    ~TempDatabase();

    QString root() const;        // the drive C folder
    QString folder() const;      // the database folder (C/nota_fiscal)
    QString filePath() const;    // the SQLite file
    QString configPath() const;  // the engine configuration written for the test

    // Direct access to the file, to set up rows and to check what the database holds.
    void exec(const QString& sql) const;
    // Each row's values joined by '|', an empty value as "NULL", numbers as SQLite prints them
    // (the server prints them alike); the server's hidden row identity left out.
    QStringList rows(const QString& sql) const;
    // The schema and every row of every table, to prove that an action changed nothing.
    QStringList contents() const;

private:
    QTemporaryDir dir_;
    QByteArray previousConfig_;
    std::unique_ptr<ServerSchema> server_;
};

}  // namespace testing_support
