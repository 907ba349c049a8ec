#include "daily_collateral/assembly/AssemblyNeeds.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/AssemblySql.h"
#include "daily_collateral/assembly/ClearingMemberMaps.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::daily::assembly {

namespace {

const QString kNeedsDetail = QStringLiteral("Detail Calculation");

bool needsTableThere(Session& s, const QString& owner, const QString& table)
{
    return Catalog(s.db()).tableExists(Ident(owner.isEmpty() ? s.USER : owner), Ident(table));
}

// A look-up that expects one row per key (per date when the keys are empty): each key with
// more rows is named (the first few).
void requireOneRowPer(const CalcRun& run, Prerequisites& p, const QString& table, const QString& keys, const QString& where = {})
{
    Session& s = run.session;
    if (!needsTableThere(s, {}, table)) return;  // named as missing by its table need
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString sql = keys.isEmpty()
                            ? QStringLiteral("SELECT COUNT(*) FROM %1 K%2 HAVING COUNT(*) > 1").arg(s.table(table), filter)
                            : QStringLiteral("SELECT %1 FROM %2 K%3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1 LIMIT 3").arg(keys, s.table(table), filter);
    for (const Row& r : s.db().rows(sql, {{QStringLiteral("D"), run.reportDate()}})) {
        QStringList key;
        if (!keys.isEmpty())
            for (int i = 0; i < r.size(); ++i) key << r.text(i);
        if (where.contains(QStringLiteral(":D"))) key << dmy(run.reportDate());
        p.fail(QStringLiteral("%1 has more than one row for %2").arg(qualified(s.USER, table), key.join(QStringLiteral(", "))));
    }
}

// The approved-securities list: one row per segment, scrip and day of the period.
void requireOneApproval(const CalcRun& run, Prerequisites& p)
{
    Session& s = run.session;
    if (!needsTableThere(s, {}, QStringLiteral("STOCKAPPROVED"))) return;
    const QString t = s.table(QStringLiteral("STOCKAPPROVED"));
    const QString sql =
        QStringLiteral("SELECT A.SEGMENT, A.SCRIPCD FROM %1 A WHERE A.FROM_DATE <= :E AND A.TO_DATE >= :D"
                       " GROUP BY A.SEGMENT, A.SCRIPCD, A.FROM_DATE, A.TO_DATE HAVING COUNT(*) > 1"
                       " UNION SELECT A.SEGMENT, A.SCRIPCD FROM %1 A JOIN %1 B ON B.SEGMENT = A.SEGMENT AND B.SCRIPCD = A.SCRIPCD"
                       " AND (B.FROM_DATE <> A.FROM_DATE OR B.TO_DATE <> A.TO_DATE) WHERE A.FROM_DATE <= :E AND A.TO_DATE >= :D"
                       " AND B.FROM_DATE <= A.TO_DATE AND A.FROM_DATE <= B.TO_DATE AND B.FROM_DATE <= :E AND B.TO_DATE >= :D"
                       " ORDER BY 1, 2 LIMIT 3")
            .arg(t);
    for (const Row& r : s.db().rows(sql, {{QStringLiteral("D"), run.reportDate()}, {QStringLiteral("E"), run.toDate()}}))
        p.fail(QStringLiteral("%1 approves %2 in %3 more than once from %4 to %5")
                   .arg(qualified(s.USER, QStringLiteral("STOCKAPPROVED")), r.text(1), r.text(0), dmy(run.reportDate()), dmy(run.toDate())));
}

void requireCapitalMarket(const CalcRun& run, Prerequisites& p)
{
    Session& s = run.session;
    const bool f65 = run.fields65();
    const bool sep = run.builder == Builder::Fin01Sep;
    for (const char* t : {"PARTYMST", "PARTYTRN", "VOUFILE"}) p.table(QString::fromLatin1(t));
    if (!s.gComLink.isEmpty()) p.add({QStringLiteral("VOUFILE"), s.gComDbUser, s.gComLink, {}, {}, {}});
    p.table(QString::fromLatin1(kSelfCc.name), QString::fromLatin1(kSelfCc.filledBy));
    if (f65) {
        p.table(QStringLiteral("FDRBG"), QStringLiteral("Vevevedd Supervision Report"));
        p.table(QString::fromLatin1(kCashAllocate.name), QString::fromLatin1(kCashAllocate.filledBy));
        requireOneRowPer(run, p, QStringLiteral("CASH_ALLOCATE"), {}, QStringLiteral("K.WDATE = :D"));
    }
    if (isIlvar(s)) {
        p.table(QStringLiteral("FUNDCASH"), kNeedsDetail);
        p.table(QStringLiteral("IGNORE_CODE"));
        requireOneRowPer(run, p, QStringLiteral("FUNDCASH"), QStringLiteral("K.CODE, K.SEGMENT"), QStringLiteral("K.WDATE = :D"));
        if (f65) {
            p.table(QString::fromLatin1(kProBg.name), QString::fromLatin1(kProBg.filledBy));
            requireOneRowPer(run, p, QStringLiteral("PROBG"), QStringLiteral("K.SEGMENT"), QStringLiteral("K.WDATE = :D"));
        }
    }
    if (f65 && run.in.cc01) {
        p.rowsFor(QString::fromLatin1(kEnStockRplg.name), QStringLiteral("WDATE"), run.reportDate(), QString::fromLatin1(kEnStockRplg.filledBy));
        requireOneRowPer(run, p, QString::fromLatin1(kEnStockRplg.name),
                         QStringLiteral("K.CLIENT, DECODE(K.SEGMENT, 'NSE', 'CM', 'NFO', 'FO', 'NSE-SX', 'CD', K.SEGMENT)"),
                         QStringLiteral("K.WDATE = :D"));
    }
    if (sep && firmKavro(s)) {
        p.table(QString::fromLatin1(kMarginBal.name), QString::fromLatin1(kMarginBal.filledBy));
        requireOneRowPer(run, p, QString::fromLatin1(kMarginBal.name), QStringLiteral("K.CLIENTCD"), QStringLiteral("K.WDATE = :D"));
    }
}

void requireClearingMember(const CalcRun& run, Prerequisites& p)
{
    Session& s = run.session;
    bool mapsThere = true;
    for (const auto& [owner, table] : clearingMemberMapSources()) {
        p.add({table, owner, {}, {}, {}, {}});
        mapsThere = mapsThere && needsTableThere(s, owner, table);
    }
    p.table(QStringLiteral("PARTYTRN"));
    p.table(QStringLiteral("VOUFILE"));
    p.add({QStringLiteral("VOUFILE"), s.gComDbUser, {}, {}, {}, {}});
    if (run.builder == Builder::ZarvoNew)
        for (const char* t : {"ZRV_DAILYESCASH", "ZRV_TMPRO"}) p.table(QString::fromLatin1(t));
    if (!mapsThere) return;
    for (const QString& pair : ambiguousMapPairs(run))
        p.fail(QStringLiteral("the clearing-member masters give more than one code at the clearing corporation to %1").arg(pair));
}

}  // namespace

void requireAssemblyInputs(const CalcRun& run, Prerequisites& p)
{
    p.table(QString::fromLatin1(kUccCode.name), QString::fromLatin1(kUccCode.filledBy));
    switch (run.builder) {
    case Builder::Fin:
    case Builder::Fin01Sep: requireCapitalMarket(run, p); break;
    case Builder::Com:
    case Builder::Com01Sep:
        for (const char* t : {"PARTYMST", "VOUFILE", "PARTYMST_FIXES"}) p.table(QString::fromLatin1(t));
        p.table(QString::fromLatin1(kSelfCc.name), QString::fromLatin1(kSelfCc.filledBy));
        requireOneRowPer(run, p, QStringLiteral("PARTYMST_FIXES"), QStringLiteral("K.PARTY_CD, K.EXCHANGE"));
        break;
    case Builder::Zarvo:
    case Builder::ZarvoNew: requireClearingMember(run, p); break;
    case Builder::Snapshot: return;
    }
    if (run.builder != Builder::Zarvo && run.builder != Builder::ZarvoNew)
        requireOneRowPer(run, p, QStringLiteral("SELFCC"), QStringLiteral("K.EXCHANGE"));
    requireOneApproval(run, p);
}

}  // namespace tamvex::daily::assembly
