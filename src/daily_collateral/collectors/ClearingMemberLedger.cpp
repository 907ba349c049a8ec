// The clearing-member collector's period frame and its money side: the ledger figures kept
// up to the day, and the balances, bills, deposits, margin accounts and custodial
// participants of each day.
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/DayRows.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/ClearingMember.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/Ddl.h"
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
// The period's dates (DAY).
const char* const kCmbDays = "DC_CMB_DAYS";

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

// The rows each party gets in EN_ZRV and EN_MRG_ZRV, made once for the period: which figures of
// DC_CMB_FIGURES (SRC, SEG, ACCT; SEG empty: every segment of the source) add up to the
// party's row of segment EXCH. OWN: the party's own entries (margin entries left out in
// EN_ZRV), else a margin account's; REQ: the row stands only where the figure exists (else it
// stands as 0 for an active party); ZRV_ONLY: a zero row of EN_ZRV alone.
const char* const kCmbMap = "DC_CMB_MAP";

void cmbBalanceMap(StagingRun& r, bool full)
{
    const QString master = r.t("PARTYMST");
    QStringList parts;
    const auto add = [&](const QString& exch, const char* src, const QString& seg, const QString& acct, int own, int req, int zrvOnly,
                         const QString& from, const QString& where) {
        parts << QStringLiteral("SELECT M.PAR_CODE, %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9")
                     .arg(exch, src ? QStringLiteral("'%1'").arg(QLatin1String(src)) : QStringLiteral("NULL"), seg, acct)
                     .arg(own)
                     .arg(req)
                     .arg(zrvOnly)
                     .arg(from, where);
    };
    const QString m = master + QStringLiteral(" M");
    const QString margin = QStringLiteral(" AND M.MARGINACCOUNT IS NOT NULL");
    for (const auto& [seg, active] : {std::pair{"FO", cmbActive({3, 8})}, std::pair{"CM", cmbActive({1, 2})}}) {
        const QString s = QStringLiteral("'%1'").arg(QLatin1String(seg));
        add(s, "OWN", s, QStringLiteral("M.PAR_CODE"), 1, 0, 0, m, active);
        add(s, "OWN", s, QStringLiteral("M.MARGINACCOUNT"), 0, 1, 0, m, active + margin);
    }
    if (full)
        for (const auto& [seg, position] : {std::pair{"NCOM", 21}, std::pair{"BCOM", 22}}) {
            const QString s = QStringLiteral("'%1'").arg(QLatin1String(seg));
            add(s, "OWN", s, QStringLiteral("M.PAR_CODE"), 1, 1, 0, m, cmbActive({21, 22}));
            add(s, "OWN", s, QStringLiteral("M.MARGINACCOUNT"), 0, 1, 0, m, cmbActive({21, 22}) + margin);
            add(s, nullptr, QStringLiteral("NULL"), QStringLiteral("NULL"), 1, 0, 1, m,
                QStringLiteral("M.SHORTNM IS NOT NULL AND NVL(M.ACSTATUS, 'Enable') <> 'Closed' AND M.GROUPLEVEL1 LIKE 'Sun%'"
                               " AND SUBSTR(M.ACTIVEFLAG, %1, 1) = '1'")
                    .arg(position));
        }
    add(QStringLiteral("'CD'"), "CUR", QStringLiteral("NULL"), QStringLiteral("M.PAR_CODE"), 1, 0, 0, m, cmbActive({13, 16}));
    add(QStringLiteral("'CD'"), "CUR", QStringLiteral("F.EXCHANGE"), QStringLiteral("F.MARGINACCOUNT"), 0, 1, 0,
        m + QStringLiteral(" JOIN %1 F ON F.PARTY_CD = M.PAR_CODE").arg(qualified(r.session.gCurrDbUser, QStringLiteral("CUPARTYMST_FIXES"))),
        cmbActive({13, 16}) + QStringLiteral(" AND F.EXCHANGE IS NOT NULL AND F.MARGINACCOUNT IS NOT NULL"));
    for (const auto& [exch, position] : {std::pair{"MCX", 10}, std::pair{"NCDEX", 11}}) {
        const QString e = QStringLiteral("'%1'").arg(QLatin1String(exch));
        add(e, "COM", e, QStringLiteral("M.PAR_CODE"), 1, 0, 0, m, cmbActive({position}));
        add(e, "COM", e, QStringLiteral("F.CASHMARGINACCOUNTCODE"), 0, 1, 0,
            m + QStringLiteral(" JOIN %1 F ON F.PARTY_CD = M.PAR_CODE AND F.EXCHANGE = %2").arg(StagingRun::fixed("COMM", "PARTYMST_FIXES"), e),
            cmbActive({position}) + QStringLiteral(" AND F.CASHMARGINACCOUNTCODE IS NOT NULL"));
    }
    r.workTable(kCmbMap,
                QStringLiteral("CODE VARCHAR2(25), EXCH VARCHAR2(10), SRC VARCHAR2(4), SEG VARCHAR2(10), ACCT VARCHAR2(25), OWN NUMBER,"
                               " REQ NUMBER, ZRV_ONLY NUMBER"),
                parts.join(QStringLiteral(" UNION ALL ")));
}

