// Who may read what nfadmin makes: new databases and their folders are their maker's alone
// whatever the umask, or the group's too in a group-shared folder; a backup is never more
// readable than the database; a restored database keeps the replaced file's mode, owner and
// group.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "admin.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/table_cursor.h"
#include "support/file_rights.h"
#include "support/temp_database.h"

using testing_support::kNobody;
using testing_support::kNoGroup;
using testing_support::Rights;
using testing_support::rightsOf;
using testing_support::TempDatabase;
using testing_support::UmaskScope;

namespace {

std::string traceOf(mode_t umask, mode_t mode) {
    char text[64];
    std::snprintf(text, sizeof text, "umask %04o, mode %04o", umask, mode);
    return text;
}

void setRights(const QString& path, const Rights& rights) {
    ASSERT_EQ(::chown(path.toUtf8().constData(), rights.owner, rights.group), 0);
    ASSERT_EQ(::chmod(path.toUtf8().constData(), rights.mode), 0);
}

}  // namespace

// Init, and a restore into a folder without a database, make the folders and the file; the
// write-ahead log and its index, which SQLite makes, follow the file.
TEST(NfadminNewDatabase, IsPrivateWhateverTheUmaskOrTheGroupsInAGroupSharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the drive folder another group needs root";
    const struct Case {
        mode_t umask;
        mode_t driveMode;  // the folder the new folders are made in
        bool shared;       // the drive folder belongs to the group nogroup
        mode_t folderMode, fileMode;
    } cases[] = {
        {022, 0755, false, 0700, 0600},
        {077, 0755, false, 0700, 0600},
        {022, 02770, true, 02770, 0660},
        {077, 02770, true, 02770, 0660},
        {077, 0770, true, 0770, 0660},  // without the setgid bit the maker gives the group
    };
    const auto byInit = [](const TempDatabase&, const QString& folder) {
        nfadmin::initDatabase(folder.toStdString(), false);
    };
    const auto byRestore = [](const TempDatabase& temp, const QString& folder) {
        nfadmin::restoreDatabase(temp.filePath().toStdString(), folder.toStdString());
    };
    for (const auto& [command, make] :
         {std::pair{"init", +byInit}, std::pair{"restore", +byRestore}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(command + (" " + traceOf(c.umask, c.driveMode)));
            TempDatabase temp;
            const gid_t group = c.shared ? kNoGroup : ::getegid();
            setRights(temp.root(), {c.driveMode, ::geteuid(), group});
            const QString folder = temp.root() + "/nova/loja";
            {
                const UmaskScope umask(c.umask);
                make(temp, folder);
                engine::SqliteStorage database(folder.toStdString());
                database.openTable("produto.db")->first();  // in the write-ahead log
                const Rights folderRights{c.folderMode, ::geteuid(), group};
                EXPECT_EQ(rightsOf((temp.root() + "/nova").toStdString()), folderRights);
                EXPECT_EQ(rightsOf(folder.toStdString()), folderRights);
                const Rights fileRights{c.fileMode, ::geteuid(), group};
                for (const char* suffix : {"", "-wal", "-shm"})
                    EXPECT_EQ(rightsOf(database.filePath() + suffix), fileRights) << suffix;
            }
            // Only the database and SQLite's files are left.
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                             QDir::NoDotAndDotDot),
                      QDir(folder).entryList({"database.sqlite3*"}, QDir::Files));
        }
    }
}

TEST(NfadminBackup, IsNeverMoreReadableThanTheDatabase) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the database another group needs root";
    const struct Case {
        mode_t umask;
        Rights database;
        Rights backup;
    } cases[] = {
        {022, {0600, 0, 0}, {0600, 0, 0}},
        {022, {0644, 0, 0}, {0640, 0, 0}},
        {077, {0660, kNobody, kNoGroup}, {0660, 0, kNoGroup}},
        {022, {0640, 0, kNoGroup}, {0640, 0, kNoGroup}},
        {022, {0604, 0, kNoGroup}, {0600, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(traceOf(c.umask, c.database.mode));
        TempDatabase temp(TempDatabase::Content::Demo);
        setRights(temp.filePath(), c.database);
        const std::string backup = (temp.root() + "/backup.sqlite3").toStdString();
        const UmaskScope umask(c.umask);
        nfadmin::backupDatabase("nota_fiscal", backup);
        EXPECT_EQ(rightsOf(backup), c.backup);
    }
}

// Restored as the superuser, the database keeps its owner, so its user can still open it; its
// group, so the group's other members can still save; and its mode. The WAL index the restore
// makes to keep other processes out follows it the same way.
TEST(NfadminRestore, KeepsTheReplacedFilesModeOwnerAndGroupWhateverTheUmask) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the database another owner needs root";
    const struct Case {
        mode_t umask;
        Rights database;
    } cases[] = {
        {022, {0660, kNobody, kNoGroup}},
        {077, {0660, 0, kNoGroup}},
        {022, {0600, kNobody, kNobody}},
        {077, {0640, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(traceOf(c.umask, c.database.mode));
        TempDatabase temp(TempDatabase::Content::Demo);
        const std::string backup = (temp.root() + "/backup.sqlite3").toStdString();
        nfadmin::backupDatabase("nota_fiscal", backup);
        setRights(temp.filePath(), c.database);
        {
            const UmaskScope umask(c.umask);
            ASSERT_FALSE(nfadmin::restoreDatabase(backup, "nota_fiscal").empty());
        }
        EXPECT_EQ(rightsOf(temp.filePath().toStdString()), c.database);
        const std::string shm = temp.filePath().toStdString() + "-shm";
        EXPECT_EQ(rightsOf(shm), c.database);
    }
}

// A restorer outside the database's group cannot give the new file that group: the restore
// refuses rather than lock the group's other members out, and the database stays as it was.
TEST(NfadminRestore, RefusesWhenTheRestoredDatabaseCannotKeepTheReplacedFilesGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    TempDatabase temp(TempDatabase::Content::Demo);
    const std::string backup = (temp.root() + "/backup.sqlite3").toStdString();
    nfadmin::backupDatabase("nota_fiscal", backup);
    // The restorer, nobody, owns the database and its folder; the database's group is root's.
    for (const QString& path : {QFileInfo(temp.root()).path(), temp.root(), temp.configPath(),
                                QString::fromStdString(backup)})
        ASSERT_EQ(::chmod(path.toUtf8().constData(), QFileInfo(path).isDir() ? 0755 : 0644), 0);
    setRights(temp.folder(), {0770, kNobody, 0});
    const Rights database{0660, kNobody, 0};
    setRights(temp.filePath(), database);
    const QStringList before = temp.contents();

    const pid_t restorer = ::fork();
    if (restorer == 0) {
        if (::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
        try {
            nfadmin::restoreDatabase(backup, "nota_fiscal");
        } catch (const std::exception& error) {
            ::_exit(std::string(error.what()).find("belongs to a group") != std::string::npos
                        ? 0
                        : 12);
        }
        ::_exit(11);
    }
    int status = -1;
    ::waitpid(restorer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "10: could not become nobody, 11: restored, 12: another message";
    EXPECT_EQ(rightsOf(temp.filePath().toStdString()), database);
    EXPECT_EQ(temp.contents(), before);
    EXPECT_EQ(QDir(temp.folder()).entryList({"*.replaced-*", ".restore-*"},
                                            QDir::AllEntries | QDir::Hidden),
              QStringList());
}
