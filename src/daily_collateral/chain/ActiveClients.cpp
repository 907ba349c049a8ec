#include "daily_collateral/chain/ActiveClients.h"

#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::daily {

namespace {

const QString kActiveSundryGroup = QStringLiteral("Sundry Debtors/Creditors");

bool activeListOption(const QString& option) { return option == QLatin1String("Y"); }

// A table of the currency database, and one of the commodity owner in this database.
QString activeCurrencyTable(Session& s, const char* t) { return s.table(QString::fromLatin1(t), s.gCurrLink, s.gCurrDbUser); }
QString activeCommodityTable(Session& s, const char* t) { return qualified(s.gComDbUser, QString::fromLatin1(t)); }

void replaceActiveList(Session& session, const char* table, const QString& layout, const QString& insert, const Binds& binds)
{
    Db& db = session.db();
    ddl::dropTempTable(db, QString::fromLatin1(table));
    ddl::createTempTable(db, QString::fromLatin1(table), layout);
    db.exec(insert, binds);
}

// Delivery bills of the settlements that start in the period.
QString activeDeliveryClients(Session& s)
{
    return QStringLiteral("SELECT DISTINCT D.CLIENTCD AS CODE FROM %1 D WHERE D.SETTNO IN"
                          " (SELECT S.SETTNO FROM %2 S WHERE S.PERIODFROM >= :F AND S.PERIODFROM <= :T)")
        .arg(s.table(QStringLiteral("DELV100")), s.table(QStringLiteral("SETTFILE")));
}

QString activeBillClients(const QString& table, const char* client)
{
    return QStringLiteral("SELECT DISTINCT B.%2 AS CODE FROM %1 B WHERE B.BDATE >= :F AND B.BDATE <= :T")
        .arg(table, QString::fromLatin1(client));
}

}  // namespace

