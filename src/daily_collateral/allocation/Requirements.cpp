#include "daily_collateral/allocation/Requirements.h"

#include <QHash>
#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/allocation/Waterfall.h"
#include "daily_collateral/chain/DayRows.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::daily {

using namespace allo;

namespace {

// Everything one client's requirement rows are made of.
struct RequirementLegs {
    SegAmounts day = zeroAmounts();
    SegAmounts peak = zeroAmounts();
    SegAmounts repledged = zeroAmounts();  // signed sums; the rows take their absolute values
    Money early = 0, pledged = 0, depo = 0;
};

using LegMap = QHash<QString, RequirementLegs>;

// Enough for the sort of a date's margin rows at 200,000 clients.
constexpr int kMarginGroupingMb = 128;

QString reqDmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// Rows of (client, day margin, peak margin) into a segment.
void marginLeg(Db& db, LegMap& legs, const QString& sql, const QDate& date, Seg seg)
{
    Result r = db.query(sql, {{QStringLiteral("D"), date}});
    while (r.next()) {
        RequirementLegs& l = legs[r.row().text(0)];
        l.day[seg] += money(r.row().value(1));
        l.peak[seg] += money(r.row().value(2));
    }
}

void backOfficeMargins(Session& s, const QDate& date, LegMap& legs)
{
    Result r = s.db().query(QStringLiteral("SELECT CLIENTCD, EXCHANGE, SUM(NVL(TOTALMGN, 0)), SUM(NVL(PEAKMGN, 0)) FROM %1"
                                           " WHERE WDATE = :D AND CLIENTCD IS NOT NULL GROUP BY CLIENTCD, EXCHANGE")
                                .arg(s.table(QStringLiteral("FOMARGIN"))),
                            {{QStringLiteral("D"), date}});
    while (r.next()) {
        const QString exch = r.row().text(1);
        int seg = -1;
        if (exch == QLatin1String("NFO")) seg = FO;
        else if (exch == QLatin1String("NSE") || exch == QLatin1String("BSE")) seg = CM;
        else if (exch == QLatin1String("NCOM")) seg = NCOM;
        else if (exch == QLatin1String("BCOM")) seg = BCOM;
        if (seg < 0) continue;
        RequirementLegs& l = legs[r.row().text(0)];
        l.day[size_t(seg)] += money(r.row().value(2));
        l.peak[size_t(seg)] += money(r.row().value(3));
    }
}

void separateDatabaseMargins(Session& s, const QDate& date, LegMap& legs)
{
    Db& db = s.db();
    const QString totals = QStringLiteral("SELECT CLIENTCD, SUM(NVL(TOTALMGN, 0)), SUM(NVL(PEAKMGN, 0)) FROM %1"
                                          " WHERE WDATE = :D AND CLIENTCD IS NOT NULL%2 GROUP BY CLIENTCD");
    if (!s.gCurrLink.isEmpty())
        marginLeg(db, legs, totals.arg(s.table(QStringLiteral("CUMARGIN"), s.gCurrLink, s.gCurrDbUser), QString()), date, CD);
    if (s.gComLink.isEmpty()) return;
    // MCX and NCDEX: initial and other margin, and the mark-to-market when not negative.
    const QString commodity =
        QStringLiteral("SELECT CODE, SUM(NVL(INITMARGIN, 0) + NVL(OTHMARGIN, 0) + CASE WHEN MTM > 0 THEN MTM ELSE 0 END),"
                       " SUM(NVL(PEAKMGN, 0)) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL GROUP BY CODE");
    marginLeg(db, legs, commodity.arg(s.table(QStringLiteral("FOMARGIN_MC"), s.gComLink, s.gComDbUser)), date, MCX);
    marginLeg(db, legs, commodity.arg(s.table(QStringLiteral("FOMARGIN_NC"), s.gComLink, s.gComDbUser)), date, NCDEX);
    marginLeg(db, legs,
              totals.arg(s.table(QStringLiteral("FOMARGIN"), s.gComLink, s.gComDbUser), QStringLiteral(" AND EXCHANGE = 'ICEX'")),
              date, ICEX);
}

// SLB margin (the day only), ledger balance and early pay-in balance.
void balanceLegs(Session& s, const RequirementOptions& o, LegMap& legs)
{
    Db& db = s.db();
    const Binds d{{QStringLiteral("D"), o.date}};
    Result slb = db.query(QStringLiteral("SELECT CLIENTCD, SUM(NVL(MARGIN_TOTAL, 0)) FROM %1 WHERE MARGIN_DATE = :D"
                                         " AND CLIENTCD IS NOT NULL GROUP BY CLIENTCD")
                              .arg(s.table(QStringLiteral("SLB_MG02"))),
                          d);
    while (slb.next()) legs[slb.row().text(0)].day[SLB] += money(slb.row().value(1));

    Result bal = db.query(QStringLiteral("SELECT CODE, SUM(NVL(BAL, 0)) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL GROUP BY CODE")
                              .arg(s.table(tableName(o.balanceTable))),
                          d);
    while (bal.next()) legs[bal.row().text(0)].depo += money(bal.row().value(1));

    // The early pay-in account "E-<code>" counts for <code>. Nearly every ledger row lies
    // before the date: one pass over the table beats the date index.
    Result epi = db.query(QStringLiteral("SELECT LTRIM(PARTY_CD, 'E-'), SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %1%2"
                                         " WHERE WDATE <= :D AND PARTY_CD IS NOT NULL AND CHQNO = 'EPI'"
                                         " GROUP BY LTRIM(PARTY_CD, 'E-')")
                              .arg(s.table(QStringLiteral("PARTYTRN")), dialect::fullScan(db.engine())),
                          d);
    while (epi.next()) {
        const QString code = epi.row().text(0);
        const Money sum = money(epi.row().value(1));
        if (!code.isEmpty() && sum != 0) legs[code].early += sum;
    }
}

[[noreturn]] void duplicateRate(const QString& table, const QString& item, qint64 rows, const QString& key)
{
    throw DbError(QStringLiteral("%1 holds %2 rows of %3 for %4: keep one and run Calc again").arg(table).arg(rows).arg(item, key));
}

// The client's pledged commodity stock, from the commodity database.
void pledgedLeg(Session& s, const RequirementOptions& o, LegMap& legs)
{
    if (s.gComLink.isEmpty()) return;
    Db& db = s.db();
    const Binds d{{QStringLiteral("D"), o.date}};
    if (o.ratesByDate && o.pledgeFile) {
        Result r = db.query(QStringLiteral("SELECT CLIENTCD, SUM(NVL(VALUE_AFTER_HAIRCUT, 0)) FROM %1 WHERE TDATE = :D"
                                           " AND CLIENTCD IS NOT NULL GROUP BY CLIENTCD")
                                .arg(s.table(QStringLiteral("REPLEDGEMCX"), QString(), s.gComDbUser)),
                            d);
        while (r.next()) legs[r.row().text(0)].pledged += money(r.row().value(1));
        return;
    }
    Result r = db.query(
        QStringLiteral("WITH P AS (SELECT CLIENTCODE, SYMBOL, EXCHANGE, SUM(NVL(QTY, 0)) AS QTY FROM %1"
                       " WHERE TRD_DATE <= :D AND CLIENTCODE IS NOT NULL GROUP BY CLIENTCODE, SYMBOL, EXCHANGE),"
                       " R AS (SELECT SYMBOL, EXCHANGE, MAX(RATE) AS RATE, MAX(RATE_VAR) AS RATE_VAR, COUNT(*) AS N FROM %2"
                       " WHERE WDATE = :D GROUP BY SYMBOL, EXCHANGE)"
                       " SELECT P.CLIENTCODE, P.QTY * NVL(R.RATE, 0) * (100 - NVL(R.RATE_VAR, 0)) / 100, R.N, P.SYMBOL, P.EXCHANGE"
                       " FROM P JOIN R ON R.SYMBOL = P.SYMBOL AND R.EXCHANGE = P.EXCHANGE")
            .arg(s.table(QStringLiteral("STOCKPLEDGE"), s.gComLink, s.gComDbUser),
                 s.table(QStringLiteral("STOCKPLEDGERATE"), s.gComLink, s.gComDbUser)),
        d);
    while (r.next()) {
        if (r.row().i64(2) > 1)
            duplicateRate(QStringLiteral("STOCKPLEDGERATE"), r.row().text(3) + QLatin1Char('/') + r.row().text(4),
                          r.row().i64(2), reqDmy(o.date));
        legs[r.row().text(0)].pledged += money(r.row().value(1));
    }
}

// The segments each of the firm's repledge accounts stands for.
QHash<QString, SegMask> repledgeAccounts(Session& s)
{
    const QStringList cols = repledgeAccountColumns();
    const std::vector<Row> rows = s.db().rows(
        QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), s.table(QStringLiteral("REPLEDGE_ACCOUNT"))));
    if (rows.size() > 1)
        throw DbError(QStringLiteral("REPLEDGE_ACCOUNT holds %1 rows: keep the one row of the firm's repledge accounts").arg(rows.size()));
    QHash<QString, SegMask> accounts;
    if (rows.empty()) return accounts;
    for (int i = 0; i < cols.size(); ++i) {
        const QString code = rows.front().text(i);
        if (!code.isEmpty()) accounts[code] |= 1u << (i / 2);
    }
    return accounts;
}