// Per account and segment of a source ledger: the sum of its entries in `range` (over P) and
// the same without the margin entries; `perDay` puts each entry's date first.
QString cmbLedgerSums(const CmbSource& s, const QString& range, const QString& scan, bool perDay)
{
    const QString day = perDay ? QStringLiteral("X.DAY, ") : QString();
    return QStringLiteral("SELECT %1'%2', X.PARTY_CD, X.SEG, SUM(X.AMT), SUM(X.AMT_NM) FROM ("
                          "SELECT P.WDATE AS DAY, P.PARTY_CD AS PARTY_CD, %3 AS SEG, %4 AS AMT, CASE WHEN %5 THEN %4 ELSE 0 END AS AMT_NM"
                          " FROM %6 P%7 WHERE %8 AND P.PARTY_CD IS NOT NULL) X WHERE X.SEG IS NOT NULL GROUP BY %1X.PARTY_CD, X.SEG")
        .arg(day, QLatin1String(s.name), s.segment, ledgerAmount(QStringLiteral("P")), kCmbNotMargin, s.ledger, scan, range);
}

// EN_T_ZRV's map: per party the figure of its trading-member margin account in each segment in
// which the account has entries (65-field screen: where the party is active in the segment);
// rows as the balance map's, in code and segment order.
QString cmbTradingMemberMap(const StagingRun& r, bool full)
{
    const QString master = r.t("PARTYMST");
    QStringList parts;
    const auto add = [&](const char* exch, const QString& src, const char* seg, std::initializer_list<int> positions) {
        parts << QStringLiteral("SELECT M.PAR_CODE AS CODE, '%1' AS EXCH, '%2' AS SRC, M.TMMARGINACCOUNTCODE AS ACCT, %3 AS SEG, 0 AS OWN,"
                                " 1 AS REQ, 0 AS ZRV_ONLY FROM %4 M WHERE M.TMMARGINACCOUNTCODE IS NOT NULL%5")
                     .arg(QLatin1String(exch), src, seg ? QStringLiteral("'%1'").arg(QLatin1String(seg)) : QStringLiteral("NULL"), master,
                          full ? QStringLiteral(" AND ") + cmbActive(positions) : QString());
    };
    add("FO", QStringLiteral("OWN"), "FO", {3, 8});
    add("CM", QStringLiteral("OWN"), "CM", {1, 2});
    add("CD", QStringLiteral("CUR"), nullptr, {13, 16});
    for (const char* exch : {"MCX", "NCDEX"}) add(exch, cmbCommodityOwnerSource(r), exch, {10, 11});
    return QStringLiteral("SELECT U.CODE, U.EXCH, U.SRC, U.ACCT, U.SEG, U.OWN, U.REQ, U.ZRV_ONLY FROM (%1) U ORDER BY U.CODE, U.EXCH")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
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
    if (first) {
        // The whole period's dates at once.
        if (full)
            r.clear({&kEnCpZrv, &kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnRZrv,
                     &kEnPrZrv, &kEnPLanto, &kEnRLanto},
                    run_.toDate());
        else
            r.clear({&kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnRZrv, &kEnPrZrv},
                    run_.toDate());
        startPeriod(r);
        periodBalances(r);
    }
    // Later days need no ledger read: the period's balances and money tables were all written on the first day.
    const QDate previous = first ? QDate() : lastDay_;
    lastDay_ = day;
    if (first) moneyTables(r);
    run_.rateDate = rateDateBefore(r.db, r.t("SETTFILE"), QStringLiteral("NG"), day);
    r.setRateDate(run_.rateDate);
    securitiesTables(r, previous);
    if (day == run_.toDate())
        // The tables with a row per party and day that the assembly joins to the party master next.
        for (const OwnTable* t : {&kEnZrv, &kEnMrgZrv, &kEnTZrv, &kEnMtmZrv, &kEnStkZrv, &kEnPZrv, &kEnPrZrv})
            describeDayRows(run_.session, t->name, {QStringLiteral("CODE"), QStringLiteral("EXCH")});
}

