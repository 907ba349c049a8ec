#include "demo/DemoUsers.h"

#include <QRandomGenerator>

#include "core/shell/login/UserPasswords.h"
#include "demo/DemoCommodity.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/PasswordHash.h"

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

std::vector<DemoUser> createDemoUsers(Db& db, const QString& owner)
{
    const QString com = demoCommodityOwner();
    std::vector<DemoUser> users{{QStringLiteral("ADMIN"), randomPassword(), owner, true, false},
                                {QStringLiteral("CLERK"), randomPassword(), owner, false, false},
                                {QStringLiteral("COMADMIN"), randomPassword(), com, true, true}};
    // Each back office's hash column and record id.
    const QString capSql = QStringLiteral("INSERT INTO %1 (USERID, PASSWRD1_HASH, RECORDID1, RECORDID) VALUES (:U, :P, :R, :R)");
    const QString comSql = QStringLiteral("INSERT INTO %1 (USERID, PASSWRD_HASH, RECORDID) VALUES (:U, :P, :R)");
    for (const QString& o : {owner, com}) ensureColumns(db, o, user_passwords::kHashColumns);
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
        db.exec((u.commodity ? comSql : capSql).arg(userFile), {{"U", u.userId}, {"P", password_hash::hash(u.password)}, {"R", recordId}});
    }
    tx.commit();
    return users;
}

}  // namespace tamvex
