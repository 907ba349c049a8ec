// tamvex-admin backup and restore: a copy that restores to the same rows, a damaged archive
// refused before anything changes, a held data source replaced only when confirmed, and never
// while a session has it open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "admin/AdminSource.h"
#include "admin/Backup.h"
#include "core/schema/BackOfficeSchema.h"
#include "platform/db/FolderLock.h"
#include "support/Engines.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace backup_test {

// The back office and a small table in two owners, so that a backup spans several files.
void prepareBackupSource(Db& db)
{
    createBackOfficeSchema(db);
    db.exec("CREATE TABLE SYSADM.BK_NOTE (ID integer NOT NULL, TXT varchar(20), AMT numeric(12,2))");
    db.exec("CREATE TABLE CURR.BK_NOTE (ID integer NOT NULL, TXT varchar(20), AMT numeric(12,2))");
}

const char kKey[] = "admin-backup";

AdminSource adminSourceOf(const ConnectInfo& ci)
{
    AdminSource s;
    s.engine = ci.engine;
    s.folder = ci.folder;
    if (ci.engine == Engine::Postgres) {
        QStringList kw;
        if (!ci.host.isEmpty()) kw << "host=" + ci.host;
        if (ci.port > 0) kw << QString("port=%1").arg(ci.port);
        if (!ci.database.isEmpty()) kw << "dbname=" + ci.database;
        if (!ci.user.isEmpty()) kw << "user=" + ci.user;
        if (!ci.password.isEmpty()) kw << "password=" + ci.password;
        if (!ci.service.isEmpty()) kw << "service=" + ci.service;
        s.conninfo = kw.join(' ');
    }
    return s;
}

void addNotes(Db& db, const QString& owner, const QStringList& texts)
{
    int id = db.scalar(QString("SELECT COUNT(*) FROM %1.BK_NOTE").arg(owner)).toInt();
    for (const QString& t : texts)
        db.exec(QString("INSERT INTO %1.BK_NOTE (ID, TXT, AMT) VALUES (:I, :T, :A)").arg(owner),
                {{"I", ++id}, {"T", t}, {"A", 1250.5 + id}});
}

QStringList notes(Db& db, const QString& owner)
{
    return tableRows(db, QString("SELECT ID, TXT, AMT FROM %1.BK_NOTE ORDER BY ID").arg(owner));
}

unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

struct AdminRun {
    int code;
    QString text;
};

AdminRun backup(const AdminSource& s, const QString& file)
{
    QString text;
    QTextStream out(&text);
    const int code = backupSource(s, file, out);
    out.flush();
    return {code, text};
}

AdminRun restore(const AdminSource& s, const QString& file, bool yes)
{
    QString text;
    QTextStream out(&text);
    const int code = restoreSource(s, file, yes, out);
    out.flush();
    return {code, text};
}

class BackupTest : public DbTest {
protected:
    void SetUp() override
    {
        SetUpFrom(kKey, prepareBackupSource);
        addNotes(db(), "SYSADM", {"FIRST", "SECOND", "THIRD"});
        addNotes(db(), "CURR", {"RATE"});
        ASSERT_TRUE(work_.isValid());
        file_ = work_.filePath("firm.bak");
    }
    AdminSource self() { return adminSourceOf(source().info()); }

    QTemporaryDir work_;
    QString file_;
};