void ClearingMemberPeriod::startPeriod(StagingRun& r)
{
    ddl::dropTempTable(r.db, QLatin1String(kCmbDays));
    ddl::createTempTable(r.db, QLatin1String(kCmbDays), QStringLiteral("DAY DATE"));
    {
        auto days = r.db.bulkInsert(QLatin1String(kCmbDays), {QStringLiteral("DAY")});
        for (QDate d = r.date; d <= run_.toDate(); d = d.addDays(1)) days->add({d});
        days->finish();
    }
    r.db.exec(QStringLiteral("ANALYZE ") + QLatin1String(kCmbDays));
    r.workTable(kCmbFigures,
                QStringLiteral("SRC VARCHAR2(4) NOT NULL, PARTY_CD VARCHAR2(25) NOT NULL, SEG VARCHAR2(10) NOT NULL, BAL NUMBER,"
                               " BAL_NM NUMBER, PRIMARY KEY (SRC, PARTY_CD, SEG)"),
                QStringLiteral("SELECT NULL, NULL, NULL, NULL, NULL FROM %1 WHERE 1 = 0").arg(r.t("PARTYMST")));
    ledgerFigures(r);
    r.db.exec(QStringLiteral("ANALYZE ") + QLatin1String(kCmbFigures));  // the planner saw it empty
    cmbBalanceMap(r, run_.fields65());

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
                    .arg(parts.join(QStringLiteral(" UNION ALL "))),
                QStringLiteral("DAY"));
}

void ClearingMemberPeriod::ledgerFigures(StagingRun& r)
{
    // Each ledger read whole once, up to the first day.
    for (const CmbSource& s : cmbSources(r))
        r.db.exec(QStringLiteral("INSERT INTO %1 (SRC, PARTY_CD, SEG, BAL, BAL_NM) %2")
                      .arg(QLatin1String(kCmbFigures), cmbLedgerSums(s, QStringLiteral("P.WDATE <= :D"), dialect::fullScan(r.db.engine()), false)),
                  r.binds);
}

void ClearingMemberPeriod::periodBalances(StagingRun& r)
{
    QStringList later;
    for (const CmbSource& s : cmbSources(r)) later << cmbLedgerSums(s, QStringLiteral("P.WDATE > :D AND P.WDATE <= :E"), QString(), true);
    writePeriodBalances(r,
                        QStringLiteral("SELECT CODE, EXCH, SRC, ACCT, SEG, OWN, REQ, ZRV_ONLY FROM %1 ORDER BY CODE, EXCH")
                            .arg(QLatin1String(kCmbMap)),
                        cmbTradingMemberMap(r, run_.fields65()),
                        QStringLiteral("SELECT SRC, PARTY_CD, SEG, BAL, BAL_NM FROM %1").arg(QLatin1String(kCmbFigures)),
                        later.join(QStringLiteral(" UNION ALL ")));
}

void ClearingMemberPeriod::moneyTables(StagingRun& r)
{
    // Every day of the period at once: :D the first, :E the last.
    const bool full = run_.fields65();
    r.insert(kEnMtmZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT B.DAY, B.EXCH, B.CODE, ROUND(B.VALUE, 2) FROM %1 B WHERE B.DAY >= :D AND B.DAY <= :E")
                 .arg(QLatin1String(kCmbBills)));
    fillDeposits(r, kEnFdrZrv, "FDR", "CM", StagingRun::fixed("COMM", "FDR"), kCmbDays);
    fillDeposits(r, kEnBgZrv, "BG", "CM", StagingRun::fixed("COMM", "FDR"), kCmbDays);
    if (full)
        r.insert(kEnCpZrv, QStringLiteral("WDATE, EXCH, CODE, NAME, PAN"),
                 QStringLiteral("SELECT C.UDATE, C.EXCHANGE, C.CPCODE, C.CLIENTNAME, C.PAN FROM %1 C WHERE C.UDATE >= :D AND C.UDATE <= :E")
                     .arg(r.t(kEnCpMaster.name)));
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
