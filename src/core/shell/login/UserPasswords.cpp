#include "core/shell/login/UserPasswords.h"

#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "core/shell/login/LoginAttempts.h"
#include "core/shell/login/PasswordEncoding.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/io/PasswordHash.h"
#include "platform/ui/Ui.h"

namespace tamvex::user_passwords {

const OwnColumns kHashColumns{"USERFILE", "PASSWRD1_HASH VARCHAR2(120), PASSWRD_HASH VARCHAR2(120)"};

namespace {

const QString kUserFile = QStringLiteral("USERFILE");
const QString kValidate = QStringLiteral("Validate");

// One back office's user columns.
struct Columns {
    QString legacy;    // the back office's own form
    QString hash;      // the program's hash
    QString recordId;  // "00" an administrator
};

Columns columnsOf(DbMode mode)
{
    if (mode == DbMode::Cap) return {QStringLiteral("PASSWRD1"), QStringLiteral("PASSWRD1_HASH"), QStringLiteral("RECORDID1")};
    return {QStringLiteral("PASSWRD"), QStringLiteral("PASSWRD_HASH"), QStringLiteral("RECORDID")};
}

// The hash columns exist (made here when the data source lets this login). Without them
// passwords stay in the back office's form.
bool hashColumnsReady(Session& session)
{
    try {
        ensureColumns(session, kHashColumns);
        return true;
    } catch (const DbError& e) {
        Catalog catalog(session.db());
        if (catalog.columnExists(session.USER, kUserFile, QStringLiteral("PASSWRD1_HASH")) &&
            catalog.columnExists(session.USER, kUserFile, QStringLiteral("PASSWRD_HASH")))
            return true;
        qWarning("login: %s.USERFILE has no password hash columns and this login cannot add them (%s): passwords stay "
                 "in the back office's form until tamvex-admin upgrade",
                 qPrintable(session.USER), qPrintable(e.text()));
        return false;
    }
}

// A stored form that no password gives, checked for an unknown user id so that it takes as
// long as a known one.
const QString& unknownUserHash()
{
    static const QString stored = password_hash::hash(QStringLiteral("no such user"));
    return stored;
}

// The back office's own form of a password: encoded with the tables (capital market), or
// the text itself (commodity). Null when the tables are missing.
QVariant legacyForm(DbMode mode, const PasswordTablesState& tables, const QString& password)
{
    if (mode == DbMode::Com) return password;
    if (!tables.tables) return {};
    return EncodePassword(*tables.tables, password);
}

QString userKey(Session& session, const QString& userId)
{
    return session.table(kUserFile) + QStringLiteral(" USERID=") + userId;
}

struct Found {
    QString userId;
    QString recordId;
    QString legacy;
    QString hash;
    bool byLegacy = false;  // accepted on the back office's form
};

// Brings the accepted user's stored form up to date; the rows written.
qint64 update(Session& session, DbMode mode, const PasswordTablesState& tables, const Found& user, const QString& password)
{
    const Columns c = columnsOf(mode);
    const bool keep = keepsLegacyForm(session);
    QString hash = user.hash;
    QVariant legacy = user.legacy.isEmpty() ? QVariant() : QVariant(user.legacy);
    if (user.byLegacy) {
        if (!keep || hash.isEmpty() || password_hash::needsRehash(hash) || !password_hash::verify(password, hash))
            hash = password_hash::hash(password);
        if (!keep) legacy = QVariant();
    } else {
        if (password_hash::needsRehash(hash)) hash = password_hash::hash(password);
        if (keep && legacy.isNull()) legacy = legacyForm(mode, tables, password);
    }
    if (hash == user.hash && legacy.toString() == user.legacy) return 0;
    try {
        Db& db = session.db();
        Transaction tx(db);
        const qint64 n = db.exec(QStringLiteral("UPDATE %1 SET %2 = :H, %3 = :L WHERE USERID = :U").arg(session.table(kUserFile), c.hash, c.legacy),
                                 {{QStringLiteral("H"), hash}, {QStringLiteral("L"), legacy}, {QStringLiteral("U"), user.userId}});
        tx.commit();
        return n;
    } catch (const DbError& e) {
        qWarning("login: the password of %s could not be stored as a hash: %s", qPrintable(user.userId), qPrintable(e.text()));
        return 0;
    }
}

}  // namespace

DbMode sessionMode(const Session& session)
{
    return session.gDbMode == QLatin1String("COM") ? DbMode::Com : DbMode::Cap;
}

bool keepsLegacyForm(Session& session)
{
    return ProgramSettings::load(session).value(kLegacyFormSetting).trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

Check check(Session& session, DbMode mode, const QString& userId, const QString& password, const char* run)
{
    Check out;
    // A blank user id is nobody's: refused, not logged.
    if (userId.trimmed().isEmpty()) return out;
    const login_attempts::Standing before = login_attempts::standing(session, userId);
    if (before.waitSeconds > 0) {
        out.outcome = Outcome::Waiting;
        out.waitSeconds = before.waitSeconds;
        return out;
    }

    const Columns c = columnsOf(mode);
    const bool ready = hashColumnsReady(session);
    const PasswordTablesState tables =
        mode == DbMode::Cap ? passwordTablesFor(session.settings(), session.COMDB) : PasswordTablesState{};
    const QVariant typedLegacy = legacyForm(mode, tables, password);
    // The back office's form is compared by the database, as the back office compares it.
    const std::vector<Row> rows = session.db().rows(
        QStringLiteral("SELECT USERID, %1, %2, %3, CASE WHEN UPPER(%2) = :P THEN 1 ELSE 0 END FROM %4 WHERE UPPER(USERID) = :U")
            .arg(c.recordId, c.legacy, ready ? c.hash : QStringLiteral("NULL"), session.table(kUserFile)),
        {{QStringLiteral("P"), typedLegacy}, {QStringLiteral("U"), userId}});

    std::optional<Found> accepted;
    bool needsTables = false;
    for (const Row& row : rows) {
        Found f{row.text(0), row.text(1), row.text(2), row.text(3)};
        if (!f.legacy.isEmpty()) {
            if (mode == DbMode::Cap && !tables.tables) {
                needsTables = true;
                continue;
            }
            f.byLegacy = true;
            if (password.isEmpty() || row.value(4).toInt() != 1) continue;
        } else if (f.hash.isEmpty() || password.isEmpty() || !password_hash::verify(password, f.hash)) {
            continue;
        }
        accepted = f;
        break;
    }

    if (!accepted) {
        if (needsTables) {
            out.outcome = Outcome::NeedsTables;
            out.badTable = tables.badTable;
            qWarning("login: the password of %s is in the back office's encoded form, and this workstation has no usable "
                     "password tables: it logs in once where they are, or an administrator sets a new password",
                     qPrintable(userId.toUpper()));
            return out;
        }
        if (rows.empty()) password_hash::verify(password, unknownUserHash());
        login_attempts::log(session, userId, run,
                            QString::fromLatin1(rows.empty() ? login_attempts::kUnknownUser : login_attempts::kWrongPassword));
        const int failures = before.failures + 1;
        if (const int wait = login_attempts::waitAfter(failures); wait > 0)
            qWarning("login: %d failed attempts in a row for %s; the next one waits %d s", failures,
                     qPrintable(userId.toUpper()), wait);
        return out;
    }

    const qint64 written = ready ? update(session, mode, tables, *accepted, password) : 0;
    if (written > 0 || before.failures > 0)
        login_attempts::log(session, accepted->userId, run,
                            before.failures > 0 ? QStringLiteral("done after %1 failed attempt%2").arg(before.failures).arg(before.failures > 1 ? "s" : "")
                                                : QStringLiteral("done"),
                            written, written > 0 ? userKey(session, accepted->userId) : QString());
    out.outcome = Outcome::Accepted;
    out.userId = accepted->userId;
    out.recordId = accepted->recordId;
    return out;
}

void tellRefusal(Session& session, const Check& check)
{
    Ui& ui = session.ui();
    switch (check.outcome) {
    case Outcome::Accepted:
        return;
    case Outcome::Refused:
        ui.message(QStringLiteral("Invalid User Id or Password!"), kValidate, Icon::Information);
        return;
    case Outcome::Waiting:
        ui.message(QStringLiteral("Too many failed logins for this user: wait %1 second%2, then try again.")
                       .arg(check.waitSeconds)
                       .arg(check.waitSeconds == 1 ? "" : "s"),
                   kValidate, Icon::Information);
        return;
    case Outcome::NeedsTables: {
        const QString why = check.badTable == 0
                                ? QStringLiteral("Password tables are not configured for this installation!")
                                : QStringLiteral("Password table %1 of this installation is not valid!").arg(check.badTable);
        ui.message(why + QStringLiteral(" This user's password is still in the back office's encoded form: log in once on a "
                                        "workstation that has the tables, or ask an administrator for a new password "
                                        "(Utilities > Security, Set Password)."),
                   kValidate, Icon::Information);
        return;
    }
    }
}

QString newPasswordProblem(const QString& password, const QString& repeated)
{
    if (password.size() < kMinLength)
        return QStringLiteral("The new password needs at least %1 characters.").arg(kMinLength);
    if (password != repeated) return QStringLiteral("The new password and its repetition differ.");
    return {};
}

qint64 store(Session& session, DbMode mode, const QString& userId, const QString& password)
{
    if (const QString problem = newPasswordProblem(password, password); !problem.isEmpty())
        throw kit::Refusal(problem + QStringLiteral(" Nothing was changed."));
    ensureColumns(session, kHashColumns);
    const Columns c = columnsOf(mode);
    QVariant legacy;
    if (keepsLegacyForm(session)) {
        legacy = legacyForm(mode, passwordTablesFor(session.settings(), session.COMDB), password);
        if (legacy.isNull())
            throw kit::Refusal(QStringLiteral("This firm keeps the back office's encoded passwords (PASSWORD_LEGACY_FORM), and "
                                              "this workstation has no usable password tables to make one: nothing was changed."));
    }
    Db& db = session.db();
    Transaction tx(db);
    const qint64 n = db.exec(
        QStringLiteral("UPDATE %1 SET %2 = :H, %3 = :L WHERE UPPER(USERID) = UPPER(:U)").arg(session.table(kUserFile), c.hash, c.legacy),
        {{QStringLiteral("H"), password_hash::hash(password)}, {QStringLiteral("L"), legacy}, {QStringLiteral("U"), userId}});
    if (n == 0) throw kit::Refusal(QStringLiteral("User Id %1 is not a user: nothing was changed.").arg(userId));
    tx.commit();
    return n;
}

void changeOwn(Session& session, DbMode mode, const QString& userId, const QString& password)
{
    const qint64 rows = store(session, mode, userId, password);
    login_attempts::log(session, userId, login_attempts::kChangeRun, QStringLiteral("done"), rows, userKey(session, userId));
}

}  // namespace tamvex::user_passwords
