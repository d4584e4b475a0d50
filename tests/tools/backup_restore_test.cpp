// nfadmin backup and restore, as the program: a backup taken while another process saves, a
// restore that refuses a database in use or an unsound backup and otherwise keeps the old file.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include "support/temp_database.h"

using testing_support::TempDatabase;

namespace {

// exitCode stays -1 when the program timed out or did not exit normally, so tests expecting 0 or 1
// fail on those.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

// The child inherits this process's environment, so it reads the engine configuration TempDatabase
// installed.
ProgramRun nfadmin(const QStringList& args) {
    QProcess program;
    program.start(NFADMIN_PROGRAM, args);
    ProgramRun run;
    // After a 60 second timeout the run comes back with empty output and exitCode -1.
    if (!program.waitForFinished(60000)) return run;
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty, so a before/after comparison also catches a
    // file that appeared or vanished.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the database folder holds besides the database itself and SQLite's own files.
QStringList leftovers(const TempDatabase& temp) {
    QStringList names = QDir(temp.folder()).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::NoDotAndDotDot);
    // The empty suffix removes the database file itself.
    for (const char* own : {"", "-wal", "-shm", "-journal"})
        names.removeAll(QStringLiteral("database.sqlite3") + own);
    return names;
}

QStringList keptFiles(const TempDatabase& temp) {
    // A successful restore keeps the database it replaced under this name pattern; a refused one
    // must leave none.
    return QDir(temp.folder()).entryList({"database.sqlite3.replaced-*"}, QDir::Files);
}

// The product rows the posting writer made, by their number.
QSet<long> postedRows(const TempDatabase& temp) {
    QSet<long> rows;
    for (const QString& name : temp.rows("select Produto from produto where Produto like 'posted %'"))
        rows.insert(name.mid(7).toLong());
    return rows;
}

// The other process: posts until its input closes, printing each acknowledged row's number.
class PostingWriter {
public:
    explicit PostingWriter(const QString& folder) {
        process_.start(POSTING_WRITER_PROGRAM, {folder, "100000"});
        // The writer is given the database folder and a fixed argument.
        process_.waitForStarted();
    }
    ~PostingWriter() { stop(); }

    // Waits until at least `count` rows have been acknowledged; returns the last one read.
    long waitForAcknowledged(long count) {
        // The check on the process's state stops the wait if the writer exits early, and each wait
        // is bounded to one second, so a dead writer cannot hang the test.
        while (last_ < count && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(1000);
            readAcknowledged();
        }
        return last_;
    }
    void stop() {
        // Closing the writer's input tells it to stop; reading afterwards catches every number it
        // printed before it ended.
        process_.closeWriteChannel();
        process_.waitForFinished(60000);
        readAcknowledged();
    }
    long last() const { return last_; }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    void readAcknowledged() {
        while (process_.canReadLine()) last_ = process_.readLine().trimmed().toLong();
    }

    QProcess process_;
    long last_ = 0;
};

TEST(NfadminBackup, TakenWhileAnotherProcessPostsRestoresEveryRowAcknowledgedBefore) {
    TempDatabase temp(TempDatabase::Content::Demo);
    const QString backupFile = temp.root() + "/backup.sqlite3";
    PostingWriter writer(temp.folder());
    // Every row acknowledged before the backup starts must be in the backup.
    const long acknowledgedBefore = writer.waitForAcknowledged(200);
    ASSERT_GE(acknowledgedBefore, 200) << "the writer did not post";

    const ProgramRun backup = nfadmin({"backup", "nota_fiscal", backupFile});
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // The writer kept posting through the backup.
    EXPECT_GT(writer.waitForAcknowledged(writer.last() + 50), acknowledgedBefore);
    ASSERT_TRUE(writer.running());

    // The database is in use: the restore refuses and changes nothing.
    const ProgramRun refused = nfadmin({"restore", backupFile});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("is open in another process")) << refused.err.toStdString();
    EXPECT_EQ(keptFiles(temp), QStringList());
    EXPECT_EQ(leftovers(temp), QStringList());

    // Only after the writer has stopped may the restore go ahead; the total it acknowledged is the
    // most any snapshot can hold.
    writer.stop();
    const long acknowledgedInAll = writer.last();
    const ProgramRun restore = nfadmin({"restore", backupFile});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    const QStringList kept = keptFiles(temp);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(restore.out.contains(temp.folder() + "/" + kept.front())) << restore.out.toStdString();
    // The kept file must be the only thing left in the folder besides the database and SQLite's
    // own files.
    EXPECT_EQ(leftovers(temp), kept);

