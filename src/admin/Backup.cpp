#include "admin/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <climits>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <map>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "admin/AdminSource.h"
#include "platform/db/Db.h"
#include "platform/db/DbSqlite.h"
#include "platform/db/FolderLock.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/OutsideProgram.h"

namespace tamvex {

namespace backup_parts {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;
constexpr qint64 kChunkBytes = 4 * 1024 * 1024;
constexpr int kProgramTimeoutMs = 12 * 60 * 60 * 1000;
const char kArchiveKind[] = "tamvex sqlite backup";
const char kArchiveFormat[] = "1";
const char kCountsHeader[] = "tamvex backup counts 1";

// A step that failed; `changed` when the data source was already replaced.
struct Failed {
    QString text;
    bool changed = false;
};

using Counts = std::map<QString, qint64>;  // table -> rows

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// "1 table", "3 tables".
QString counted(qint64 n, const char* thing)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(thing)).arg(n == 1 ? "" : "s");
}

qint64 total(const Counts& counts)
{
    qint64 n = 0;
    for (const auto& [table, rows] : counts) n += rows;
    return n;
}

// A new empty file, the user's alone, before any program writes into it.
void createPrivateFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) throw Failed{QStringLiteral("Cannot create %1: %2").arg(shown(path), QString::fromLocal8Bit(strerror(errno)))};
    ::close(fd);
}

// A name beside `path` that nothing uses yet: "<folder>/.<name>.<tag>-1a2b3c4d".
QString siblingName(const QString& path, const QString& tag)
{
    const QFileInfo fi(path);
    const QString stamp = QUuid::createUuid().toString(QUuid::Id128).left(8);
    return QDir(fi.absolutePath()).filePath(QStringLiteral(".%1.%2-%3").arg(fi.fileName(), tag, stamp));
}

// Removes a file or folder when the run ends, unless released.
class Leftover {
public:
    explicit Leftover(QString path, bool folder = false) : path_(std::move(path)), folder_(folder) {}
    ~Leftover()
    {
        if (path_.isEmpty()) return;
        if (folder_) QDir(path_).removeRecursively();
        else QFile::remove(path_);
    }
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;
    void release() { path_.clear(); }

private:
    QString path_;
    bool folder_;
};

QByteArray sha256OfFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failed{QStringLiteral("Cannot read %1: %2").arg(shown(path), f.errorString())};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) throw Failed{QStringLiteral("Cannot read %1: %2").arg(shown(path), f.errorString())};
    return hash.result().toHex();
}

// ---- SQLite files ----

class Lite {
public:
    Lite(const QString& path, int flags)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags, nullptr) != SQLITE_OK) {
            const QString why = h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QStringLiteral("out of memory");
            sqlite3_close_v2(h_);
            h_ = nullptr;
            throw Failed{QStringLiteral("Cannot open %1: %2").arg(shown(path), why)};
        }
        sqlite3_busy_timeout(h_, 30000);
    }
    ~Lite() { close(); }
    Lite(const Lite&) = delete;
    Lite& operator=(const Lite&) = delete;
    sqlite3* h() const { return h_; }
    void close()
    {
        if (h_) sqlite3_close_v2(h_);
        h_ = nullptr;
    }

private:
    sqlite3* h_ = nullptr;
};

void liteExec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(err);
        throw Failed{why};
    }
}

class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st_, nullptr) != SQLITE_OK)
            throw Failed{QString::fromUtf8(sqlite3_errmsg(db))};
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw Failed{QString::fromUtf8(sqlite3_errmsg(db_))};
    }
    void run()
    {
        step();
        sqlite3_reset(st_);
    }
    void bind(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(st_, i, v); }
    void bindBlob(int i, const QByteArray& v) { sqlite3_bind_blob64(st_, i, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT); }
    QString text(int i) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i))); }
    qint64 i64(int i) const { return sqlite3_column_int64(st_, i); }
    QByteArray blob(int i) const
    {
        const void* p = sqlite3_column_blob(st_, i);
        return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st_, i));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// Rows of every table of one schema of the connection ("main", or an attached owner).
