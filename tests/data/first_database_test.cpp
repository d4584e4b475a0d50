// The first start without an engine configuration: the database at its default place, empty,
// private whatever the umask, made once by copies started together and never half-made; a
// configured or existing database is left alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "first_database.h"
#include "schema.h"
#include "support/file_rights.h"
#include "support/new_user_home.h"

using testing_support::NewUserHome;
using testing_support::Rights;
using testing_support::rightsOf;
using testing_support::UmaskScope;

namespace {

// What the folder holds besides SQLite's files of an open database.
QStringList entriesOf(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll("database.sqlite3-wal");
    names.removeAll("database.sqlite3-shm");
    return names;
}

// Each of the five tables opens on its index, with no row.
void expectEmptyTables(engine::SqliteStorage& database) {
    for (const TableDef* table : schema::all()) {
        SCOPED_TRACE(table->fileName.toStdString());
        const auto cursor =
            database.openTable(table->fileName.toStdString(), table->indexName.toStdString());
        EXPECT_EQ(cursor->columns().size(), table->fields.size());
        EXPECT_FALSE(cursor->first());
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(FirstStart, MakesAnEmptyDatabaseInPrivateFoldersWhateverTheUmask) {
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        NewUserHome home;
        const UmaskScope umask(mask);
        createDatabaseOnFirstStart();

        const Rights folder{0700, ::geteuid(), ::getegid()};
        for (const QString& made : {home.dataHome(), home.dataHome() + "/notafiscal",
                                    home.dataHome() + "/notafiscal/C", home.databaseFolder()})
            EXPECT_EQ(rightsOf(made.toStdString()), folder) << made.toStdString();
        engine::SqliteStorage database(home.databaseFolder().toStdString());
        EXPECT_FALSE(database.readOnly());
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(rightsOf(database.filePath() + suffix),
                      (Rights{0600, folder.owner, folder.group}))
                << suffix;
        expectEmptyTables(database);
        EXPECT_EQ(entriesOf(home.databaseFolder()), QStringList{"database.sqlite3"});
    }
}

TEST(FirstStart, LeavesAConfiguredOrAnExistingDatabaseAlone) {
    const struct Case {
        const char* name;
        const char* configuration;  // nullptr: no file
        bool databaseFile;          // an empty file at the default place
    } cases[] = {
        {"a configuration leading to a missing folder",
         "[Drives]\nC = HOME/loja\n[Aliases]\nnota_fiscal = C:\\nota_fiscal\n", false},
        {"an empty configuration", "", false},
        {"a configuration the engine refuses", "[Drives\n", false},
        {"a database file of no tables", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewUserHome home;
        if (c.configuration)
            writeFile(home.configPath(),
                      QString(c.configuration).replace("HOME", home.path()).toUtf8());
        if (c.databaseFile) writeFile(home.databaseFile(), {});
        const QStringList before = entriesOf(home.path());
        createDatabaseOnFirstStart();
        EXPECT_EQ(entriesOf(home.path()), before);
        EXPECT_FALSE(QFileInfo::exists(home.path() + "/loja"));
        if (c.databaseFile) {
            EXPECT_EQ(QFileInfo(home.databaseFile()).size(), 0);
            EXPECT_EQ(entriesOf(home.databaseFolder()), QStringList{"database.sqlite3"});
        }
    }
}

// Copies started at the same moment each find no database; one of them makes it and the others
// keep it. What an interrupted first start left behind is cleared away.
TEST(FirstStart, CopiesStartedTogetherMakeOneDatabase) {
    for (const bool interruptedBefore : {false, true}) {
        SCOPED_TRACE(interruptedBefore ? "after an interrupted start" : "first of all");
        NewUserHome home;
        if (interruptedBefore) {
            writeFile(home.databaseFile() + ".new", QByteArray(4096, 'x'));
            writeFile(home.databaseFile() + ".new-journal", QByteArray(512, 'x'));
        }
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < 4; ++i) {
            const pid_t copy = ::fork();
            if (copy == 0) {
                ::close(start[1]);
                char go;
                (void)!::read(start[0], &go, 1);  // returns when the parent closes its end
                createDatabaseOnFirstStart();
                ::_exit(0);
            }
            copies.push_back(copy);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t copy : copies) {
            int status = -1;
            ::waitpid(copy, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(entriesOf(home.databaseFolder()), QStringList{"database.sqlite3"});
        engine::SqliteStorage database(home.databaseFolder().toStdString());
        expectEmptyTables(database);
    }
}