TEST_P(BackupTest, RestoresTheSameRowsIntoAnotherSource)
{
    const AdminRun b = backup(self(), file_);
    ASSERT_EQ(b.code, 0) << b.text.toStdString();
    EXPECT_TRUE(b.text.contains(QDir::toNativeSeparators(file_))) << b.text.toStdString();
    EXPECT_EQ(modeOf(file_), 0600u);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(modeOf(countsFileOf(file_)), 0600u);
    }
    // Only the archive (and its counts) is left beside it: no copies or parts.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              engine() == Engine::Postgres ? 2 : 1);

    // A later change is not in the copy.
    const QStringList backedUp = notes(db(), "SYSADM");
    addNotes(db(), "SYSADM", {"AFTER BACKUP"});

    // An empty data source takes the copy without being asked.
    TempDataSource other(engine());
    const AdminRun r = restore(adminSourceOf(other.info()), file_, false);
    ASSERT_EQ(r.code, 0) << r.text.toStdString();
    auto restored = other.connect();
    EXPECT_EQ(notes(*restored, "SYSADM"), backedUp);
    EXPECT_EQ(notes(*restored, "CURR"), notes(db(), "CURR"));
    EXPECT_EQ(restored->scalar("SELECT COUNT(*) FROM SYSTEM.DBMAST").toLongLong(),
              db().scalar("SELECT COUNT(*) FROM SYSTEM.DBMAST").toLongLong());

    if (engine() == Engine::Postgres) {
        // The restore gathers the statistics a restored table lacks.
        EXPECT_EQ(restored->scalar("SELECT CAST(reltuples AS bigint) FROM pg_catalog.pg_class WHERE oid = CAST('sysadm.bk_note' AS regclass)")
                      .toLongLong(),
                  3);

        // The rows are compared with the counts beside the archive before the restore commits:
        // counts that do not match leave the target as it was.
        QFile counts(countsFileOf(file_));
        ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
        QByteArray text = counts.readAll();
        counts.close();
        ASSERT_TRUE(text.contains("sysadm.bk_note\t3\n"));
        text.replace("sysadm.bk_note\t3\n", "sysadm.bk_note\t4\n");
        ASSERT_TRUE(counts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        counts.write(text);
        counts.close();
        addNotes(*restored, "SYSADM", {"TARGET'S OWN"});
        const QStringList targetRows = notes(*restored, "SYSADM");
        restored.reset();
        const AdminRun wrong = restore(adminSourceOf(other.info()), file_, true);
        EXPECT_EQ(wrong.code, 1);
        EXPECT_TRUE(wrong.text.contains("sysadm.bk_note has 3 rows instead of 4")) << wrong.text.toStdString();
        EXPECT_TRUE(wrong.text.contains("rolled back")) << wrong.text.toStdString();
        EXPECT_TRUE(wrong.text.contains("Nothing was restored; the data source is as it was.")) << wrong.text.toStdString();
        EXPECT_EQ(notes(*other.connect(), "SYSADM"), targetRows);
    }
}

// A restore under an open session would lose the session's later writes: it is refused,
// --yes or not, naming the session, and changes nothing; once the session has closed it runs.
TEST_P(BackupTest, RefusesWhileASessionHasTheSourceOpen)
{
    ASSERT_EQ(backup(self(), file_).code, 0);
    addNotes(db(), "SYSADM", {"AFTER BACKUP"});
    const QStringList now = notes(db(), "SYSADM");

    const AdminRun refused = restore(self(), file_, true);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.text.contains("Nothing was restored; the data source is as it was.")) << refused.text.toStdString();
    if (engine() == Engine::Sqlite) {
        EXPECT_TRUE(refused.text.contains("is open in 1 session: this program (process ")) << refused.text.toStdString();
    } else {
        // By login and workstation, as the program names its connections.
        const QString who = QString("%1 on %2 (").arg(source().info().user, QSysInfo::machineHostName());
        EXPECT_TRUE(refused.text.contains("is in use: " + who)) << refused.text.toStdString();
    }
    EXPECT_EQ(notes(db(), "SYSADM"), now);

    db().close();
    const AdminRun r = restore(self(), file_, true);
    ASSERT_EQ(r.code, 0) << r.text.toStdString();
    EXPECT_EQ(notes(*source().connect(), "SYSADM").size(), 3);
}

// While a restore holds an SQLite folder, no session opens it.
TEST_P(BackupTest, NoSessionOpensAFolderBeingRestored)
{
    if (engine() != Engine::Sqlite) GTEST_SKIP() << "the folder's lock is SQLite's";
    db().close();
    auto restoring = FolderLock::take(source().info().folder, FolderLock::Kind::Exclusive);
    ASSERT_TRUE(restoring);
    try {
        source().connect();
        ADD_FAILURE() << "a session opened a folder being restored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("is being restored (tamvex-admin restore)")) << e.text().toStdString();
    }
    restoring.reset();
    EXPECT_EQ(notes(*source().connect(), "SYSADM").size(), 3);
}