Counts countRows(sqlite3* db, const QString& schema)
{
    QStringList tables;
    {
        Stmt s(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                                  " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                       .arg(quotedName(schema)));
        while (s.step()) tables << s.text(0);
    }
    Counts counts;
    for (const QString& t : tables) {
        Stmt c(db, QStringLiteral("SELECT count(*) FROM %1.%2").arg(quotedName(schema), quotedName(t)));
        c.step();
        counts[t] = c.i64(0);
    }
    return counts;
}

// "" when the counts agree, else the first differences.
QString countsDiffer(const Counts& want, const Counts& got)
{
    QStringList diff;
    for (const auto& [table, rows] : want) {
        const auto it = got.find(table);
        if (it == got.end()) diff << QStringLiteral("table %1 is missing").arg(table);
        else if (it->second != rows) diff << QStringLiteral("%1 has %2 rows instead of %3").arg(table).arg(it->second).arg(rows);
    }
    for (const auto& [table, rows] : got)
        if (!want.count(table)) diff << QStringLiteral("table %1 should not be there").arg(table);
    if (diff.size() > 5) diff = diff.mid(0, 5) << QStringLiteral("...");
    return diff.join(QStringLiteral("; "));
}

// Opens a copy on its own and checks it: the integrity check, and the rows of its tables.
void checkCopy(const QString& path, const QString& label, const Counts& want)
{
    try {
        Lite c(path, SQLITE_OPEN_READONLY);
        QStringList problems;
        {
            Stmt s(c.h(), QStringLiteral("PRAGMA integrity_check"));
            while (problems.size() < 5 && s.step()) problems << s.text(0);
        }
        if (problems != QStringList{QStringLiteral("ok")})
            throw Failed{QStringLiteral("%1 failed its integrity check: %2").arg(label, problems.join(QStringLiteral("; ")))};
        const QString diff = countsDiffer(want, countRows(c.h(), QStringLiteral("main")));
        if (!diff.isEmpty()) throw Failed{QStringLiteral("%1 does not hold the rows it should: %2").arg(label, diff)};
    } catch (const Failed& f) {
        if (f.text.startsWith(label)) throw;
        throw Failed{QStringLiteral("%1: %2").arg(label, f.text)};
    }
}

// An owner file of a data source folder: OWNER.db, as the connection attaches it.
bool isOwnerFile(const QString& name)
{
    return name.endsWith(QLatin1String(".db")) && isIdent(name.left(name.size() - 3));
}

// What a folder may hold besides: the journals SQLite leaves beside an owner file.
bool isOwnerFileOrJournal(const QString& name)
{
    for (const char* tail : {"-journal", "-wal", "-shm"})
        if (name.endsWith(QLatin1String(tail))) return isOwnerFile(name.left(name.size() - int(strlen(tail))));
    return isOwnerFile(name);
}

// ---- the archive: an SQLite file holding the owner files ----

struct Member {
    QString name;  // "SYSADM.db"
    qint64 size = 0;
    QByteArray sha256;  // hex
    Counts counts;
};

struct Archive {
    QString made;    // when the backup was taken (UTC, ISO)
    QString folder;  // the folder it was taken from
    std::vector<Member> members;
};

// Stores the checked copies in `copies` into the archive, each removed once it is stored.
void writeArchive(const QString& path, const Archive& archive, const QString& copies)
{
    Lite a(path, SQLITE_OPEN_READWRITE);
    liteExec(a.h(), "PRAGMA journal_mode = OFF");  // a failed run removes the whole file
    liteExec(a.h(), "BEGIN");
    liteExec(a.h(), "CREATE TABLE archive (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    liteExec(a.h(), "CREATE TABLE member (name TEXT PRIMARY KEY, size INTEGER NOT NULL, sha256 TEXT NOT NULL)");
    liteExec(a.h(), "CREATE TABLE chunk (name TEXT NOT NULL, seq INTEGER NOT NULL, bytes BLOB NOT NULL, PRIMARY KEY (name, seq))");
    liteExec(a.h(), "CREATE TABLE row_count (name TEXT NOT NULL, tbl TEXT NOT NULL, n INTEGER NOT NULL, PRIMARY KEY (name, tbl))");
    {
        Stmt info(a.h(), QStringLiteral("INSERT INTO archive (key, value) VALUES (?, ?)"));
        const std::pair<const char*, QString> rows[] = {{"kind", QString::fromLatin1(kArchiveKind)},
                                                        {"format", QString::fromLatin1(kArchiveFormat)},
                                                        {"made", archive.made},
                                                        {"folder", archive.folder}};
        for (const auto& [key, value] : rows) {
            info.bind(1, QString::fromLatin1(key));
            info.bind(2, value);
            info.run();
        }
    }
    Stmt member(a.h(), QStringLiteral("INSERT INTO member (name, size, sha256) VALUES (?, ?, ?)"));
    Stmt count(a.h(), QStringLiteral("INSERT INTO row_count (name, tbl, n) VALUES (?, ?, ?)"));
    Stmt chunk(a.h(), QStringLiteral("INSERT INTO chunk (name, seq, bytes) VALUES (?, ?, ?)"));
    for (const Member& m : archive.members) {
        member.bind(1, m.name);
        member.bind(2, m.size);
        member.bind(3, QString::fromLatin1(m.sha256));
        member.run();
        for (const auto& [table, rows] : m.counts) {
            count.bind(1, m.name);
            count.bind(2, table);
            count.bind(3, rows);
            count.run();
        }
        QFile f(QDir(copies).filePath(m.name));
        if (!f.open(QIODevice::ReadOnly)) throw Failed{QStringLiteral("Cannot read the copy of %1: %2").arg(m.name, f.errorString())};
        for (qint64 seq = 0;; ++seq) {
            const QByteArray bytes = f.read(kChunkBytes);
            if (bytes.isEmpty()) break;
            chunk.bind(1, m.name);
            chunk.bind(2, seq);
            chunk.bindBlob(3, bytes);
            chunk.run();
        }
        f.close();
        QFile::remove(f.fileName());  // stored: the copy's room goes to the next one
    }
    liteExec(a.h(), "COMMIT");
}

// The archive's list; refuses a file that is not one of these archives.
Archive readArchive(sqlite3* a, const QString& path)
{
    Archive archive;
    try {
        std::map<QString, QString> info;
        {
            Stmt s(a, QStringLiteral("SELECT key, value FROM archive"));
            while (s.step()) info[s.text(0)] = s.text(1);
        }
        if (info[QStringLiteral("kind")] != QLatin1String(kArchiveKind) || info[QStringLiteral("format")] != QLatin1String(kArchiveFormat))
            throw Failed{QStringLiteral("it is not a backup of an SQLite data source")};
        archive.made = info[QStringLiteral("made")];
        archive.folder = info[QStringLiteral("folder")];
        {
            Stmt s(a, QStringLiteral("SELECT name, size, sha256 FROM member ORDER BY name"));
            while (s.step()) archive.members.push_back({s.text(0), s.i64(1), s.text(2).toLatin1(), {}});
        }
        for (Member& m : archive.members) {
            // The names become file names: only owner files, nothing outside the folder.
            if (!isOwnerFile(m.name)) throw Failed{QStringLiteral("it holds a file named \"%1\"").arg(m.name)};
            Stmt s(a, QStringLiteral("SELECT tbl, n FROM row_count WHERE name = ?"));
            s.bind(1, m.name);
            while (s.step()) m.counts[s.text(0)] = s.i64(1);
        }
        if (archive.members.empty()) throw Failed{QStringLiteral("it holds no database file")};
    } catch (const Failed& f) {
        throw Failed{QStringLiteral("%1 is not a readable Tamvex backup: %2").arg(shown(path), f.text)};
    }
    return archive;
}

// Reads one member back, checking its size and SHA-256; writes it to `to` unless empty.
void readMember(sqlite3* a, const QString& archivePath, const Member& m, const QString& to)
{
    std::unique_ptr<QFile> out;
    if (!to.isEmpty()) {
        createPrivateFile(to);
        out = std::make_unique<QFile>(to);
        if (!out->open(QIODevice::WriteOnly)) throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(to), out->errorString())};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0, expected = 0;
    Stmt s(a, QStringLiteral("SELECT seq, bytes FROM chunk WHERE name = ? ORDER BY seq"));
    s.bind(1, m.name);
    while (s.step()) {
        if (s.i64(0) != expected++) break;  // a missing chunk: the size and digest below tell
        const QByteArray bytes = s.blob(1);
        hash.addData(bytes);
        size += bytes.size();
        if (out && out->write(bytes) != bytes.size())
            throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(to), out->errorString())};
    }
    if (size != m.size || hash.result().toHex() != m.sha256)
        throw Failed{QStringLiteral("%1 is damaged: its copy of %2 does not read back as it was written").arg(shown(archivePath), m.name)};
    if (out && !out->flush()) throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(to), out->errorString())};
}

