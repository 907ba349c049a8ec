#include "core/shell/rights/SecuritySettings.h"

#include "core/rules/ReplaceRows.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "core/shell/rights/MenuRights.h"
#include "core/shell/MenuTree.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::security {

namespace {

QString rightsTable(Session& session) { return session.table(QStringLiteral("ENHMNUFILE")); }

// Captions whose rights a copy leaves alone: the security screen's own entry.
QStringList securityCaptions()
{
    return {QStringLiteral("Security"), findMenuEntry(QString::fromLatin1(kSecurityMenu))->text()};
}

bool hasRows(Session& session, const QString& userId)
{
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE UPPER(USERID) = UPPER(:U) LIMIT 1").arg(rightsTable(session)),
               {{"U", userId}})
        .has_value();
}

// The user's record id as login reads it (the commodity back office keeps it in RECORDID).
QString recordIdOf(Session& session, const QString& userId)
{
    const QString column = session.gDbMode == QLatin1String("COM") ? QStringLiteral("RECORDID") : QStringLiteral("RECORDID1");
    const auto row = session.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(USERID) = UPPER(:U) LIMIT 1")
                                            .arg(column, session.table(QStringLiteral("USERFILE"))),
                                        {{"U", userId}});
    const QString id = row ? row->text(0) : QString();
    return id.isEmpty() ? QStringLiteral("01") : id;
}

}  // namespace

void requireUser(Session& session, const QString& userId, const QString& consequence)
{
    if (userId.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("No User Id is chosen: %1.").arg(consequence));
    if (!userIds(session).contains(userId, Qt::CaseInsensitive))
        throw kit::Refusal(QStringLiteral("User Id %1 is not a user: %2.").arg(userId, consequence));
}

bool requireAdministrator(Session& session)
{
    if (session.gIsAdmin) return true;
    session.ui().message(QStringLiteral("Only an administrator may change the security settings!"),
                         QStringLiteral("Validate"), Icon::Information);
    return false;
}

QStringList userIds(Session& session)
{
    QStringList out;
    Result r = session.db().query(
        QStringLiteral("SELECT USERID FROM %1 WHERE USERID IS NOT NULL").arg(session.table(QStringLiteral("USERFILE"))));
    while (r.next()) out << r.row().text(0);
    return out;
}

QStringList topMenus(Session& session)
{
    QStringList out;
    Result r = session.db().query(
        QStringLiteral("SELECT DISTINCT MNUID, MNUNAME FROM %1 WHERE MNUTYPE = '1'").arg(rightsTable(session)));
    while (r.next()) out << r.row().text(0) + QLatin1Char('-') + r.row().text(1).remove(QLatin1Char('&'));
    out.removeDuplicates();
    out.sort();
    return out;
}

std::vector<SecurityRow> rights(Session& session, const QString& userId, const QString& letter)
{
    std::vector<SecurityRow> out;
    if (!hasRows(session, userId)) {
        // A user who has never logged in: the rows the first login would add.
        const QString recordId = recordIdOf(session, userId);
        for (const MenuRightsSlot& slot : menuRightsLayout()) {
            if (!slot.ownsRow || !slot.mnuid.startsWith(letter)) continue;
            const QString caption = slot.entry->text();
            out.push_back({slot.mnuid, caption, seededSectype(caption, recordId), slot.mnutype});
        }
        return out;
    }
    Result r = session.db().query(
        QStringLiteral("SELECT MNUID, MNUNAME, SECTYPE, MNUTYPE FROM %1 "
                       "WHERE UPPER(USERID) = UPPER(:U) AND MNUID LIKE :L ORDER BY MNUID, MNUTYPE DESC")
            .arg(rightsTable(session)),
        {{"U", userId}, {"L", letter + QLatin1Char('%')}});
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({row.text(0), row.text(1), row.text(2), row.text(3)});
    }
    return out;
}

bool save(Session& session, const QString& userId, const std::vector<SecurityRow>& rows)
{
    if (!requireAdministrator(session)) return false;
    // Rights of nobody would be seeded for a blank user on every Save.
    requireUser(session, userId, QStringLiteral("nothing was saved"));
    Db& db = session.db();
    const QString sql = QStringLiteral("UPDATE %1 SET SECTYPE = :S WHERE MNUID = :ID AND MNUTYPE = :T AND UPPER(USERID) = UPPER(:U)")
                            .arg(rightsTable(session));
    Transaction tx(db);
    // The rows of a user who has never logged in are added first, as that login would.
    if (!hasRows(session, userId)) SeedMenuRights(session, userId, recordIdOf(session, userId));
    for (const SecurityRow& row : rows)
        db.exec(sql, {{"S", row.sectype}, {"ID", row.mnuid}, {"T", row.mnutype}, {"U", userId}});
    tx.commit();
    return true;
}

bool copy(Session& session, const QString& fromUser, const QString& toUser)
{
    if (!requireAdministrator(session)) return false;
    Db& db = session.db();
    const QString table = rightsTable(session);
    const QStringList skip = securityCaptions();
    Transaction tx(db);
    const std::vector<Row> from = db.rows(
        QStringLiteral("SELECT MNUNAME, SECTYPE FROM %1 WHERE UPPER(USERID) = UPPER(:U) AND MNUNAME NOT IN (:S1, :S2)")
            .arg(table),
        {{"U", fromUser}, {"S1", skip[0]}, {"S2", skip[1]}});
    const QString update =
        QStringLiteral("UPDATE %1 SET SECTYPE = :S WHERE UPPER(USERID) = UPPER(:U) AND MNUNAME = :N").arg(table);
    for (const Row& row : from) db.exec(update, {{"S", row.value(1)}, {"U", toUser}, {"N", row.text(0)}});
    tx.commit();
    return true;
}

bool lockForAllUsers(Session& session, const QString& mnuid, const QString& mnutype)
{
    if (!requireAdministrator(session)) return false;
    session.db().exec(QStringLiteral("UPDATE %1 SET SECTYPE = CONCAT('1', SUBSTR(SECTYPE, 2)) WHERE MNUID = :ID AND MNUTYPE = :T")
                          .arg(rightsTable(session)),
                      {{"ID", mnuid}, {"T", mnutype}});
    return true;
}

bool setPassword(Session& session, const QString& userId, const QString& password)
{
    if (!requireAdministrator(session)) return false;
    requireUser(session, userId, QStringLiteral("nothing was changed"));
    user_passwords::store(session, user_passwords::sessionMode(session), userId, password);
    noteReplacedKey(session.table(QStringLiteral("USERFILE")), QStringLiteral("USERID=") + userId.toUpper());
    return true;
}

bool saveRowForAllUsers(Session& session, const QString& mnuid, const QString& mnutype, const QString& sectype)
{
    if (!requireAdministrator(session)) return false;
    session.db().exec(QStringLiteral("UPDATE %1 SET SECTYPE = :S WHERE MNUID = :ID AND MNUTYPE = :T").arg(rightsTable(session)),
                      {{"S", sectype}, {"ID", mnuid}, {"T", mnutype}});
    return true;
}

}  // namespace tamvex::security
