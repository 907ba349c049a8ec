#include "demo/DemoUsers.h"

#include <QRandomGenerator>

#include "core/shell/PasswordEncoding.h"
#include "demo/DemoCommodity.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

// Eight characters that the upper-casing login box types as they are, none easily mistaken.
QString randomPassword()
{
    static const QString chars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QRandomGenerator* rng = QRandomGenerator::system();
    QString p;
    for (int i = 0; i < 8; ++i) p += chars[rng->bounded(int(chars.size()))];
    return p;
}

}  // namespace

std::vector<DemoUser> createDemoUsers(Db& db, const QString& owner, const PasswordTables& tables)
{
    const QString com = demoCommodityOwner();
    std::vector<DemoUser> users{{QStringLiteral("ADMIN"), randomPassword(), owner, true, false},
                                {QStringLiteral("CLERK"), randomPassword(), owner, false, false},
                                {QStringLiteral("COMADMIN"), randomPassword(), com, true, true}};
    // The capital-market columns hold the encoded password and the record id; the commodity
    // back office's columns the password as the login box types it (upper case).
    const QString capSql = QStringLiteral("INSERT INTO %1 (USERID, PASSWRD1, RECORDID1, RECORDID) VALUES (:U, :P, :R, :R)");
    const QString comSql = QStringLiteral("INSERT INTO %1 (USERID, PASSWRD, RECORDID) VALUES (:U, :P, :R)");
    Transaction tx(db);
    for (const QString& o : {owner, com}) {
        const qint64 existing =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(USERID) IN (:A, :B, :C)").arg(qualified(o, QStringLiteral("USERFILE"))),
                      {{"A", users[0].userId}, {"B", users[1].userId}, {"C", users[2].userId}})
                .toLongLong();
        if (existing > 0)
            throw DbError(QStringLiteral("The users %1, %2 and %3 exist already").arg(users[0].userId, users[1].userId, users[2].userId));
    }
    for (const DemoUser& u : users) {
        const QString recordId = u.administrator ? QStringLiteral("00") : QStringLiteral("01");
        const QString userFile = qualified(u.owner, QStringLiteral("USERFILE"));
        if (u.commodity)
            db.exec(comSql.arg(userFile), {{"U", u.userId}, {"P", u.password.toUpper()}, {"R", recordId}});
        else
            db.exec(capSql.arg(userFile), {{"U", u.userId}, {"P", EncodePassword(tables, u.password)}, {"R", recordId}});
    }
    tx.commit();
    return users;
}

}  // namespace tamvex