// Gives `to` the mode of `from` when `from` exists.
void keepMode(const QString& from, const QString& to)
{
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) == 0) ::chmod(QFile::encodeName(to).constData(), st.st_mode & 07777);
}

int backupSqlite(const AdminSource& source, const QString& target, QTextStream& out)
{
    const QString folder = source.connectInfo().folder;
    if (QFileInfo(target).absolutePath().startsWith(QDir(folder).absolutePath() + QLatin1Char('/'))
        || QFileInfo(target).absolutePath() == QDir(folder).absolutePath())
        throw Failed{QStringLiteral("The backup file must not be inside the data source folder %1.").arg(shown(folder))};

    std::unique_ptr<Db> db = openAdminSource(source);
    auto* lite = dynamic_cast<SqliteDb*>(db.get());
    if (!lite) throw Failed{QStringLiteral("The data source did not open as an SQLite folder.")};
    sqlite3* src = lite->handle();

    Archive archive;
    archive.made = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    archive.folder = folder;
    {
        Stmt s(src, QStringLiteral("PRAGMA database_list"));
        while (s.step()) {
            const QString schema = s.text(1);
            if (schema != QLatin1String("main") && schema != QLatin1String("temp"))
                archive.members.push_back({schema + QStringLiteral(".db"), 0, {}, {}});
        }
    }
    if (archive.members.empty())
        throw Failed{QStringLiteral("The folder %1 holds no database file: there is nothing to back up.").arg(shown(folder))};

    if (!makePrivateFolder(QFileInfo(target).absolutePath()))
        throw Failed{QStringLiteral("Cannot create the folder %1.").arg(shown(QFileInfo(target).absolutePath()))};
    const QString copies = siblingName(target, QStringLiteral("files"));
    if (!makePrivateFolder(copies)) throw Failed{QStringLiteral("Cannot create the folder %1.").arg(shown(copies))};
    Leftover copiesGone(copies, true);

    // One read transaction over every owner file: each is locked for reading before the first
    // is copied, so no commit lands between two of them.
    liteExec(src, "BEGIN");
    struct EndRead {
        sqlite3* h;
        void end()
        {
            if (h) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            h = nullptr;
        }
        ~EndRead() { end(); }
    } endRead{src};
    for (Member& m : archive.members) m.counts = countRows(src, m.name.chopped(3));
    for (Member& m : archive.members) {
        out << "copying " << m.name << " ... " << Qt::flush;
        const QString copy = QDir(copies).filePath(m.name);
        createPrivateFile(copy);
        Lite dest(copy, SQLITE_OPEN_READWRITE);
        sqlite3_backup* b = sqlite3_backup_init(dest.h(), "main", src, m.name.chopped(3).toUtf8().constData());
        if (!b) throw Failed{QStringLiteral("Cannot copy %1: %2").arg(m.name, QString::fromUtf8(sqlite3_errmsg(dest.h())))};
        const int step = sqlite3_backup_step(b, -1);
        const int finish = sqlite3_backup_finish(b);
        if (step != SQLITE_DONE || finish != SQLITE_OK)
            throw Failed{QStringLiteral("Cannot copy %1: %2").arg(m.name, QString::fromUtf8(sqlite3_errmsg(dest.h())))};
        dest.close();
        m.size = QFileInfo(copy).size();
        out << megabytes(m.size) << "\n" << Qt::flush;
    }
    endRead.end();
    db.reset();

    for (Member& m : archive.members) {
        checkCopy(QDir(copies).filePath(m.name), m.name, m.counts);
        m.sha256 = sha256OfFile(QDir(copies).filePath(m.name));
    }

    const QString part = siblingName(target, QStringLiteral("part"));
    createPrivateFile(part);
    Leftover partGone(part);
    writeArchive(part, archive, copies);
    {
        Lite a(part, SQLITE_OPEN_READONLY);
        const Archive back = readArchive(a.h(), part);
        if (back.members.size() != archive.members.size()) throw Failed{QStringLiteral("The archive did not read back as it was written.")};
        for (const Member& m : archive.members) readMember(a.h(), part, m, QString());
    }
    QString why;
    if (!placeFile(part, target, &why)) throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(target), why)};
    partGone.release();

    qint64 tables = 0, rows = 0, bytes = 0;
    for (const Member& m : archive.members) tables += qint64(m.counts.size()), rows += total(m.counts), bytes += m.size;
    out << "Backup written to " << shown(target) << " (" << megabytes(QFileInfo(target).size()) << "): "
        << counted(qint64(archive.members.size()), "database file") << ", " << counted(tables, "table") << ", "
        << counted(rows, "row") << " ("
        << megabytes(bytes) << "); every copy passed the integrity check, its rows equal the data source's, "
        << "and the archive read back unchanged.\n";
    return kDone;
}

// The folder's sessions' lock, taken exclusively; refuses, naming them, while sessions hold it.
std::unique_ptr<FolderLock> lockOutSessions(const QString& folder)
{
    FolderLock::Outcome outcome = FolderLock::Outcome::Unlockable;
    std::unique_ptr<FolderLock> lock = FolderLock::take(folder, FolderLock::Kind::Exclusive, &outcome);
    if (lock) return lock;
    if (outcome == FolderLock::Outcome::Unlockable)
        throw Failed{QStringLiteral("Cannot lock %1 (%2): the folder must be writable to be restored.")
                         .arg(shown(folder), QString::fromLatin1(kFolderLockFile))};
    QStringList who;
    for (const FolderLockHolder& h : folderLockHolders(folder)) who << holderText(h);
    throw Failed{QStringLiteral("The data source %1 is open%2. Close the program on it (and tamvex-demo, tamvex-admin) and run the "
                                "restore again: its later writes would be lost.")
                     .arg(shown(folder), who.isEmpty() ? QString() : QStringLiteral(" in %1: %2").arg(counted(who.size(), "session"),
                                                                                                   who.join(QStringLiteral(", "))))};
}

