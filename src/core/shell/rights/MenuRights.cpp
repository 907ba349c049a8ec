#include "core/shell/rights/MenuRights.h"

#include <QSet>

#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

// The lettered top menus; every other entry counts under the last letter met.
const std::pair<const char*, const char*> kTopLetters[] = {
    {"Master", "A"},    {"Import Process", "B"},    {"Report", "C"},
    {"Gst Update", "D"}, {"Inspection/Compliance", "E"}, {"PayIn PayOut/Holding Export", "F"},
    {"QZE", "G"},       {"MTFReport", "H"},         {"Payin Edit/Export", "I"},
    {"&Utilities", "J"},
};

QString topLetter(const QString& caption)
{
    for (const auto& [c, letter] : kTopLetters)
        if (caption == QLatin1String(c)) return QString::fromLatin1(letter);
    return {};
}

const QString kExitCaption = QStringLiteral("E&xit");

}  // namespace

const std::vector<MenuRightsSlot>& menuRightsLayout()
{
    static const std::vector<MenuRightsSlot> layout = [] {
        std::vector<MenuRightsSlot> out;
        QSet<QString> captions;
        QString letter;
        int n = 0;
        for (const MenuEntry& e : mainMenuTree()) {
            MenuRightsSlot slot;
            slot.entry = &e;
            const QString caption = e.text();
            slot.ownsRow = !captions.contains(caption);
            captions.insert(caption);
            const QString top = caption == kExitCaption ? QStringLiteral("K") : topLetter(caption);
            if (!top.isEmpty()) {
                letter = top;
                n = 1;
                slot.mnuid = letter;
                slot.mnutype = QStringLiteral("1");
            } else {
                slot.mnuid = letter + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                slot.mnutype = QStringLiteral("0");
                ++n;
            }
            out.push_back(slot);
        }
        return out;
    }();
    return layout;
}

QString defaultSectype(const QString& userRecordId)
{
    return userRecordId == QLatin1String("00") ? QStringLiteral("01111") : QStringLiteral("10000");
}

QString seededSectype(const QString& caption, const QString& userRecordId)
{
    return caption == kExitCaption ? QStringLiteral("01111") : defaultSectype(userRecordId);
}

int SeedMenuRights(Session& session, const QString& userId, const QString& userRecordId)
{
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("ENHMNUFILE"));
    const QString user = userId.toUpper();

    Transaction tx(db);
    QSet<QString> existing;
    {
        Result r = db.query(QStringLiteral("SELECT MNUNAME FROM %1 WHERE UPPER(USERID) = :U").arg(table), {{"U", user}});
        while (r.next()) existing.insert(r.row().text(0));
    }
    // The NOT EXISTS guard keeps a row that another workstation has just added single.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (MNUID, MNUNAME, USERID, SECTYPE, MNUTYPE) "
                       "SELECT :ID, :NAME, :U, :S, :T WHERE NOT EXISTS "
                       "(SELECT 1 FROM %1 WHERE MNUNAME = :NAME AND UPPER(USERID) = :U)")
            .arg(table);
    int inserted = 0;
    for (const MenuRightsSlot& slot : menuRightsLayout()) {
        const QString caption = slot.entry->text();
        if (!slot.ownsRow || existing.contains(caption)) continue;
        inserted += int(db.exec(insert, {{"ID", slot.mnuid}, {"NAME", caption}, {"U", user},
                                         {"S", seededSectype(caption, userRecordId)}, {"T", slot.mnutype}}));
        existing.insert(caption);
    }
    tx.commit();
    return inserted;
}

QHash<QString, QString> ReadMenuRights(Session& session, const QString& userId)
{
    QHash<QString, QString> byCaption;
    Result r = session.db().query(
        QStringLiteral("SELECT MNUNAME, SECTYPE FROM %1 WHERE UPPER(USERID) = :U").arg(session.table(QStringLiteral("ENHMNUFILE"))),
        {{"U", userId.toUpper()}});
    while (r.next()) {
        const QString caption = r.row().text(0);
        if (!byCaption.contains(caption)) byCaption.insert(caption, r.row().text(1));
    }
    QHash<QString, QString> byMenu;
    for (const MenuEntry& e : mainMenuTree()) {
        const auto it = byCaption.constFind(e.text());
        if (it != byCaption.constEnd()) byMenu.insert(e.key(), *it);
    }
    return byMenu;
}

QHash<QString, bool> ApplyMenuRights(const QHash<QString, QString>& sectypeByMenu, const MenuRegistry& registry)
{
    const UserRights rights(sectypeByMenu);
    QHash<QString, bool> enabled;
    for (const MenuEntry& e : mainMenuTree()) enabled.insert(e.key(), !rights.locked(e.key()) && menuAvailable(registry, e));
    return enabled;
}

}  // namespace tamvex
