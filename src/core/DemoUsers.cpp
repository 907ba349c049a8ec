#include "core/DemoUsers.h"

#include <QRandomGenerator>

#include "core/PasswordEncoding.h"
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
    std::vector<DemoUser> users{{QStringLiteral("ADMIN"), randomPassword(), true},
                                {QStringLiteral("CLERK"), randomPassword(), false}};
    const QString sql = QStringLiteral("INSERT INTO %1 (USERID, PASSWRD1, RECORDID1, RECORDID) VALUES (:U, :P, :R, :R)")
                            .arg(qualified(owner, QStringLiteral("USERFILE")));
    Transaction tx(db);
    const qint64 existing =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(USERID) IN (:A, :B)").arg(qualified(owner, QStringLiteral("USERFILE"))),
                  {{"A", users[0].userId}, {"B", users[1].userId}})
            .toLongLong();
    if (existing > 0) throw DbError(QStringLiteral("The users %1 and %2 exist already").arg(users[0].userId, users[1].userId));
    for (const DemoUser& u : users)
        db.exec(sql, {{"U", u.userId}, {"P", EncodePassword(tables, u.password)},
                      {"R", u.administrator ? QStringLiteral("00") : QStringLiteral("01")}});
    tx.commit();
    return users;
}

}  // namespace tamvex