int restoreSqlite(const AdminSource& source, const QString& file, bool yes, const RestoreQuestion& ask, QTextStream& out)
{
    const QString target = source.connectInfo().folder;
    const QFileInfo ti(target);
    if (ti.exists() && !ti.isDir()) throw Failed{QStringLiteral("%1 is not a folder.").arg(shown(target))};
    QStringList held = ti.exists() ? QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                                   : QStringList();
    held.removeAll(QString::fromLatin1(kFolderLockFile));  // the sessions' lock: the replaced folder's own

    Lite a(file, SQLITE_OPEN_READONLY);
    const Archive archive = readArchive(a.h(), file);
    out << "backup of " << shown(archive.folder) << " taken " << archive.made << " UTC: "
        << counted(qint64(archive.members.size()), "database file") << "\n";
    // No session may have the folder open while its files are replaced, nor open it meanwhile.
    std::unique_ptr<FolderLock> sessions;
    if (ti.exists()) sessions = lockOutSessions(target);
    if (!held.isEmpty() && !yes
        && !(ask
             && ask(QStringLiteral("The folder %1 holds %2. Replace them with the backup?").arg(shown(target), counted(held.size(), "file")))))
        throw Failed{QStringLiteral("The folder %1 holds %2. Restoring replaces them: run again with --yes to replace them.")
                         .arg(shown(target), counted(held.size(), "file"))};

    if (!makePrivateFolder(ti.absolutePath())) throw Failed{QStringLiteral("Cannot create the folder %1.").arg(shown(ti.absolutePath()))};
    const QString staging = siblingName(target, QStringLiteral("restore"));
    if (!makePrivateFolder(staging)) throw Failed{QStringLiteral("Cannot create the folder %1.").arg(shown(staging))};
    Leftover stagingGone(staging, true);

    qint64 tables = 0, rows = 0;
    for (const Member& m : archive.members) {
        out << "restoring " << m.name << " ... " << Qt::flush;
        readMember(a.h(), file, m, QDir(staging).filePath(m.name));
        out << megabytes(m.size) << "\n" << Qt::flush;
    }
    a.close();
    for (const Member& m : archive.members) {
        checkCopy(QDir(staging).filePath(m.name), m.name, m.counts);
        tables += qint64(m.counts.size());
        rows += total(m.counts);
    }

    // The checked folder takes the target's place; the target's own folder goes only once
    // the new one is in place. The folder and its files keep the modes the replaced ones had,
    // and what it held besides its databases (a demo's sample files) moves into the new one;
    // the replaced databases' journals stay behind with them.
    QStringList others;
    for (const QString& name : held)
        if (!isOwnerFileOrJournal(name)) others << name;
    QStringList moved;
    const auto moveBack = [&] {
        for (const QString& name : moved) QDir().rename(QDir(staging).filePath(name), QDir(target).filePath(name));
    };
    QString previous;
    if (ti.exists()) {
        keepMode(target, staging);
        for (const Member& m : archive.members) keepMode(QDir(target).filePath(m.name), QDir(staging).filePath(m.name));
        for (const QString& name : others) {
            const QString from = QDir(target).filePath(name), to = QDir(staging).filePath(name);
            if (QFileInfo::exists(to) || !QDir().rename(from, to)) {
                moveBack();
                throw Failed{QStringLiteral("Cannot move %1 into the restored folder.").arg(shown(from))};
            }
            moved << name;
        }
        previous = siblingName(target, QStringLiteral("replaced"));
        if (!QDir().rename(target, previous)) {
            moveBack();
            throw Failed{QStringLiteral("Cannot move %1 aside (is it in use?).").arg(shown(target))};
        }
    }
    if (!QDir().rename(staging, target)) {
        if (!previous.isEmpty()) QDir().rename(previous, target);
        moveBack();
        throw Failed{QStringLiteral("Cannot put the restored folder in place of %1.").arg(shown(target))};
    }
    stagingGone.release();
    if (!previous.isEmpty()) QDir(previous).removeRecursively();

    out << "Restored " << counted(qint64(archive.members.size()), "database file") << ", " << counted(tables, "table") << ", "
        << counted(rows, "row") << " into " << shown(target)
        << "; every file passed the integrity check and holds the rows the backup counted.";
    if (!moved.isEmpty()) out << " " << counted(moved.size(), "other file") << " of the folder stayed in it.";
    out << "\n";
    return kDone;
}

// ---- PostgreSQL through pg_dump and pg_restore ----

QString conninfoValue(const QString& v)
{
    QString e = v;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

// The connection string pg_dump and pg_restore get: the password, when there is one, in a
// password file of the user's alone that lives as long as this object.
class PgLogin {
public:
    explicit PgLogin(const ConnectInfo& ci)
    {
        QStringList parts;
        auto put = [&](const char* key, const QString& value) {
            if (!value.isEmpty()) parts << QString::fromLatin1(key) + QLatin1Char('=') + conninfoValue(value);
        };
        put("service", ci.service);
        put("host", ci.host);
        if (ci.port > 0) put("port", QString::number(ci.port));
        put("dbname", ci.database);
        put("user", ci.user);
        if (!ci.password.isEmpty()) {
            password_ = ci.password;
            if (!folder_.isValid()) throw Failed{QStringLiteral("Cannot create a private temporary folder.")};
            const QString passfile = folder_.filePath(QStringLiteral("pgpass"));
            createPrivateFile(passfile);
            QFile f(passfile);
            QString escaped = ci.password;
            escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
            if (!f.open(QIODevice::WriteOnly) || f.write(QStringLiteral("*:*:*:*:%1\n").arg(escaped).toUtf8()) < 0 || !f.flush())
                throw Failed{QStringLiteral("Cannot write the password file %1.").arg(shown(passfile))};
            put("passfile", passfile);
        }
        conninfo_ = parts.join(QLatin1Char(' '));
    }
    QString conninfo() const { return conninfo_; }
    QString hidden(QString text) const
    {
        if (!password_.isEmpty()) text.replace(password_, QStringLiteral("********"));
        return text;
    }

private:
    QTemporaryDir folder_;
    QString conninfo_;
    QString password_;
};

QString programText(const QByteArray& bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).trimmed().split(QLatin1Char('\n'));
    if (lines.size() > 12) lines = lines.mid(lines.size() - 12);
    return lines.join(QLatin1Char('\n'));
}