// A damaged archive is refused before the target changes; the target keeps its own rows.
TEST_P(BackupTest, RefusesADamagedArchiveAndChangesNothing)
{
    enum Damage { Overwritten, CutShort, LastDataOverwritten };
    struct Case {
        const char* name;
        Damage damage;
        bool withoutCounts;  // the counts file beside a PostgreSQL archive is lost too
    };
    const Case cases[] = {
        {"overwritten in the middle", Overwritten, false},
        {"cut short", CutShort, false},
        // PostgreSQL: the archive's list still reads, so only the restore itself finds the
        // damage, midway; its one transaction leaves the database as it was.
        {"last table's data overwritten, no counts", LastDataOverwritten, true},
    };
    ASSERT_EQ(backup(self(), file_).code, 0);
    QFile original(file_);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    ASSERT_GT(bytes.size(), 4096);

    TempDataSource target(engine(), kKey, prepareBackupSource);
    auto tdb = target.connect();
    addNotes(*tdb, "SYSADM", {"TARGET OWN"});
    const QStringList own = notes(*tdb, "SYSADM");
    tdb.reset();
    const AdminSource to = adminSourceOf(target.info());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damage == LastDataOverwritten && engine() != Engine::Postgres) continue;
        const QString damaged = work_.filePath(QString("damaged-%1.bak").arg(&c - cases));
        QByteArray d = bytes;
        if (c.damage == CutShort) d.truncate(d.size() * 2 / 3);
        else d.replace(c.damage == Overwritten ? d.size() / 2 : d.size() - 300, 64, QByteArray(64, 'x'));
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d);
        f.close();
        if (engine() == Engine::Postgres && !c.withoutCounts) QFile::copy(countsFileOf(file_), countsFileOf(damaged));

        const AdminRun r = restore(to, damaged, true);
        EXPECT_EQ(r.code, 1) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains("Nothing was restored")) << r.text.toStdString();
        auto now = target.connect();
        EXPECT_EQ(notes(*now, "SYSADM"), own);
        if (engine() == Engine::Sqlite) {
            // No half-restored folder is left beside the target.
            const QFileInfo folder(target.info().folder);
            EXPECT_EQ(QDir(folder.absolutePath()).entryList({"." + folder.fileName() + ".*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
        }
    }
}

TEST_P(BackupTest, ReplacesAHeldSourceOnlyWhenConfirmed)
{
    ASSERT_EQ(backup(self(), file_).code, 0);
    const QStringList backedUp = notes(db(), "SYSADM"), rates = notes(db(), "CURR");
    addNotes(db(), "SYSADM", {"AFTER BACKUP"});

    // On PostgreSQL the database's extensions stay as they are (making them needs a superuser).
    const QString extensions = "SELECT extname || ':' || oid FROM pg_catalog.pg_extension ORDER BY 1";
    const QStringList before = engine() == Engine::Postgres ? tableRows(db(), extensions) : QStringList();
    db().close();  // no session may hold the data source open

    const AdminRun refused = restore(self(), file_, false);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.text.contains("--yes")) << refused.text.toStdString();
    EXPECT_EQ(notes(*source().connect(), "SYSADM").size(), 4);

    // The replaced folder's modes stay (a folder that workstations share keeps its group).
    const QString folder = source().info().folder, sysadm = QDir(folder).filePath("SYSADM.db");
    // What the folder holds besides its databases stays; a replaced database's journal does not
    // (it would be rolled back into the restored file).
    if (engine() == Engine::Sqlite) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(sysadm).constData(), 0640), 0);
        ASSERT_TRUE(QDir(folder).mkdir("samples"));
        for (const QString& name : {QString("samples/trades.csv"), QString("SYSADM.db-journal")}) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
    }

    const AdminRun r = restore(self(), file_, true);
    ASSERT_EQ(r.code, 0) << r.text.toStdString();
    if (engine() == Engine::Sqlite) {
        EXPECT_EQ(modeOf(folder), 0750u);
        EXPECT_EQ(modeOf(sysadm), 0640u);
        EXPECT_EQ(modeOf(QDir(folder).filePath("CURR.db")), 0600u);
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("samples/trades.csv")));
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("SYSADM.db-journal")));
        // The replaced folder is gone.
        const QFileInfo fi(folder);
        EXPECT_EQ(QDir(fi.absolutePath()).entryList({"." + fi.fileName() + ".*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
    }
    auto now = source().connect();
    EXPECT_EQ(notes(*now, "SYSADM"), backedUp);
    EXPECT_EQ(notes(*now, "CURR"), rates);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(tableRows(*now, extensions), before);
    }
}

TEST_P(BackupTest, RefusesUsageErrorsAndMissingFiles)
{
    EXPECT_EQ(backup(self(), "").code, 2);
    EXPECT_EQ(restore(self(), "", true).code, 2);
    EXPECT_EQ(restore(self(), work_.filePath("none.bak"), true).code, 1);
    if (engine() == Engine::Sqlite) {
        // A file in the folder would be taken for an owner's database when the folder opens.
        const QString inside = QDir(source().info().folder).filePath("BACKUP.db");
        EXPECT_EQ(backup(self(), inside).code, 1);
        EXPECT_FALSE(QFileInfo::exists(inside));
    }
    EXPECT_EQ(notes(db(), "SYSADM").size(), 3);
}

TAMVEX_ON_ENGINES(BackupTest);

}  // namespace backup_test

}  // namespace tamvex::test
