#include "firms/qze/collateral/CollateralTables.h"

#include <stdexcept>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Names.h"

namespace tamvex::qze::collateral {

const OwnTable kColBal{"COL_BAL",
                       "WDATE DATE, CODE VARCHAR2(20), LINKCODE VARCHAR2(20), SEGMENT VARCHAR2(15), FUND NUMBER(14,2),"
                       " FDR NUMBER(14,2), TYPE VARCHAR2(50)",
                       {{"COL_BAL_IX1", "WDATE, LINKCODE"}},
                       "Show of the Colleteral Report"};

const OwnTable kColSec{"COL_SEC",
                       "WDATE DATE, CODE VARCHAR2(20), LINKCODE VARCHAR2(20), ISINCODE VARCHAR2(50), PLEDGEABLE VARCHAR2(1),"
                       " STOCK NUMBER(14,2), RATE NUMBER(14,2), VAR NUMBER(14,2), STOCKVAL NUMBER(14,2), SH_CODE VARCHAR2(20),"
                       " SH_NAME VARCHAR2(50), VALUE2 NUMBER(14,2), SEGMENT VARCHAR2(50), TYPE VARCHAR2(50)",
                       {{"COL_SEC_IX1", "WDATE, LINKCODE"}},
                       "Show of the Colleteral Report"};

namespace {

QString tk(const char* name) { return QString::fromLatin1(name); }

// The owners whose linked accounts' balances are built.
const char* const kOwners = "A.GROUPCODE = 'Sundry Debtors/Creditors'";
const char* const kOwnerNames =
    " AND A.PAR_NAME NOT LIKE 'DM-%' AND A.PAR_NAME NOT LIKE 'SM-%' AND A.PAR_NAME NOT LIKE 'AP-%' AND A.PAR_NAME NOT LIKE 'SB-%'";

}  // namespace


void ensureCollateralTables(Session& session)
{
    ensureTable(session, kColBal);
    ensureTable(session, kColSec);
}

QStringList balanceLinkTypes(const QString& segmentText)
{
    if (segmentText == QLatin1String("Margin")) return {tk("FOLINKCODE")};
    return {tk("MARGINACCOUNT"), tk("FODAILYDIFFCODE"), tk("FODAILYMARGINCODE")};
}

QStringList allLinkTypes() { return {tk("MARGINACCOUNT"), tk("FODAILYDIFFCODE"), tk("FODAILYMARGINCODE"), tk("FOLINKCODE")}; }

Statement balanceInsert(Session& session, const RebuildOptions& o)
{
    const QString master = session.table(tk("PARTYMST")), ledger = session.table(tk("PARTYTRN"));
    // Each linked account's ledger is summed once (S), however many owners or link types name
    // it; the sums are then joined to the owners of each link type.
    QStringList linked, parts;
    for (const QString& type : balanceLinkTypes(o.segment)) {
        // The type is one of the fixed column names above, never typed text.
        linked << QStringLiteral("SELECT A.%1 FROM %2 A WHERE %3%4").arg(Ident(type), master, QLatin1String(kOwners), QLatin1String(kOwnerNames));
        parts << QStringLiteral("SELECT A.PAR_CODE AS LINKCODE, S.CODE AS CODE, S.SEGMENT AS SEGMENT, S.FUND AS FUND, S.FDR AS FDR,"
                                " '%1' AS TYPE FROM %2 A JOIN S ON S.CODE = A.%1 WHERE %3%4")
                     .arg(Ident(type), master, QLatin1String(kOwners), QLatin1String(kOwnerNames));
    }
    return {QStringLiteral("INSERT INTO %1 (WDATE, CODE, LINKCODE, SEGMENT, FUND, FDR, TYPE)"
                           " WITH S AS (SELECT B.PARTY_CD AS CODE, B.SEGMENT AS SEGMENT,"
                           " SUM(CASE WHEN B.BILLNO = 'FDR' THEN 0 ELSE NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0) END) AS FUND,"
                           " SUM(CASE WHEN B.BILLNO = 'FDR' THEN NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0) ELSE 0 END) AS FDR"
                           " FROM %2 B WHERE B.PARTY_CD IN (%3) AND B.WDATE <= :D"
                           " AND (B.SCRIPCD IS NULL OR B.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR'))"
                           " GROUP BY B.PARTY_CD, B.SEGMENT)"
                           " SELECT :D, G.CODE, G.LINKCODE, G.SEGMENT, ROUND(G.FUND, 2), ROUND(G.FDR, 2), G.TYPE FROM (%4) G")
                .arg(session.table(tk("COL_BAL")), ledger, linked.join(QStringLiteral(" UNION ")), parts.join(QStringLiteral(" UNION ALL "))),
            {{tk("D"), o.date}}};
}

Statement holdingInsert(Session& session, const RebuildOptions& o)
{
    const QString master = session.table(tk("PARTYMST"));
    const valuation::ScripRates rates{session.table(tk("RATEFILE")), session.table(tk("CLGRATE")),
                                      valuation::RateKey::ofSettlements(o.closingSettlement, o.clearingSettlement)};
    QStringList links;
    for (const QString& type : allLinkTypes())
        links << QStringLiteral("SELECT P.PAR_CODE AS LINKCODE, P.%1 AS CODE, '%1' AS TYPE FROM %2 P"
                                " WHERE P.%1 IS NOT NULL AND P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.GROUPCODE = P.GROUPLEVEL1")
                     .arg(Ident(type), master);
    // The quantities are summed per holding first; a scrip's rates are the same for each of its
    // entries, so they are joined to the holdings, not to every entry.
    const QString price = valuation::price(rates), haircut = valuation::haircutOrNull(rates, valuation::Haircut::RateVar);
    const QString sql =
        QStringLiteral(
            "INSERT INTO %1 (WDATE, CODE, LINKCODE, ISINCODE, PLEDGEABLE, STOCK, RATE, VAR, STOCKVAL, SH_CODE, SH_NAME, VALUE2, SEGMENT, TYPE)"
            " SELECT :D, G.CODE, G.LINKCODE, M.ISINCODE, 'N', ROUND(G.QTY, 2), ROUND(%2, 2), %3, ROUND(G.QTY * %2, 2),"
            " G.SCRIPCD, M.SH_NAME, ROUND(%8, 2), G.SEG, G.TYPE FROM ("
            "SELECT SUBSTR(S.SETTNO, 1, 1) AS SEG, S.CLIENTTO AS CODE, L.LINKCODE, S.SCRIPCD, L.TYPE,"
            " SUM(NVL(S.DEBIT, 0) - NVL(S.CREDIT, 0)) AS QTY FROM (%4) L JOIN %5 S ON S.CLIENTTO = L.CODE"
            " WHERE S.TRXTYPE = 'B' AND S.DDATE <= :D GROUP BY SUBSTR(S.SETTNO, 1, 1), S.CLIENTTO, L.LINKCODE, S.SCRIPCD, L.TYPE"
            " HAVING SUM(NVL(S.DEBIT, 0) - NVL(S.CREDIT, 0)) <> 0) G JOIN %6 M ON M.SH_CODE = G.SCRIPCD%7")
            .arg(session.table(tk("COL_SEC")), price, haircut, links.join(QStringLiteral(" UNION ALL ")), session.table(tk("DEMATLGR")),
                 session.table(tk("SHAREMST")), valuation::rateJoins(rates, QStringLiteral("G.SCRIPCD")),
                 valuation::holdingValue(QStringLiteral("G.QTY"), price, haircut));
    Binds binds{{tk("D"), o.date}};
    valuation::addRateBinds(rates, binds);
    return {sql, binds};
}

RebuildCounts rebuildCollateral(Session& session, const RebuildOptions& o)
{
    if (!o.date.isValid()) throw std::invalid_argument("The report date is not a date.");
    ensureCollateralTables(session);
    const Statement balances = balanceInsert(session, o), holdings = holdingInsert(session, o);
    Db& db = session.db();
    RebuildCounts n;
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the collateral rebuild"), runDateText(o.date)});
    replace.replaceDate(session.table(tk("COL_BAL")), tk("WDATE"), o.date);
    replace.replaceDate(session.table(tk("COL_SEC")), tk("WDATE"), o.date);
    n.balances = db.exec(balances.sql, balances.binds);
    n.holdings = db.exec(holdings.sql, holdings.binds);
    tx.commit();
    return n;
}

RateSettlements rateSettlements(Session& session, const QDate& date)
{
    RateSettlements out;
    if (!date.isValid()) return out;
    const QString calendar = session.table(tk("SETTFILE"));
    auto latest = [&](const QString& rates, const char* settColumn, const char* kind) {
        const std::optional<Row> r = session.db().first(
            QStringLiteral("SELECT F.SETTNO FROM %1 F WHERE F.SETTNO LIKE '%3%' AND F.PERIODFROM <= :D"
                           " AND EXISTS (SELECT 1 FROM %2 X WHERE X.%4 = F.SETTNO) ORDER BY F.PERIODFROM DESC, F.SETTNO DESC LIMIT 1")
                .arg(calendar, rates, QLatin1String(kind), QLatin1String(settColumn)),
            {{tk("D"), date}});
        return r ? r->text(0) : QString();
    };
    out.closing = latest(session.table(tk("RATEFILE")), "RATE_SETTNO", "NN");
    out.clearing = latest(session.table(tk("CLGRATE")), "CLG_SETTNO", "BR");
    return out;
}

}  // namespace tamvex::qze::collateral