ProgramResult runTool(const QString& program, const QStringList& arguments, const PgLogin* login)
{
    const ProgramResult r = OutsideProgram(program, arguments).setTimeoutMs(kProgramTimeoutMs).run();
    if (!r.succeeded()) {
        QString why = r.finished() ? programText(r.err) : r.error;
        if (why.isEmpty()) why = QStringLiteral("exit code %1").arg(r.exitCode);
        throw Failed{QStringLiteral("%1 failed:\n%2").arg(program, login ? login->hidden(why) : why)};
    }
    return r;
}

// The tables pg_dump writes: every table of the database's own schemas but an extension's.
const char kPgTables[] =
    "SELECT n.nspname AS sch, c.relname AS tbl FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind = 'r' AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema'"
    " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_class'::regclass"
    " AND d.objid = c.oid AND d.deptype = 'e')"
    " ORDER BY 1, 2";

std::set<QString> pgTables(Db& db)
{
    std::set<QString> tables;
    for (const Row& r : db.rows(QString::fromLatin1(kPgTables))) tables.insert(r.text(0) + QLatin1Char('.') + r.text(1));
    return tables;
}

// The rows of tables the catalog named ("sysadm.partymst" -> rows).
Counts pgCounts(Db& db, const std::set<QString>& tables)
{
    Counts counts;
    for (const QString& t : tables) {
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        const QString sql = QStringLiteral("SELECT count(*) FROM %1.%2").arg(quotedName(t.left(dot)), quotedName(t.mid(dot + 1)));
        counts[t] = db.scalar(sql).toLongLong();
    }
    return counts;
}

// The tables of an archive as `pg_restore --list` reads it back: their definitions and their data.
struct ArchiveTables {
    std::set<QString> tables;
    std::set<QString> data;
    std::set<QString> extensions;
    QStringList lines;  // the list as pg_restore gave it
};

ArchiveTables listArchive(const QString& file)
{
    const ProgramResult r = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, nullptr);
    ArchiveTables list;
    list.lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
    for (const QString& line : list.lines) {
        if (line.startsWith(QLatin1Char(';'))) continue;
        // "218; 1259 16393 TABLE sysadm partymst tamvex" / "3350; 0 16393 TABLE DATA sysadm partymst tamvex"
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 7 && f[3] == QLatin1String("TABLE") && f[4] == QLatin1String("DATA"))
            list.data.insert(f[5] + QLatin1Char('.') + f[6]);
        else if (f.size() >= 6 && f[3] == QLatin1String("TABLE"))
            list.tables.insert(f[4] + QLatin1Char('.') + f[5]);
        else if (f.size() >= 6 && f[3] == QLatin1String("EXTENSION"))  // "2; 3079 16385 EXTENSION - orafce"
            list.extensions.insert(f[5]);
    }
    return list;
}

// What the database has of its extensions: their names, and their own tables ("schema.table")
// by extension.
struct Extensions {
    std::set<QString> names;
    std::map<QString, std::set<QString>> tables;
};

Extensions installedExtensions(Db& db)
{
    Extensions x;
    for (const Row& r : db.rows(QStringLiteral("SELECT extname FROM pg_catalog.pg_extension"))) x.names.insert(r.text(0));
    for (const Row& r : db.rows(QStringLiteral(
             "SELECT e.extname, n.nspname || '.' || c.relname FROM pg_catalog.pg_extension e"
             " JOIN pg_catalog.pg_depend d ON d.refclassid = 'pg_catalog.pg_extension'::regclass AND d.refobjid = e.oid"
             " AND d.deptype = 'e' AND d.classid = 'pg_catalog.pg_class'::regclass"
             " JOIN pg_catalog.pg_class c ON c.oid = d.objid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
             " WHERE c.relkind = 'r'")))
        x.tables[r.text(0)].insert(r.text(1));
    return x;
}

// The archive's list without the extensions the database already has, nor the data of their
// own tables: dropping and making one again needs a superuser, and the archive's functions
// only need it to be there. Empty when there are none to leave out.
QString listKeepingExtensions(const ArchiveTables& list, const Extensions& installed, const QTemporaryDir& folder)
{
    std::set<QString> kept, keptTables;
    for (const QString& e : list.extensions)
        if (installed.names.count(e)) {
            kept.insert(e);
            if (installed.tables.count(e)) keptTables.insert(installed.tables.at(e).begin(), installed.tables.at(e).end());
        }
    if (kept.empty()) return {};
    QByteArray text;
    for (const QString& line : list.lines) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool extension = !line.startsWith(QLatin1Char(';')) && f.size() >= 6
                               && ((f[3] == QLatin1String("EXTENSION") && kept.count(f[5]))
                                   || (f.size() >= 7 && f[3] == QLatin1String("COMMENT") && f[5] == QLatin1String("EXTENSION")
                                       && kept.count(f[6]))
                                   || (f.size() >= 7 && f[3] == QLatin1String("TABLE") && f[4] == QLatin1String("DATA")
                                       && keptTables.count(f[5] + QLatin1Char('.') + f[6])));
        text += (extension ? QStringLiteral(";") + line : line).toUtf8() + '\n';
    }
    const QString path = folder.filePath(QStringLiteral("restore.list"));
    createPrivateFile(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(path), f.errorString())};
    return path;
}

QString namesList(const QStringList& names)
{
    return names.size() > 8 ? (names.mid(0, 8).join(QStringLiteral(", ")) + QStringLiteral("...")) : names.join(QStringLiteral(", "));
}

struct CountsFile {
    QByteArray sha256;
    Counts counts;
};

void writeCountsFile(const QString& path, const CountsFile& c)
{
    createPrivateFile(path);
    QFile f(path);
    QByteArray text = QByteArray(kCountsHeader) + "\nsha256 " + c.sha256 + "\n";
    for (const auto& [table, rows] : c.counts) text += table.toUtf8() + '\t' + QByteArray::number(rows) + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
        throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(path), f.errorString())};
}

CountsFile readCountsFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Failed{QStringLiteral("Cannot read %1: %2").arg(shown(path), f.errorString())};
    const QList<QByteArray> lines = f.readAll().split('\n');
    const auto bad = [&] { return Failed{QStringLiteral("%1 is not a counts file of a Tamvex backup.").arg(shown(path))}; };
    if (lines.size() < 2 || lines[0] != kCountsHeader || !lines[1].startsWith("sha256 ")) throw bad();
    CountsFile c;
    c.sha256 = lines[1].mid(7).trimmed();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QList<QByteArray> kv = lines[i].split('\t');
        bool ok = false;
        const qint64 n = kv.size() == 2 ? kv[1].toLongLong(&ok) : 0;
        if (!ok || n < 0) throw bad();
        c.counts[QString::fromUtf8(kv[0])] = n;
    }
    return c;
}

