#include "daily_collateral/client_eod/calc/ClientEodCalc.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/calc/CalcPreparation.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/ClientMarginCalc.h"
#include "daily_collateral/client_eod/calc/CommodityFirm.h"
#include "daily_collateral/client_eod/calc/FirmCollateral.h"
#include "daily_collateral/client_eod/calc/NetBalance.h"
#include "daily_collateral/client_eod/calc/NmassCalc.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "supervision/BalanceTablesNeeded.h"

namespace tamvex::daily {

namespace {

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// A table of the date that the run reads: refused when it holds no row.
void needRowsOfDate(Session& s, const QString& table, const QString& dateColumn, const QDate& date, const QString& filledBy)
{
    const QVariant any = s.db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :D LIMIT 1").arg(s.table(table), dateColumn),
                                       {{QStringLiteral("D"), date}});
    if (any.isNull())
        throw kit::Refusal(QStringLiteral("%1 holds no rows of %2: run %3 for that date first. Nothing was changed.")
                                .arg(table, dmy(date), filledBy));
}

void ensureCalcTables(Session& s, const ClientEodOptions& o)
{
    ensureCalcPreparationTables(s);
    for (const OwnTable* t : {&kUccCode, &kEnCollNetbal, &cashAllocateColl(), &kSelfCc, &kRepledgeAccount}) ensureTable(s, *t);
    ensureAllocationCollTables(s);
    ensureColumns(s, kDematQzeCode);  // the repledge account of a ledger row
    if (o.nmass)
        ensureNmassTables(s);
    else
        ensureMarCalcTables(s);
}

// The client allocation's options: the end of day's date, rate date, codes and choices.
MarginDetailOptions allocationOptions(const ClientEodOptions& o)
{
    MarginDetailOptions m;
    m.businessDate = o.date;
    m.rateDate = o.rateDate;
    m.proClients = o.proClients;
    m.balanceTable = o.balanceTable;
    m.haircut = o.haircut;
    m.commodity = o.commodity;
    return m;
}

}  // namespace

ClientEodCounts runClientEodCalc(Session& session, const ClientEodOptions& o)
{
    if (!o.date.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    ensureCalcTables(session, o);
    if (!o.nmass) {
        if (!o.commodity) {
            requireBalanceTables(session, {QStringLiteral("DRCRCODE"), tableName(o.balanceTable)});
            for (const QString& balances : QStringList{QStringLiteral("DRCRCODE"), tableName(o.balanceTable)})
                needRowsOfDate(session, balances, QStringLiteral("WDATE"), o.date, QStringLiteral("the client balance build"));
        }
        needRowsOfDate(session, QString::fromLatin1(kLatestMargin.name), QStringLiteral("WDATE"), o.date,
                       QStringLiteral("\"MARGIN Import\""));
        needRowsOfDate(session, QString::fromLatin1(cashAllocateColl().name), QStringLiteral("WDATE"), o.date,
                       QStringLiteral("\"MASTER\" (Colleteral Master)"));
    }

    Db& db = session.db();
    Transaction tx(db);
    // One run of a date at a time: the whole run's tables are the date's.
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(o.date)});
    replace.lock(session.table(QString::fromLatin1(kEnCollNetbal.name)), dateKey(o.date));
    prepareCalc(session, o.date, o.marginIncrement);

    ClientEodCounts n;
    if (o.nmass) {
        const NmassCounts nmass = NMASS_CALC(session, replace, o.date);
        n.nmassClients = nmass.clients;
    } else if (o.commodity) {
        n.firm = comPro(session, o.date, o.rateDate, o.proClients);
        n.clients = marCalc(session, allocationOptions(o)).staged;
    } else {
        n.netBalance = calcNetBalance(session, {o.date, o.rateDate, o.balanceTable, o.haircut, o.clearWithEpi});
        n.firm = allocateFirmCollateral(session, {o.date, o.rateDate, o.proClients, o.haircut, o.memberId});
        n.clients = marCalc(session, allocationOptions(o)).staged;
    }
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