// The value of the clients' securities held in the firm's repledge accounts, per segment.
void repledgedLeg(Session& s, const RequirementOptions& o, LegMap& legs)
{
    const QHash<QString, SegMask> accounts = repledgeAccounts(s);
    if (accounts.isEmpty()) return;
    Binds binds{{QStringLiteral("D"), o.date}};
    QStringList marks;
    for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it) {
        marks << QStringLiteral(":A%1").arg(marks.size());
        binds.push_back({marks.back().mid(1), it.key()});
    }
    const QDate nseDate = QDate::fromString(o.nseRate, QStringLiteral("dd-MM-yyyy"));
    const QDate bseDate = QDate::fromString(o.bseRate, QStringLiteral("dd-MM-yyyy"));
    binds.push_back({QStringLiteral("N"), o.ratesByDate ? QVariant(nseDate) : QVariant(o.nseRate)});
    binds.push_back({QStringLiteral("B"), o.ratesByDate ? QVariant(bseDate) : QVariant(o.bseRate)});
    const QString rateKey = o.ratesByDate ? QStringLiteral("RDATE") : QStringLiteral("RATE_SETTNO");
    const QString clgKey = o.ratesByDate ? QStringLiteral("CDATE") : QStringLiteral("CLG_SETTNO");
    const QString sql =
        QStringLiteral(
            "WITH Q AS (SELECT P.PAR_CODE, L.SCRIPCD, NVL(L.QZE_CODE, L.CLIENTCD) AS ACCT,"
            " SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS QTY FROM %1 L JOIN %2 P ON L.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
            " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D AND P.GROUPCODE LIKE 'Sund%' AND NVL(L.QZE_CODE, L.CLIENTCD) IN (%3)"
            " AND EXISTS (SELECT 1 FROM %4 S WHERE S.SH_CODE = L.SCRIPCD)"
            " GROUP BY P.PAR_CODE, L.SCRIPCD, NVL(L.QZE_CODE, L.CLIENTCD)),"
            " R AS (SELECT RATE_CODE, MAX(CLOS) AS CLOS, MAX(RATE_VAR) AS RATE_VAR, MAX(RATE_VAR_NEW) AS RATE_VAR_NEW,"
            " MAX(RATE_VAR_NOELM) AS RATE_VAR_NOELM, COUNT(*) AS N FROM %5 WHERE %7 = :N"
            " AND RATE_CODE IN (SELECT SCRIPCD FROM Q) GROUP BY RATE_CODE),"
            " C AS (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE, MAX(RATE_VAR) AS RATE_VAR,"
            " MAX(RATE_VAR_NOELM) AS RATE_VAR_NOELM, COUNT(*) AS N FROM %6 WHERE %8 = :B"
            " AND CLG_SCRIPCD IN (SELECT SCRIPCD FROM Q) GROUP BY CLG_SCRIPCD)"
            " SELECT Q.PAR_CODE, Q.ACCT, Q.QTY * NVL(NVL(R.CLOS, C.CLG_RATE), 0) * %9 / 100, NVL(R.N, 0), NVL(C.N, 0), Q.SCRIPCD"
            " FROM Q LEFT JOIN R ON R.RATE_CODE = Q.SCRIPCD LEFT JOIN C ON C.CLG_SCRIPCD = Q.SCRIPCD")
            .arg(s.table(QStringLiteral("DEMATLGR")), s.table(QStringLiteral("PARTYMST")), marks.join(QStringLiteral(", ")),
                 s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")),
                 rateKey, clgKey, valuePctSql(o.valuePct));
    Result r = s.db().query(sql, binds);
    while (r.next()) {
        const Row& row = r.row();
        if (row.i64(3) > 1) duplicateRate(QStringLiteral("RATEFILE"), QStringLiteral("scrip ") + row.text(5), row.i64(3), o.nseRate);
        if (row.i64(4) > 1) duplicateRate(QStringLiteral("CLGRATE"), QStringLiteral("scrip ") + row.text(5), row.i64(4), o.bseRate);
        const SegMask segs = accounts.value(row.text(1));
        const Money value = money(row.value(2));
        RequirementLegs& l = legs[row.text(0)];
        for (Seg seg : kFoFirst)
            if (segs & (1u << seg)) l.repledged[seg] += value;
    }
}