int backupPostgres(const AdminSource& source, const QString& target, QTextStream& out)
{
    const ConnectInfo ci = source.connectInfo();
    std::unique_ptr<Db> db = openAdminSource(source);
    // The rows are counted in the snapshot pg_dump then reads.
    db->exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    const QString snapshot = db->scalar(QStringLiteral("SELECT pg_catalog.pg_export_snapshot()")).toString();
    const QString database = db->scalar(QStringLiteral("SELECT pg_catalog.current_database()")).toString();
    const std::set<QString> tables = pgTables(*db);
    if (tables.empty()) throw Failed{QStringLiteral("The database %1 holds no table: there is nothing to back up.").arg(database)};
    CountsFile counts;
    counts.counts = pgCounts(*db, tables);

    if (!makePrivateFolder(QFileInfo(target).absolutePath()))
        throw Failed{QStringLiteral("Cannot create the folder %1.").arg(shown(QFileInfo(target).absolutePath()))};
    const QString part = siblingName(target, QStringLiteral("part"));
    createPrivateFile(part);  // pg_dump writes into it and keeps its mode
    Leftover partGone(part);
    const QString countsPart = siblingName(countsFileOf(target), QStringLiteral("part"));
    Leftover countsPartGone(countsPart);

    out << "dumping database " << database << " (" << counted(qint64(tables.size()), "table") << ") ... " << Qt::flush;
    const PgLogin login(ci);
    runTool(QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--snapshot=") + snapshot,
             QStringLiteral("--file=") + part, QStringLiteral("--dbname=") + login.conninfo()},
            &login);
    db->exec(QStringLiteral("ROLLBACK"));
    db.reset();
    out << megabytes(QFileInfo(part).size()) << "\n" << Qt::flush;

    out << "reading the archive back ... " << Qt::flush;
    const ArchiveTables list = listArchive(part);
    QStringList missing;
    for (const QString& t : tables)
        if (!list.tables.count(t) || !list.data.count(t)) missing << t;
    if (!missing.isEmpty())
        throw Failed{QStringLiteral("The archive lacks %1 of the database's tables: %2").arg(missing.size()).arg(namesList(missing))};
    out << counted(qint64(list.tables.size()), "table") << "\n";

    counts.sha256 = sha256OfFile(part);
    writeCountsFile(countsPart, counts);
    QString why;
    if (!placeFile(part, target, &why)) throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(target), why)};
    partGone.release();
    if (!placeFile(countsPart, countsFileOf(target), &why))
        throw Failed{QStringLiteral("Cannot write %1: %2").arg(shown(countsFileOf(target)), why)};
    countsPartGone.release();

    out << "Backup written to " << shown(target) << " (" << megabytes(QFileInfo(target).size()) << "): database " << database
        << ", " << counted(qint64(tables.size()), "table") << ", read back with pg_restore --list; "
        << counted(total(counts.counts), "row") << " counted in " << shown(countsFileOf(target)) << ".\n";
    return kDone;
}

// The database's other sessions, by login and workstation: "clerk1 on ws3 (tamvex)". The
// program names its connections "<program> on <workstation>" (application_name), which
// every login may read of every session.
QStringList otherSessions(Db& db)
{
    QStringList who;
    std::map<QString, int> connections;  // a workstation may hold several
    for (const Row& r : db.rows(QStringLiteral(
             "SELECT usename, application_name, CAST(client_addr AS text) FROM pg_catalog.pg_stat_activity"
             " WHERE datname = pg_catalog.current_database() AND pid <> pg_catalog.pg_backend_pid() AND usesysid IS NOT NULL"
             " AND (backend_type = 'client backend' OR backend_type IS NULL) ORDER BY backend_start NULLS LAST, pid"))) {
        const QString login = r.text(0), program = r.text(1), address = r.text(2);
        const qsizetype on = program.indexOf(QLatin1String(" on "));
        const QString text =
            on > 0 ? QStringLiteral("%1 on %2 (%3").arg(login, program.mid(on + 4), program.left(on))
                   : QStringLiteral("%1 (%2%3").arg(login, program.isEmpty() ? QStringLiteral("a program without a name") : program,
                                                    address.isEmpty() ? QString() : QStringLiteral(", from ") + address);
        if (connections[text]++ == 0) who << text;
    }
    for (QString& w : who) {
        const int n = connections[w];
        w += n > 1 ? QStringLiteral(", %1 connections)").arg(n) : QStringLiteral(")");
    }
    return who;
}

QString sessionsRefusal(const QString& database, const QStringList& who)
{
    return QStringLiteral("The database %1 is in use: %2. Close the program on every workstation (and any other "
                          "session on the database) and run the restore again: their later writes would be lost.")
        .arg(database, namesList(who));
}

const char kCheckMark[] = "tamvex restore check";

