// The clearing-member collector's period frame and its money side: the ledger figures kept
// up to the day, and the balances, bills, deposits, margin accounts and custodial
// participants of each day.
#include "core/Session.h"
#include "core/tables/CpMasterTable.h"
#include "core/valuation/RateDate.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/ClearingMember.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"

namespace tamvex::daily::staging {

namespace {

// Per source ledger, account and segment: BAL the balance up to the day, BAL_NM the same
// without the margin entries. Sources: OWN (the owner's ledger, segments FO, CM, NCOM, BCOM),
// CUR (the currency back office, per exchange), COM (COMM's, MCX and NCDEX) and CDB (the
// commodity owner's, MCX and NCDEX).
const char* const kCmbFigures = "DC_CMB_FIGURES";
// The bills of the period per value date, segment and account.
const char* const kCmbBills = "DC_CMB_BILLS";

const QString kCmbNotMargin = QStringLiteral("(P.SCRIPCD IS NULL OR P.SCRIPCD NOT IN ('F&OMT', 'F&OMAR', 'CDSMAR'))");

struct CmbSource {
    const char* name;
    QString ledger;
    QString segment;  // over P; empty segments are dropped
};

std::vector<CmbSource> cmbSources(const StagingRun& r)
{
    const Session& s = r.session;
    std::vector<CmbSource> out{
        {"OWN", r.t("PARTYTRN"),
         QStringLiteral("CASE WHEN NVL(P.SEGMENT, 'NFO') = 'NFO' THEN 'FO' WHEN P.SEGMENT IN ('NSE', 'BSE') THEN 'CM'"
                        " WHEN P.SEGMENT IN ('NCOM', 'BCOM') THEN P.SEGMENT END")},
        {"CUR", qualified(s.gCurrDbUser, QStringLiteral("PARTYTRN")), QStringLiteral("NVL(P.EXCHANGE, '*')")},
        {"COM", StagingRun::fixed("COMM", "PARTYTRN"),
         QStringLiteral("CASE WHEN P.EXCHANGE IN ('MCX', 'NCDEX') THEN P.EXCHANGE END")}};
    if (s.gComDbUser != QLatin1String("COMM"))
        out.push_back({"CDB", qualified(s.gComDbUser, QStringLiteral("PARTYTRN")), out.back().segment});
    return out;
}

// The source of the commodity owner's ledger (COM when it is COMM itself).
QString cmbCommodityOwnerSource(const StagingRun& r) { return r.session.gComDbUser == QLatin1String("COMM") ? QStringLiteral("COM") : QStringLiteral("CDB"); }

// "(SUBSTR(M.ACTIVEFLAG, a, 1) = '1' OR ...)"
QString cmbActive(std::initializer_list<int> positions)
{
    QStringList any;
    for (int p : positions) any << QStringLiteral("SUBSTR(M.ACTIVEFLAG, %1, 1) = '1'").arg(p);
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// One segment block of the balances: the party's own figures (O) and its margin account's (G).
struct CmbBlock {
    QString active;      // condition on the party M
    QString ownJoin;     // joins O to M
    QString ownExch;
    QString marginJoin;  // joins G (OWNER-less: on M directly) to M
    QString marginExch;
};

QString cmbFigure(const char* source, const QString& segments, const QString& alias, const QString& account)
{
    return QStringLiteral("%1 %2 ON %2.SRC = '%3' AND %2.SEG %4 AND %2.PARTY_CD = %5")
        .arg(QLatin1String(kCmbFigures), alias, QLatin1String(source), segments, account);
}

std::vector<CmbBlock> cmbBalanceBlocks(bool full, const QString& currencyFixes)
{
    const QString fig = QLatin1String(kCmbFigures);
    std::vector<CmbBlock> out;
    for (const auto& [seg, active] : {std::pair{"FO", cmbActive({3, 8})}, std::pair{"CM", cmbActive({1, 2})}}) {
        const QString in = QStringLiteral("= '%1'").arg(QLatin1String(seg));
        out.push_back({active, QStringLiteral(" LEFT JOIN ") + cmbFigure("OWN", in, QStringLiteral("O"), QStringLiteral("M.PAR_CODE")),
                       QStringLiteral("'%1'").arg(QLatin1String(seg)),
                       QStringLiteral(" JOIN ") + cmbFigure("OWN", in, QStringLiteral("G"), QStringLiteral("M.MARGINACCOUNT")),
                       QStringLiteral("'%1'").arg(QLatin1String(seg))});
    }
    if (full) {
        const QString in = QStringLiteral("IN ('NCOM', 'BCOM')");
        out.push_back({cmbActive({21, 22}), QStringLiteral(" JOIN ") + cmbFigure("OWN", in, QStringLiteral("O"), QStringLiteral("M.PAR_CODE")),
                       QStringLiteral("O.SEG"),
                       QStringLiteral(" JOIN ") + cmbFigure("OWN", in, QStringLiteral("G"), QStringLiteral("M.MARGINACCOUNT")),
                       QStringLiteral("G.SEG")});
    }
    out.push_back({cmbActive({13, 16}),
                   QStringLiteral(" LEFT JOIN (SELECT X.PARTY_CD, SUM(X.BAL) AS BAL, SUM(X.BAL_NM) AS BAL_NM FROM %1 X WHERE X.SRC = 'CUR'"
                                  " GROUP BY X.PARTY_CD) O ON O.PARTY_CD = M.PAR_CODE")
                       .arg(fig),
                   QStringLiteral("'CD'"),
                   QStringLiteral(" JOIN (SELECT F.PARTY_CD AS OWNER, SUM(X.BAL) AS BAL FROM %1 F JOIN %2 X ON X.SRC = 'CUR'"
                                  " AND X.PARTY_CD = F.MARGINACCOUNT AND X.SEG = F.EXCHANGE GROUP BY F.PARTY_CD) G ON G.OWNER = M.PAR_CODE")
                       .arg(currencyFixes, fig),
                   QStringLiteral("'CD'")});
    for (const auto& [exch, position] : {std::pair{"MCX", 10}, std::pair{"NCDEX", 11}}) {
        const QString e = QLatin1String(exch);
        out.push_back({cmbActive({position}),
                       QStringLiteral(" LEFT JOIN ") +
                           cmbFigure("COM", QStringLiteral("= '%1'").arg(e), QStringLiteral("O"), QStringLiteral("M.PAR_CODE")),
                       QStringLiteral("'%1'").arg(e),
                       QStringLiteral(" JOIN (SELECT F.PARTY_CD AS OWNER, SUM(X.BAL) AS BAL FROM %3 F JOIN %2 X ON X.SRC = 'COM'"
                                      " AND X.PARTY_CD = F.CASHMARGINACCOUNTCODE AND X.SEG = '%1' WHERE F.EXCHANGE = '%1'"
                                      " GROUP BY F.PARTY_CD) G ON G.OWNER = M.PAR_CODE")
                           .arg(e, fig, StagingRun::fixed("COMM", "PARTYMST_FIXES")),
                       QStringLiteral("'%1'").arg(e)});
    }
    return out;
}

// EN_ZRV (`withoutMargin`: the party's own margin entries left out) or EN_MRG_ZRV.
void cmbBalances(StagingRun& r, const OwnTable& target, bool withoutMargin, bool full)
{
    const QString master = r.t("PARTYMST");
    const QString currencyFixes = qualified(r.session.gCurrDbUser, QStringLiteral("CUPARTYMST_FIXES"));
    const QString own = withoutMargin ? QStringLiteral("O.BAL_NM") : QStringLiteral("O.BAL");
    QStringList parts;
    for (const CmbBlock& b : cmbBalanceBlocks(full, currencyFixes)) {
        parts << QStringLiteral("SELECT M.PAR_CODE AS CODE, %1 AS EXCH, NVL(%2, 0) AS VALUE FROM %3 M%4 WHERE %5")
                     .arg(b.ownExch, own, master, b.ownJoin, b.active);
        parts << QStringLiteral("SELECT M.PAR_CODE, %1, G.BAL FROM %2 M%3 WHERE %4")
                     .arg(b.marginExch, master, b.marginJoin, b.active);
    }
    if (full && withoutMargin)
        for (const auto& [seg, position] : {std::pair{"BCOM", 22}, std::pair{"NCOM", 21}})
            parts << QStringLiteral("SELECT M.PAR_CODE, '%1', 0 FROM %2 M WHERE M.SHORTNM IS NOT NULL AND NVL(M.ACSTATUS, 'Enable') <> 'Closed'"
                                    " AND M.GROUPLEVEL1 LIKE 'Sun%' AND SUBSTR(M.ACTIVEFLAG, %3, 1) = '1'")
                         .arg(QLatin1String(seg), master)
                         .arg(position);
    r.insert(target, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, U.EXCH, U.CODE, ROUND(SUM(U.VALUE), 2) FROM (%1) U GROUP BY U.CODE, U.EXCH")
                 .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

// EN_T_ZRV: the balance of each party's trading-member margin account, per segment in which
// the account has entries (65-field screen: where the party is active in the segment).
void cmbTradingMemberAccounts(StagingRun& r, bool full)
{
    const QString master = r.t("PARTYMST");
    const auto active = [&](std::initializer_list<int> positions) { return full ? QStringLiteral(" AND ") + cmbActive(positions) : QString(); };
    const auto account = [&](const char* source, const QString& segments) {
        return cmbFigure(source, segments, QStringLiteral("G"), QStringLiteral("M.TMMARGINACCOUNTCODE"));
    };
    const QString comSource = cmbCommodityOwnerSource(r);
    QStringList parts;
    parts << QStringLiteral("SELECT M.PAR_CODE AS CODE, G.SEG AS EXCH, G.BAL AS VALUE FROM %1 M JOIN %2 WHERE 1 = 1%3")
                 .arg(master, account("OWN", QStringLiteral("= 'FO'")), active({3, 8}));
    parts << QStringLiteral("SELECT M.PAR_CODE, G.SEG, G.BAL FROM %1 M JOIN %2 WHERE 1 = 1%3")
                 .arg(master, account("OWN", QStringLiteral("= 'CM'")), active({1, 2}));
    parts << QStringLiteral("SELECT M.PAR_CODE, 'CD', X.BAL FROM %1 M JOIN %2 X ON X.SRC = 'CUR' AND X.PARTY_CD = M.TMMARGINACCOUNTCODE"
                            " WHERE 1 = 1%3")
                 .arg(master, QLatin1String(kCmbFigures), active({13, 16}));
    parts << QStringLiteral("SELECT M.PAR_CODE, X.SEG, X.BAL FROM %1 M JOIN %2 X ON X.SRC = '%3' AND X.PARTY_CD = M.TMMARGINACCOUNTCODE"
                            " AND X.SEG IN ('MCX', 'NCDEX') WHERE 1 = 1%4")
                 .arg(master, QLatin1String(kCmbFigures), comSource, active({10, 11}));
    r.insert(kEnTZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, U.EXCH, U.CODE, ROUND(SUM(U.VALUE), 2) FROM (%1) U GROUP BY U.CODE, U.EXCH")
                 .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

}  // namespace

ClearingMemberPeriod::ClearingMemberPeriod(CalcRun& run) : run_(run) {}

ClearingMemberPeriod::~ClearingMemberPeriod() = default;

void ClearingMemberPeriod::collect(const QDate& day)
{
    StagingRun r(run_, day);
    r.bind(QStringLiteral("E"), run_.toDate());
    const bool full = run_.fields65();
    const bool first = day == run_.reportDate();
    if (!first && (!lastDay_.isValid() || day <= lastDay_))
        throw DbError(QStringLiteral("The clearing-member days must run in order from the report date"));
    if (full)
        r.clear({&kEnCpZrv, &kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnRZrv,
                 &kEnPrZrv, &kEnPLanto, &kEnRLanto});
    else
        r.clear({&kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnRZrv, &kEnPrZrv});
    if (first) startPeriod(r);
    else addLedgerDays(r, lastDay_);
    lastDay_ = day;
    moneyTables(r);
    run_.rateDate = rateDateBefore(r.db, r.t("SETTFILE"), QStringLiteral("NG"), day);
    r.setRateDate(run_.rateDate);
    securitiesTables(r, first);
}

void ClearingMemberPeriod::startPeriod(StagingRun& r)
{
    r.workTable(kCmbFigures,
                QStringLiteral("SRC VARCHAR2(4) NOT NULL, PARTY_CD VARCHAR2(25) NOT NULL, SEG VARCHAR2(10) NOT NULL, BAL NUMBER,"
                               " BAL_NM NUMBER, PRIMARY KEY (SRC, PARTY_CD, SEG)"),
                QStringLiteral("SELECT NULL, NULL, NULL, NULL, NULL FROM %1 WHERE 1 = 0").arg(r.t("PARTYMST")));
    addLedgerDays(r, QDate());

    const QString amount = ledgerAmount(QStringLiteral("P"));
    const QString period = QStringLiteral("P.VALUE_DATE >= :D AND P.VALUE_DATE <= :E");
    QStringList parts;
    parts << QStringLiteral("SELECT P.VALUE_DATE AS DAY, 'FO' AS EXCH, P.PARTY_CD AS CODE, %1 AS VALUE FROM %2 P WHERE %3"
                            " AND NVL(P.SEGMENT, 'NFO') = 'NFO' AND SUBSTR(P.BILLNO, 1, 4) IN (%4)")
                 .arg(amount, r.t("PARTYTRN"), period, QLatin1String(kDerivativeBills));
    parts << QStringLiteral("SELECT P.VALUE_DATE, 'CM', P.PARTY_CD, %1 FROM %2 P WHERE %3 AND P.SEGMENT IN ('NSE', 'BSE')"
                            " AND P.BILLNO LIKE 'DLV%'")
                 .arg(amount, r.t("PARTYTRN"), period);
    if (run_.fields65())
        parts << QStringLiteral("SELECT P.VALUE_DATE, P.SEGMENT, P.PARTY_CD, %1 FROM %2 P WHERE %3 AND P.SEGMENT IN ('NCOM', 'BCOM')"
                                " AND SUBSTR(P.BILLNO, 1, 4) IN (%4)")
                     .arg(amount, r.t("PARTYTRN"), period, QLatin1String(kDerivativeBills));
    parts << QStringLiteral("SELECT P.VALUE_DATE, 'CD', P.PARTY_CD, %1 FROM %2 P WHERE %3 AND SUBSTR(P.BILLNO, 1, 4) IN (%4)")
                 .arg(amount, qualified(r.session.gCurrDbUser, QStringLiteral("PARTYTRN")), period, QLatin1String(kCurrencyBills));
    parts << QStringLiteral("SELECT P.VALUE_DATE, P.EXCHANGE, P.PARTY_CD, %1 FROM %2 P WHERE %3 AND P.EXCHANGE IN ('MCX', 'NCDEX')"
                            " AND SUBSTR(P.BILLNO, 1, 4) IN (%4)")
                 .arg(amount, qualified(r.session.gComDbUser, QStringLiteral("PARTYTRN")), period, QLatin1String(kCommodityBills));
    r.workTable(kCmbBills, QStringLiteral("DAY DATE, EXCH VARCHAR2(10), CODE VARCHAR2(25), VALUE NUMBER"),
                QStringLiteral("SELECT U.DAY, U.EXCH, U.CODE, SUM(U.VALUE) FROM (%1) U GROUP BY U.DAY, U.EXCH, U.CODE")
                    .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

void ClearingMemberPeriod::addLedgerDays(StagingRun& r, const QDate& after)
{
    r.bind(QStringLiteral("PREV"), after);
    const QString amount = ledgerAmount(QStringLiteral("P"));
    for (const CmbSource& s : cmbSources(r)) {
        // The first day reads each ledger whole up to the day; later days their own entries.
        const QString range = after.isValid() ? QStringLiteral("P.WDATE > :PREV AND P.WDATE <= :D") : QStringLiteral("P.WDATE <= :D");
        const QString scan = after.isValid() ? QString() : dialect::fullScan(r.db.engine());
        r.db.exec(QStringLiteral("INSERT INTO %1 (SRC, PARTY_CD, SEG, BAL, BAL_NM)"
                                 " SELECT '%2', X.PARTY_CD, X.SEG, SUM(X.AMT), SUM(X.AMT_NM) FROM ("
                                 "SELECT P.PARTY_CD AS PARTY_CD, %3 AS SEG, %4 AS AMT, CASE WHEN %5 THEN %4 ELSE 0 END AS AMT_NM"
                                 " FROM %6 P%7 WHERE %8 AND P.PARTY_CD IS NOT NULL) X WHERE X.SEG IS NOT NULL"
                                 " GROUP BY X.PARTY_CD, X.SEG"
                                 " ON CONFLICT (SRC, PARTY_CD, SEG) DO UPDATE SET BAL = %1.BAL + excluded.BAL,"
                                 " BAL_NM = %1.BAL_NM + excluded.BAL_NM")
                      .arg(QLatin1String(kCmbFigures), QLatin1String(s.name), s.segment, amount, kCmbNotMargin, s.ledger, scan, range),
                  r.binds);
    }
}

void ClearingMemberPeriod::moneyTables(StagingRun& r)
{
    const bool full = run_.fields65();
    cmbBalances(r, kEnZrv, true, full);
    r.insert(kEnMtmZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, B.EXCH, B.CODE, ROUND(B.VALUE, 2) FROM %1 B WHERE B.DAY = :D").arg(QLatin1String(kCmbBills)));
    cmbBalances(r, kEnMrgZrv, false, full);
    fillDeposits(r, kEnFdrZrv, "FDR", "CM", StagingRun::fixed("COMM", "FDR"));
    fillDeposits(r, kEnBgZrv, "BG", "CM", StagingRun::fixed("COMM", "FDR"));
    if (full)
        r.insert(kEnCpZrv, QStringLiteral("WDATE, EXCH, CODE, NAME, PAN"),
                 QStringLiteral("SELECT :D, C.EXCHANGE, C.CPCODE, C.CLIENTNAME, C.PAN FROM %1 C WHERE C.UDATE = :D")
                     .arg(r.t(kEnCpMaster.name)));
    cmbTradingMemberAccounts(r, full);
}

void requireClearingMember(const CalcRun& run, Prerequisites& p)
{
    const Session& s = run.session;
    for (const char* t : {"PARTYTRN", "CUPARTYMST_FIXES"}) p.add({QString::fromLatin1(t), s.gCurrDbUser, {}, {}, {}, {}});
    for (const char* t : {"PARTYTRN", "PARTYMST_FIXES", "FDR", "STOCKPLEDGE", "STOCKPLEDGERATE"})
        p.add({QString::fromLatin1(t), QStringLiteral("COMM"), {}, {}, {}, {}});
    p.add({QStringLiteral("PARTYTRN"), s.gComDbUser, {}, {}, {}, {}});
}

}  // namespace tamvex::daily::staging