QStringList requirementColumns()
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    for (Seg seg : kFoFirst) cols << segCode(seg);
    cols << QStringLiteral("EARLY");
    for (Seg seg : kFoFirst) cols << segCode(seg) + QStringLiteral("_PLG");
    cols << QStringLiteral("COM_PLG") << QStringLiteral("DEPO");
    for (Seg seg : kFoFirst) cols << (seg == FO ? QStringLiteral("NFO_D") : segCode(seg) + QStringLiteral("_D"));
    return cols;
}

// Replaces the date's rows of a requirement table.
class RequirementWriter {
public:
    RequirementWriter(Session& s, const OwnTable& table, const QDate& date)
        : date_(date), rows_(clearedDate(s, table, date), s.table(QString::fromLatin1(table.name)), requirementColumns())
    {
    }
    void add(const QString& client, const SegAmounts& margin, const RequirementLegs& l)
    {
        rows_.put(date_);
        rows_.put(client);
        for (Seg seg : kFoFirst) rows_.put(rupees(margin[seg]));
        rows_.put(rupees(l.early));
        SegAmounts plg;
        for (Seg seg : kFoFirst) rows_.put(rupees(plg[seg] = std::abs(l.repledged[seg])));
        rows_.put(rupees(l.pledged));
        rows_.put(rupees(l.depo));
        for (Seg seg : kFoFirst) {
            const Money left = margin[seg] - plg[seg] - (seg == MCX ? l.pledged : 0);
            rows_.put(rupees(std::max<Money>(left, 0)));
        }
        rows_.add();
    }
    qint64 finish() { return rows_.finish(); }

private:
    static Db& clearedDate(Session& s, const OwnTable& table, const QDate& date)
    {
        RowReplace(s, {QStringLiteral("Calc"), runDateText(date)}).replaceDate(s.table(QString::fromLatin1(table.name)), QStringLiteral("WDATE"), date);
        return s.db();
    }
    QDate date_;
    BulkRows rows_;
};

}  // namespace