QString sqlText(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The statement that ends the restore's transaction before its commit: every table of the
// archive is there, the counted ones hold the counted rows (-1: not counted), and no other
// session has connected meanwhile; else it raises an error that rolls the restore back.
QString restoreCheck(const ArchiveTables& list, const std::optional<CountsFile>& counts)
{
    std::map<QString, qint64> want;
    for (const QString& t : list.tables) want[t] = -1;
    if (counts)
        for (const auto& [table, rows] : counts->counts) want[table] = rows;
    QStringList values;
    for (const auto& [table, rows] : want) {
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        values << QStringLiteral("(%1, %2, CAST(%3 AS bigint))").arg(sqlText(table.left(dot)), sqlText(table.mid(dot + 1))).arg(rows);
    }
    const QString mark = QString::fromLatin1(kCheckMark);
    const QString body = QStringLiteral(
        "DECLARE r record; n bigint; bad text[] := '{}'; others text;\n"
        "BEGIN\n"
        "  FOR r IN SELECT * FROM (VALUES %1) AS v(s, t, want) LOOP\n"
        "    IF pg_catalog.to_regclass(pg_catalog.format('%I.%I', r.s, r.t)) IS NULL THEN\n"
        "      bad := bad || pg_catalog.format('table %s.%s is missing', r.s, r.t);\n"
        "    ELSIF r.want >= 0 THEN\n"
        "      EXECUTE pg_catalog.format('SELECT count(*) FROM %I.%I', r.s, r.t) INTO n;\n"
        "      IF n <> r.want THEN bad := bad || pg_catalog.format('%s.%s has %s rows instead of %s', r.s, r.t, n, r.want); END IF;\n"
        "    END IF;\n"
        "  END LOOP;\n"
        "  IF pg_catalog.cardinality(bad) > 0 THEN\n"
        "    RAISE EXCEPTION '%2: rows: %', pg_catalog.array_to_string(bad[1:5], '; ')\n"
        "      || CASE WHEN pg_catalog.cardinality(bad) > 5 THEN '; ...' ELSE '' END;\n"
        "  END IF;\n"
        "  PERFORM pg_catalog.pg_stat_clear_snapshot();\n"
        "  SELECT pg_catalog.string_agg(usename || ' (' || COALESCE(NULLIF(application_name, ''), 'a program without a name') || ')', ', ')\n"
        "    INTO others FROM pg_catalog.pg_stat_activity WHERE datname = pg_catalog.current_database()\n"
        "    AND pid <> pg_catalog.pg_backend_pid() AND usesysid IS NOT NULL AND (backend_type = 'client backend' OR backend_type IS NULL);\n"
        "  IF others IS NOT NULL THEN RAISE EXCEPTION '%2: sessions: %', others; END IF;\n"
        "END")
                             .arg(values.join(QStringLiteral(",\n    ")), mark);
    return QStringLiteral("DO %1;\n").arg(sqlText(body));
}

// What the check raised, from psql's error text: {"rows" | "sessions", what}.
std::optional<std::pair<QString, QString>> checkFailure(const QByteArray& err)
{
    const QString text = QString::fromLocal8Bit(err);
    const QString mark = QString::fromLatin1(kCheckMark) + QStringLiteral(": ");
    const qsizetype at = text.indexOf(mark);
    if (at < 0) return std::nullopt;
    const QString rest = text.mid(at + mark.size()).section(QLatin1Char('\n'), 0, 0);
    const qsizetype colon = rest.indexOf(QStringLiteral(": "));
    return std::pair{rest.left(colon), rest.mid(colon + 2)};
}

// pg_restore's arguments that write the restore's statements to its standard output.
QStringList script(const QString& file, const QString& useList)
{
    QStringList a{QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"), QStringLiteral("--file=-")};
    if (!useList.isEmpty()) a << QStringLiteral("--use-list=") + useList;
    return a << file;
}

struct RestoreRun {
    bool committed = false;
    QByteArray psqlErr;  // psql's error text
    QString why;         // what failed, when nothing was committed
};

// Runs pg_restore's statements through psql in one transaction, fed by this program: only
// when pg_restore has written all of them does `check` follow and psql's input end, so that
// psql commits. A pg_restore that fails midway leaves psql stopped with its input still open,
// which rolls the transaction back on the server; a check that fails rolls it back too.
RestoreRun restoreThroughPsql(const PgLogin& login, const QStringList& scriptArguments, const QString& check)
{
    RestoreRun r;
    QProcess dump, sql;
    dump.setProgram(QStringLiteral("pg_restore"));
    dump.setArguments(scriptArguments);
    sql.setProgram(QStringLiteral("psql"));
    sql.setArguments({QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                      QStringLiteral("--single-transaction"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                      QStringLiteral("--dbname=") + login.conninfo(), QStringLiteral("--file=-")});
    // The notices of "DROP ... IF EXISTS" would fill psql's error output.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    sql.setProcessEnvironment(environment);
    sql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    const auto stop = [](QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(10000);
    };
    sql.start();
    dump.start(QIODevice::ReadOnly);
    if (!sql.waitForStarted(30000) || !dump.waitForStarted(30000)) {
        r.why = QStringLiteral("Cannot start %1: %2")
                    .arg(sql.state() == QProcess::NotRunning ? QStringLiteral("psql") : QStringLiteral("pg_restore"),
                         sql.state() == QProcess::NotRunning ? sql.errorString() : dump.errorString());
        stop(dump);
        stop(sql);
        return r;
    }
    constexpr qint64 kChunk = 1 << 20;
    bool timedOut = false;
    for (;;) {
        if (clock.elapsed() > kProgramTimeoutMs) {
            timedOut = true;
            break;
        }
        if (sql.state() == QProcess::NotRunning) break;
        if (dump.bytesAvailable() == 0 && dump.state() == QProcess::NotRunning) break;
        if (dump.bytesAvailable() == 0) dump.waitForReadyRead(100);
        const QByteArray chunk = dump.read(kChunk);
        if (!chunk.isEmpty()) sql.write(chunk);
        while (sql.bytesToWrite() > 4 * kChunk && sql.state() != QProcess::NotRunning) sql.waitForBytesWritten(100);
    }
    const bool written = !timedOut && dump.state() == QProcess::NotRunning && dump.exitStatus() == QProcess::NormalExit
                         && dump.exitCode() == 0 && sql.state() != QProcess::NotRunning;
    if (written) {
        sql.write(check.toUtf8());
        sql.closeWriteChannel();
        const qint64 left = std::max<qint64>(60000, kProgramTimeoutMs - clock.elapsed());
        if (!sql.waitForFinished(int(std::min<qint64>(left, INT_MAX)))) timedOut = true;
    }
    // Which ended by itself, before either is stopped.
    const bool sqlEnded = sql.state() == QProcess::NotRunning;
    const bool dumpFailed = dump.state() == QProcess::NotRunning && (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0);
    stop(sql);  // still running: its input stays open, so nothing is committed
    stop(dump);
    r.psqlErr = sql.readAllStandardError();
    const QByteArray dumpErr = dump.readAllStandardError();
    if (written && !timedOut && sql.exitStatus() == QProcess::NormalExit && sql.exitCode() == 0) {
        r.committed = true;
        return r;
    }
    if (timedOut)
        r.why = QStringLiteral("The restore did not end within %1 hours and was stopped.").arg(kProgramTimeoutMs / 3600000);
    else if (dumpFailed && !(sqlEnded && !written))
        r.why = QStringLiteral("pg_restore failed:\n%1").arg(dumpErr.isEmpty() ? QStringLiteral("exit code %1").arg(dump.exitCode())
                                                                                  : programText(dumpErr));
    else
        r.why = QStringLiteral("psql failed:\n%1").arg(r.psqlErr.isEmpty() ? QStringLiteral("exit code %1").arg(sql.exitCode())
                                                                             : programText(r.psqlErr));
    return r;
}

int restorePostgres(const AdminSource& source, const QString& file, bool yes, const RestoreQuestion& ask, QTextStream& out)
{
    out << "reading " << shown(file) << " ... " << Qt::flush;
    ArchiveTables list;
    try {
        list = listArchive(file);
    } catch (const Failed& f) {
        throw Failed{QStringLiteral("%1 is not an archive pg_restore can read.\n%2").arg(shown(file), f.text)};
    }
    if (list.tables.empty()) throw Failed{QStringLiteral("%1 holds no table.").arg(shown(file))};
    out << counted(qint64(list.tables.size()), "table") << "\n";

    const QString countsPath = countsFileOf(file);
    std::optional<CountsFile> counts;
    if (QFileInfo::exists(countsPath)) {
        counts = readCountsFile(countsPath);
        if (sha256OfFile(file) != counts->sha256)
            throw Failed{QStringLiteral("%1 is not the file %2 was written for: the archive is damaged"
                                        " or the counts belong to another backup.")
                             .arg(shown(file), shown(countsPath))};
    }

    const ConnectInfo ci = source.connectInfo();
    std::unique_ptr<Db> db = openAdminSource(source);
    const QString database = db->scalar(QStringLiteral("SELECT pg_catalog.current_database()")).toString();
    const QStringList others = otherSessions(*db);
    if (!others.isEmpty()) throw Failed{sessionsRefusal(database, others)};
    const std::size_t held = pgTables(*db).size();
    const Extensions installed = installedExtensions(*db);
    db.reset();
    if (held > 0 && !yes
        && !(ask
             && ask(QStringLiteral("The database %1 holds %2. Replace them with the backup?").arg(database, counted(qint64(held), "table")))))
        throw Failed{QStringLiteral("The database %1 holds %2. Restoring replaces them: run again with --yes to replace them.")
                         .arg(database, counted(qint64(held), "table"))};

    out << "restoring into database " << database << " ... " << Qt::flush;
    const PgLogin login(ci);
    const QTemporaryDir folder;
    if (!folder.isValid()) throw Failed{QStringLiteral("Cannot create a private temporary folder.")};
    const QString useList = listKeepingExtensions(list, installed, folder);
    const RestoreRun run = restoreThroughPsql(login, script(file, useList), restoreCheck(list, counts));
    if (!run.committed) {
        const QString rolledBack = QStringLiteral("The restore ran in one transaction, which was rolled back.");
        if (const auto failure = checkFailure(run.psqlErr)) {
            if (failure->first == QLatin1String("sessions"))
                throw Failed{QStringLiteral("%1 connected during the restore: their writes would have been lost. %2")
                                 .arg(failure->second, rolledBack)};
            throw Failed{QStringLiteral("The restored rows differ from the backup's: %1. %2").arg(failure->second, rolledBack)};
        }
        throw Failed{QStringLiteral("%1\n%2").arg(login.hidden(run.why), rolledBack)};
    }
    out << "done\n" << Qt::flush;
    if (counts)
        out << "Restored " << counted(qint64(list.tables.size()), "table") << " into database " << database << "; they hold the "
            << counted(total(counts->counts), "row") << " the backup counted (compared before the restore was committed).\n";
    else
        out << "Restored " << counted(qint64(list.tables.size()), "table") << " into database " << database << "; " << shown(countsPath)
            << " is missing, so the rows were not compared.\n";

    // A restored table has no statistics: the planner would guess every table's size.
    try {
        out << "gathering statistics (ANALYZE) ... " << Qt::flush;
        QElapsedTimer clock;
        clock.start();
        db = openAdminSource(source);
        db->exec(QStringLiteral("ANALYZE"));
        out << QString::number(double(clock.elapsed()) / 1000.0, 'f', 1) << " s\n";
    } catch (const DbError& e) {
        out << "failed: " << e.text() << "\nThe restore stands; run ANALYZE on the database as its owner.\n";
    }
    return kDone;
}

}  // namespace backup_parts

QString countsFileOf(const QString& archive) { return archive + QStringLiteral(".counts"); }

int backupSource(const AdminSource& source, const QString& file, QTextStream& out)
{
    using namespace backup_parts;
    if (file.trimmed().isEmpty()) {
        out << "backup needs the name of the file to write.\n";
        return kUsage;
    }
    const QString target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo(target).isDir()) {
        out << shown(target) << " is a folder: give the name of the file to write.\n";
        return kUsage;
    }
    try {
        return source.engine == Engine::Sqlite ? backupSqlite(source, target, out) : backupPostgres(source, target, out);
    } catch (const Failed& f) {
        out << "\n" << f.text << "\n";
    } catch (const DbError& e) {
        out << "\n" << e.text() << "\n";
    } catch (const OutsideProgramError& e) {
        out << "\n" << e.text() << "\n";
    }
    out << "The backup was not written.\n";
    return kFailed;
}

int restoreSource(const AdminSource& source, const QString& file, bool yes, QTextStream& out, const RestoreQuestion& ask)
{
    using namespace backup_parts;
    if (file.trimmed().isEmpty()) {
        out << "restore needs the name of the backup file to read.\n";
        return kUsage;
    }
    const QString archive = QFileInfo(file).absoluteFilePath();
    if (!QFileInfo(archive).isFile()) {
        out << "The file " << shown(archive) << " does not exist.\n";
        return kFailed;
    }
    bool changed = false;
    try {
        return source.engine == Engine::Sqlite ? restoreSqlite(source, archive, yes, ask, out)
                                               : restorePostgres(source, archive, yes, ask, out);
    } catch (const Failed& f) {
        out << "\n" << f.text << "\n";
        changed = f.changed;
    } catch (const DbError& e) {
        out << "\n" << e.text() << "\n";
    } catch (const OutsideProgramError& e) {
        out << "\n" << e.text() << "\n";
    }
    if (!changed) out << "Nothing was restored; the data source is as it was.\n";
    return kFailed;
}

}  // namespace tamvex