void buildPeriodActiveClients(Session& s, const QDate& from, const QDate& to)
{
    QStringList parts;
    parts << QStringLiteral("SELECT X.CODE, 'CM' AS EXCH FROM (%1) X").arg(activeDeliveryClients(s));
    parts << QStringLiteral("SELECT X.CODE, 'FO' AS EXCH FROM (%1) X").arg(activeBillClients(s.table(QStringLiteral("FOBILL")), "CLIENTID"));
    if (!s.gCurrLink.isEmpty()) {
        parts << QStringLiteral("SELECT X.CODE, 'CD' AS EXCH FROM (%1) X")
                     .arg(activeBillClients(activeCurrencyTable(s, "CUBILL"), "CLIENTID"));
        parts << QStringLiteral("SELECT M.CLIENTCD AS CODE, 'CD' AS EXCH FROM %1 M WHERE M.WDATE >= :F AND M.WDATE <= :T")
                     .arg(activeCurrencyTable(s, "CUMARGIN"));
    }
    if (activeListOption(s.gInclCom))
        parts << QStringLiteral("SELECT DISTINCT B.CLIENTID AS CODE, B.EXCHANGE AS EXCH FROM %1 B"
                                " WHERE B.BDATE >= :F AND B.BDATE <= :T")
                     .arg(activeCommodityTable(s, "COBILL"));
    parts << QStringLiteral("SELECT M.CLIENTCD AS CODE, CASE WHEN M.EXCHANGE IN ('NSE', 'BSE') THEN 'CM'"
                            " WHEN M.EXCHANGE IN ('NFO', 'BFO') THEN 'FO' ELSE M.EXCHANGE END AS EXCH"
                            " FROM %1 M WHERE M.WDATE >= :F AND M.WDATE <= :T")
                 .arg(s.table(QStringLiteral("FOMARGIN")));
    replaceActiveList(s, kActiveClients, QStringLiteral("CODE VARCHAR2(25), EXCH VARCHAR2(10), BAL NUMBER"),
                QStringLiteral("INSERT INTO %1 (CODE, EXCH, BAL) SELECT U.CODE, U.EXCH, COUNT(*) FROM (%2) U"
                               " GROUP BY U.CODE, U.EXCH")
                    .arg(QString::fromLatin1(kActiveClients), parts.join(QStringLiteral(" UNION ALL "))),
                {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
}

namespace {

// Accounts of the client group introduced in the period.
QString activeNewClients(Session& s, const char* to)
{
    return QStringLiteral("SELECT P.PAR_CODE AS CODE FROM %1 P WHERE P.INTRODATE >= :F AND P.INTRODATE <= :%2"
                          " AND P.GROUPCODE = :G AND P.GROUPCODE = P.GROUPLEVEL1")
        .arg(s.table(QStringLiteral("PARTYMST")), QString::fromLatin1(to));
}

// Parties with payment or receipt vouchers in the period.
QString activeVoucherParties(Session& s)
{
    return QStringLiteral("SELECT L.PARTY_CD AS CODE FROM %1 L WHERE L.WDATE >= :F AND L.WDATE <= :T"
                          " AND (L.BILLNO LIKE 'BPV%' OR L.BILLNO LIKE 'BRV%')")
        .arg(s.table(QStringLiteral("PARTYTRN")));
}

void replaceActiveYearList(Session& s, const QStringList& parts, const Binds& binds)
{
    replaceActiveList(s, kActiveClientsOfYear, QStringLiteral("CODE VARCHAR2(25)"),
                QStringLiteral("INSERT INTO %1 (CODE) SELECT U.CODE FROM (%2) U")
                    .arg(QString::fromLatin1(kActiveClientsOfYear), parts.join(QStringLiteral(" UNION "))),
                binds);
}

}  // namespace

void buildLastYearActiveClients(Session& s, const QDate& lookBack, const QDate& reportDate, const QDate& to)
{
    QStringList parts;
    parts << activeDeliveryClients(s);
    parts << activeBillClients(s.table(QStringLiteral("FOBILL")), "CLIENTID");
    if (!s.gCurrLink.isEmpty()) parts << activeBillClients(activeCurrencyTable(s, "CUBILL"), "CLIENTID");
    parts << QStringLiteral("SELECT M.CLIENTTO AS CODE FROM %1 M WHERE M.TRXTYPE = 'B' AND M.SCROLLNO IS NULL"
                            " AND M.DDATE >= :F AND M.DDATE <= :T")
                 .arg(s.table(QStringLiteral("DEMATLGR")));
    if (activeListOption(s.gInclCom)) parts << activeBillClients(activeCommodityTable(s, "COBILL"), "CLIENTID");
    parts << activeNewClients(s, "D");
    if (activeListOption(s.gEnhVoucher)) parts << activeVoucherParties(s);
    replaceActiveYearList(s, parts,
                    {{QStringLiteral("F"), lookBack}, {QStringLiteral("T"), to}, {QStringLiteral("D"), reportDate},
                     {QStringLiteral("G"), kActiveSundryGroup}});
}

void buildCommodityActiveClients(Session& s, const QDate& lookBack, const QDate& to)
{
    QStringList parts;
    parts << activeBillClients(s.table(QStringLiteral("COBILL")), "CLIENTID");
    parts << activeNewClients(s, "T");
    if (activeListOption(s.gEnhVoucher)) parts << activeVoucherParties(s);
    replaceActiveYearList(s, parts, {{QStringLiteral("F"), lookBack}, {QStringLiteral("T"), to}, {QStringLiteral("G"), kActiveSundryGroup}});
}

void buildPeriodActiveClients(CalcRun& run) { buildPeriodActiveClients(run.session, run.reportDate(), run.toDate()); }

void buildLastYearActiveClients(CalcRun& run)
{
    buildLastYearActiveClients(run.session, run.lookBackDate(), run.reportDate(), run.toDate());
}

void buildCommodityActiveClients(CalcRun& run) { buildCommodityActiveClients(run.session, run.lookBackDate(), run.toDate()); }

namespace {

void activeNeedAt(Prerequisites& p, const char* table, const QString& owner, const QString& link = {})
{
    p.add({QString::fromLatin1(table), owner, link, {}, {}, {}});
}

}  // namespace

void requirePeriodActiveClientSources(Session& s, Prerequisites& p)
{
    for (const char* t : {"DELV100", "SETTFILE", "FOBILL", "FOMARGIN"}) p.table(QString::fromLatin1(t));
    if (!s.gCurrLink.isEmpty())
        for (const char* t : {"CUBILL", "CUMARGIN"}) activeNeedAt(p, t, s.gCurrDbUser, s.gCurrLink);
    if (activeListOption(s.gInclCom)) activeNeedAt(p, "COBILL", s.gComDbUser);
}

void requireLastYearActiveClientSources(Session& s, Prerequisites& p)
{
    for (const char* t : {"DELV100", "SETTFILE", "FOBILL", "DEMATLGR", "PARTYMST"}) p.table(QString::fromLatin1(t));
    if (!s.gCurrLink.isEmpty()) activeNeedAt(p, "CUBILL", s.gCurrDbUser, s.gCurrLink);
    if (activeListOption(s.gInclCom)) activeNeedAt(p, "COBILL", s.gComDbUser);
    if (activeListOption(s.gEnhVoucher)) p.table(QStringLiteral("PARTYTRN"));
}

void requireCommodityActiveClientSources(Session& s, Prerequisites& p)
{
    for (const char* t : {"COBILL", "PARTYMST"}) p.table(QString::fromLatin1(t));
    if (activeListOption(s.gEnhVoucher)) p.table(QStringLiteral("PARTYTRN"));
}

}  // namespace tamvex::daily