QStringList repledgeAccountColumns()
{
    QStringList cols;
    for (Seg seg : kFoFirst) {
        const QString prefix = seg == SLB ? QStringLiteral("NSLB") : segCode(seg);
        cols << prefix + QStringLiteral("_NSDL") << prefix + QStringLiteral("_CDSL");
    }
    return cols;
}

RequirementCounts rebuildRequirements(Session& session, const RequirementOptions& o)
{
    LegMap legs;
    {
        // A margin row per client and exchange: as many groups as rows, each with exact sums.
        const SortedGrouping sorted(session.db(), kMarginGroupingMb);
        backOfficeMargins(session, o.date, legs);
        separateDatabaseMargins(session, o.date, legs);
    }
    balanceLegs(session, o, legs);
    pledgedLeg(session, o, legs);
    repledgedLeg(session, o, legs);

    // Clients in code order, so that the rows go in the same order every run.
    QStringList clients = legs.keys();
    clients.sort();
    const QSet<QString> pro(o.proCodes.begin(), o.proCodes.end());

    Transaction tx(session.db());
    RequirementCounts n;
    for (const bool peak : {false, true}) {
        RequirementWriter w(session, peak ? kAlloPeakMrg : kAlloMrg, o.date);
        for (const QString& c : clients) {
            const RequirementLegs& l = legs[c];
            const SegAmounts& margin = peak ? l.peak : l.day;
            if (total(margin) != 0 && !pro.contains(c)) w.add(c, margin, l);
        }
        (peak ? n.peak : n.day) = w.finish();
        describeDayRows(session, (peak ? kAlloPeakMrg : kAlloMrg).name, {QStringLiteral("CLIENTCD")});
    }
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
