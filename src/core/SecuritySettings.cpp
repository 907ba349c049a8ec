#include "core/SecuritySettings.h"

#include "core/MenuTree.h"
#include "core/Session.h"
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

}  // namespace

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
    Db& db = session.db();
    const QString sql = QStringLiteral("UPDATE %1 SET SECTYPE = :S WHERE MNUID = :ID AND MNUTYPE = :T AND UPPER(USERID) = UPPER(:U)")
                            .arg(rightsTable(session));
    Transaction tx(db);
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

bool saveRowForAllUsers(Session& session, const QString& mnuid, const QString& mnutype, const QString& sectype)
{
    if (!requireAdministrator(session)) return false;
    session.db().exec(QStringLiteral("UPDATE %1 SET SECTYPE = :S WHERE MNUID = :ID AND MNUTYPE = :T").arg(rightsTable(session)),
                      {{"S", sectype}, {"ID", mnuid}, {"T", mnutype}});
    return true;
}

}  // namespace tamvex::security