    const ProgramRun check = nfadmin({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const QSet<long> restored = postedRows(temp);
    // One snapshot: the rows from the first on, without a gap, up to one the writer reached.
    ASSERT_GE(restored.size(), acknowledgedBefore);
    ASSERT_LE(restored.size(), acknowledgedInAll);
    // A contiguous 1..size run proves the backup is one consistent snapshot with no gaps, not a
    // mix of moments.
    for (long n = 1; n <= restored.size(); ++n) ASSERT_TRUE(restored.contains(n)) << n;
    EXPECT_EQ(temp.rows("select count(*) from nota_fiscal"), QStringList{"2"});

    // The replaced database, kept beside, holds everything the writer acknowledged.
    QFile::rename(temp.filePath(), temp.filePath() + ".restored");
    QFile::rename(temp.folder() + "/" + kept.front(), temp.filePath());
    EXPECT_EQ(postedRows(temp).size(), acknowledgedInAll);
}

TEST(NfadminRestore, RefusesAnUnsoundBackupAndLeavesTheDatabaseAsItWas) {
    struct Case {
        const char* name;
        // An empty string means a plain backup that is then damaged with the raw bytes.
        const char* backupSetup;  // SQL on a copy of the demo database; nullptr: raw bytes below
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", nullptr, {}, "no such database file"},
        {"not a database", nullptr, QByteArray("Id_Cliente;Nome\r\n").repeated(300),
         "is not a database file"},
        {"a table missing", "DROP TABLE item", {}, "item.DB: Table 'item' does not exist"},
        {"a column of another kind",
         "ALTER TABLE produto DROP COLUMN Valor; ALTER TABLE produto ADD COLUMN Valor CHAR(10)",
         {}, "produto.db: Field 'Valor'"},
        {"damaged pages", "", QByteArray(8192, '\x5a'), "integrity: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase temp(TempDatabase::Content::Demo);
        const QString backupFile = temp.root() + "/backup.sqlite3";
        if (c.backupSetup) {
            // Cases that start from a real backup take it from the demo database first.
            ASSERT_EQ(nfadmin({"backup", backupFile}).exitCode, 0);
            if (*c.backupSetup) {
                // The nested TempDatabase replaces the config variable until the end of this
                // block, where its destructor puts back the outer database's value. It gives a
                // path where exec can open the copy, since exec needs an existing file.
                TempDatabase copy(TempDatabase::Content::Empty);
                QFile::copy(backupFile, copy.filePath());
                copy.exec(c.backupSetup);
                // QFile::copy does not overwrite, so the old backup is removed first.
                QFile::remove(backupFile);
                QFile::copy(copy.filePath(), backupFile);
            }
        }
        if (!c.bytes.isEmpty()) {
            QFile file(backupFile);
            // ReadWrite keeps the backup's bytes for the damaged-pages case, while WriteOnly on a
            // QFile truncates or creates the file. The missing-file case has no bytes and no
            // setup, so no file is written at all.
            ASSERT_TRUE(file.open(c.backupSetup ? QIODevice::ReadWrite : QIODevice::WriteOnly));
            // With 8192 bytes written at offset 4096, bytes 4096 to 12287 are overwritten.
            if (c.backupSetup) file.seek(4096);  // every page after the schema page
            file.write(c.bytes);
        }
        // Taken after the backup is prepared, so only the restore can change it.
        const QByteArray before = bytesOf(temp.filePath());

        // The explicit target C:\nota_fiscal is the same database the alias reaches.
        const ProgramRun restore = nfadmin({"restore", backupFile, "C:\\nota_fiscal"});
        EXPECT_EQ(restore.exitCode, 1);
        EXPECT_TRUE(restore.err.contains(c.message)) << restore.err.toStdString();
        EXPECT_EQ(bytesOf(temp.filePath()), before);
        EXPECT_EQ(leftovers(temp), QStringList());
        EXPECT_EQ(keptFiles(temp), QStringList());
    }
}

TEST(NfadminRestore, IntoAFolderWithoutADatabaseKeepsNothing) {
    TempDatabase temp(TempDatabase::Content::Demo);
    const QString backupFile = temp.root() + "/backup.sqlite3";
    ASSERT_EQ(nfadmin({"backup", backupFile}).exitCode, 0);
    const ProgramRun restore = nfadmin({"restore", backupFile, "C:\\nova\\loja"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    // No database was replaced, so the output must not mention a kept file.
    EXPECT_FALSE(restore.out.contains("kept")) << restore.out.toStdString();
    EXPECT_EQ(nfadmin({"check", "C:\\nova\\loja"}).exitCode, 0);
}

TEST(NfadminBackup, FailsWithoutTouchingAnEarlierBackup) {
    TempDatabase temp(TempDatabase::Content::Demo);
    const QString backupFile = temp.root() + "/backup.sqlite3";
    ASSERT_EQ(nfadmin({"backup", backupFile}).exitCode, 0);
    const QByteArray earlier = bytesOf(backupFile);
    ASSERT_FALSE(earlier.isEmpty());
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"backup", "C:\\faltando", backupFile}, "faltando/database.sqlite3: no such database file"},
        {{"backup", temp.filePath()}, "is the database itself"},
        {{"backup", temp.root()}, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun run = nfadmin(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // A failed backup must leave the earlier backup byte for byte and leave no partial file
        // behind.
        EXPECT_EQ(bytesOf(backupFile), earlier);
        EXPECT_EQ(QDir(temp.root()).entryList({"*.partial-*"}, QDir::Files), QStringList());
    }
}

}  // namespace
