#include "daily_collateral/allocation/RequirementLegs.h"

#include "core/session/Session.h"
#include "daily_collateral/allocation/Waterfall.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::daily {

using namespace allo;

namespace {

// Enough for the sort of a date's margin rows at 200,000 clients.
constexpr int kLegGroupingMb = 128;

QString legDmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// ":<prefix>0, :<prefix>1, ..." with their binds.
QString bindList(const QStringList& codes, const QString& prefix, Binds& binds)
{
    QStringList marks;
    for (const QString& code : codes) {
        marks << QStringLiteral(":%1%2").arg(prefix).arg(marks.size());
        binds.push_back({marks.back().mid(1), code});
    }
    return marks.join(QStringLiteral(", "));
}

// " AND <column> IN (...)" with its binds; nothing for an empty list.
QString codeFilter(const QString& column, const QStringList& codes, const QString& prefix, Binds& binds)
{
    if (codes.isEmpty()) return {};
    return QStringLiteral(" AND %1 IN (%2)").arg(column, bindList(codes, prefix, binds));
}

class LegReader {
public:
    LegReader(Session& s, const LegOptions& o) : s_(s), db_(s.db()), o_(o) {}

    void margins()
    {
        // A margin row per client and exchange: as many groups as rows, each with exact sums.
        const SortedGrouping sorted(db_, kLegGroupingMb);
        if (o_.margins == MarginLegs::Latest || o_.margins == MarginLegs::LatestUnraised) {
            latestMargins(o_.margins == MarginLegs::Latest ? QStringLiteral("MARGIN_P") : QStringLiteral("MARGIN"));
            return;
        }
        if (o_.margins == MarginLegs::Commodity) {
            exchangeMargins(s_.table(QStringLiteral("FOMARGIN"), s_.gComLink, comOwner()), false,
                            {{QStringLiteral("MCX"), MCX}, {QStringLiteral("NCDEX"), NCDEX}, {QStringLiteral("ICEX"), ICEX}});
            return;
        }
        exchangeMargins(s_.table(QStringLiteral("FOMARGIN")), o_.lessMtmLoss,
                        {{QStringLiteral("NFO"), FO}, {QStringLiteral("NSE"), CM}, {QStringLiteral("BSE"), CM},
                         {QStringLiteral("NCOM"), NCOM}, {QStringLiteral("BCOM"), BCOM}});
        const QString totals = QStringLiteral("SELECT CLIENTCD, SUM(%1), SUM(NVL(PEAKMGN, 0)) FROM %2"
                                              " WHERE WDATE = :D AND CLIENTCD IS NOT NULL%3%4 GROUP BY CLIENTCD");
        if (!s_.gCurrLink.isEmpty())
            segmentMargins(totals.arg(dayMargin(o_.lessMtmLoss), s_.table(QStringLiteral("CUMARGIN"), s_.gCurrLink, s_.gCurrDbUser),
                                      QString()),
                           QStringLiteral("CLIENTCD"), CD);
        if (!s_.gComLink.isEmpty()) {
            // MCX and NCDEX: initial and other margin, and the mark-to-market when not negative.
            const QString commodity =
                QStringLiteral("SELECT CODE, SUM(NVL(INITMARGIN, 0) + NVL(OTHMARGIN, 0) + CASE WHEN MTM > 0 THEN MTM ELSE 0 END),"
                               " SUM(NVL(PEAKMGN, 0)) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL%2 GROUP BY CODE");
            const QString owner = s_.gComDbUser;
            segmentMargins(commodity.arg(s_.table(QStringLiteral("FOMARGIN_MC"), s_.gComLink, owner)), QStringLiteral("CODE"), MCX);
            segmentMargins(commodity.arg(s_.table(QStringLiteral("FOMARGIN_NC"), s_.gComLink, owner)), QStringLiteral("CODE"), NCDEX);
            segmentMargins(totals.arg(dayMargin(false), s_.table(QStringLiteral("FOMARGIN"), s_.gComLink, owner),
                                      QStringLiteral(" AND EXCHANGE = 'ICEX'")),
                           QStringLiteral("CLIENTCD"), ICEX);
        }
        Binds b = dated();
        const QString only = codeFilter(QStringLiteral("CLIENTCD"), o_.marginCodes, QStringLiteral("M"), b);
        Result slb = db_.query(QStringLiteral("SELECT CLIENTCD, SUM(NVL(MARGIN_TOTAL, 0)) FROM %1 WHERE MARGIN_DATE = :D"
                                              " AND CLIENTCD IS NOT NULL%2 GROUP BY CLIENTCD")
                                   .arg(s_.table(QStringLiteral("SLB_MG02")), only),
                               b);
        while (slb.next()) legs_[slb.row().text(0)].day[SLB] += money(slb.row().value(1));
    }

    void balances()
    {
        if (o_.deposits) {
            const QString members =
                o_.memberDeposits ? QString() : QStringLiteral(" AND CODE NOT LIKE 'M-%' AND CODE NOT LIKE 'C-%'");
            Result bal = db_.query(QStringLiteral("SELECT CODE, SUM(NVL(BAL, 0)) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL%2"
                                                  " GROUP BY CODE")
                                       .arg(s_.table(tableName(o_.balanceTable)), members),
                                   dated());
            while (bal.next()) {
                RequirementLegs& l = legs_[bal.row().text(0)];
                const Money m = money(bal.row().value(1));
                l.clrBal += m;
                if (!o_.netDeposits) l.depo += m;
            }
        }
        if (o_.netDeposits) {
            Result net = db_.query(QStringLiteral("SELECT CODE, SUM(NVL(NET_DEPO, 0)) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL"
                                                  " GROUP BY CODE")
                                       .arg(s_.table(QStringLiteral("EN_COLL_NETBAL"))),
                                   dated());
            while (net.next()) legs_[net.row().text(0)].depo += money(net.row().value(1));
        }
        if (!o_.earlyPayIn) return;
        // The early pay-in account "E-<code>" counts for <code>. Its entries are read through
        // the ledger's early pay-in index (CHQNO, WDATE) where the back office has it; without
        // it, nearly every ledger row lies before the date: one pass over the table beats the
        // date index.
        const QString code = o_.trimEarlyPrefix
                                 ? QStringLiteral("LTRIM(PARTY_CD, 'E-')")
                                 : QStringLiteral("CASE WHEN PARTY_CD LIKE 'E-%' THEN SUBSTR(PARTY_CD, 3) ELSE PARTY_CD END");
        const bool indexed = IndexExists(s_, QStringLiteral("PARTYTRN_EPI"), s_.USER);
        Result epi = db_.query(QStringLiteral("SELECT %1, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM %2%3"
                                              " WHERE WDATE <= :D AND PARTY_CD IS NOT NULL AND CHQNO = 'EPI' GROUP BY %1")
                                   .arg(code, s_.table(QStringLiteral("PARTYTRN")), indexed ? QString() : dialect::fullScan(db_.engine())),
                               dated());
        while (epi.next()) {
            const QString client = epi.row().text(0);
            const Money sum = money(epi.row().value(1));
            if (!client.isEmpty() && sum != 0) legs_[client].early += sum;
        }
    }

    void pledges()
    {
        if (o_.pledges == PledgeLegs::None) return;
        Binds b = dated();
        if (o_.pledges == PledgeLegs::File) {
            const QString only = codeFilter(QStringLiteral("CLIENTCD"), o_.pledgeCodes, QStringLiteral("P"), b);
            Result r = db_.query(QStringLiteral("SELECT CLIENTCD, SUM(NVL(VALUE_AFTER_HAIRCUT, 0)) FROM %1 WHERE TDATE = :D"
                                                " AND CLIENTCD IS NOT NULL%2 GROUP BY CLIENTCD")
                                     .arg(s_.table(QStringLiteral("REPLEDGEMCX"), QString(), comOwner()), only),
                                 b);
            while (r.next()) legs_[r.row().text(0)].pledged += money(r.row().value(1));
            return;
        }
        const bool own = o_.pledges == PledgeLegs::Own;
        const QString link = own ? QString() : s_.gComLink;
        const QString owner = own ? s_.USER : comOwner();
        const QString only = codeFilter(QStringLiteral("CLIENTCODE"), o_.pledgeCodes, QStringLiteral("P"), b);
        Result r = db_.query(
            QStringLiteral("WITH P AS (SELECT CLIENTCODE, SYMBOL, EXCHANGE, SUM(NVL(QTY, 0)) AS QTY FROM %1"
                           " WHERE TRD_DATE <= :D AND CLIENTCODE IS NOT NULL%3 GROUP BY CLIENTCODE, SYMBOL, EXCHANGE),"
                           " R AS (SELECT SYMBOL, EXCHANGE, MAX(RATE) AS RATE, MAX(RATE_VAR) AS RATE_VAR, COUNT(*) AS N FROM %2"
                           " WHERE WDATE = :D GROUP BY SYMBOL, EXCHANGE)"
                           " SELECT P.CLIENTCODE, P.QTY * NVL(R.RATE, 0) * (100 - NVL(R.RATE_VAR, 0)) / 100, R.N, P.SYMBOL,"
                           " P.EXCHANGE FROM P JOIN R ON R.SYMBOL = P.SYMBOL AND R.EXCHANGE = P.EXCHANGE")
                .arg(s_.table(QStringLiteral("STOCKPLEDGE"), link, owner), s_.table(QStringLiteral("STOCKPLEDGERATE"), link, owner),
                     only),
            b);
        while (r.next()) {
            if (r.row().i64(2) > 1)
                throw DbError(QStringLiteral("STOCKPLEDGERATE holds %1 rows of %2 for %3: keep one and run Calc again")
                                  .arg(r.row().i64(2))
                                  .arg(r.row().text(3) + QLatin1Char('/') + r.row().text(4), legDmy(o_.date)));
            legs_[r.row().text(0)].pledged += money(r.row().value(1));
        }
    }

    void repledged()
    {
        if (o_.repledged == RepledgeLegs::None) return;
        const QHash<QString, SegMask> accounts = repledgeAccounts();
        if (accounts.isEmpty()) return;
        const bool commodity = o_.repledged == RepledgeLegs::Commodity;
        Binds binds = dated();
        const QString inAccounts = bindList(accounts.keys(), QStringLiteral("A"), binds);
        auto accountsOf = [&](const QString& column) { return QStringLiteral("%1 IN (%2)").arg(column, inAccounts); };
        const QString onlyCodes = codeFilter(QStringLiteral("L.TRADING_CODE"), o_.tradingCodes, QStringLiteral("T"), binds);
        const bool nseRates = commodity && !o_.ownScripRates;
        const QString rateLink = nseRates ? s_.gNseLink : QString();
        const QString rateOwner = nseRates ? s_.gNseDbUser : s_.USER;
        QString source;
        if (commodity) {
            source = QStringLiteral("SELECT L.TRADING_CODE AS PAR_CODE, L.SCRIPCD, L.CLIENTCD AS ACCT,"
                                    " SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS QTY FROM %1 L"
                                    " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D AND L.TRADING_CODE IS NOT NULL AND %2%3"
                                    " AND EXISTS (SELECT 1 FROM %4 S WHERE S.SH_CODE = L.SCRIPCD)"
                                    " GROUP BY L.TRADING_CODE, L.SCRIPCD, L.CLIENTCD")
                         .arg(s_.table(QStringLiteral("DEMATLGR_COMM")), accountsOf(QStringLiteral("L.CLIENTCD")), onlyCodes,
                              s_.table(QStringLiteral("SHAREMST"), rateLink, rateOwner));
        } else {
            // Only the repledge accounts' rows. The CLIENTCD or QZE_CODE test lets an index on
            // either column serve; the account test itself is exact. The commodity ledger has
            // the account alone.
            const bool parties = o_.repledged == RepledgeLegs::CommodityParties;
            const QString acct = parties ? QStringLiteral("L.CLIENTCD") : QStringLiteral("NVL(L.QZE_CODE, L.CLIENTCD)");
            source = QStringLiteral("SELECT P.PAR_CODE, L.SCRIPCD, %1 AS ACCT, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS QTY"
                                    " FROM %2 L JOIN %3 P ON L.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
                                    " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D%4 AND %5%6"
                                    " AND EXISTS (SELECT 1 FROM %7 S WHERE S.SH_CODE = L.SCRIPCD)"
                                    " GROUP BY P.PAR_CODE, L.SCRIPCD, %1")
                         .arg(acct, s_.table(parties ? QStringLiteral("DEMATLGR_COMM") : QStringLiteral("DEMATLGR")),
                              s_.table(QStringLiteral("PARTYMST")),
                              o_.sundryOnly ? QStringLiteral(" AND P.GROUPCODE LIKE 'Sund%'") : QString(),
                              parties ? accountsOf(acct)
                                      : QStringLiteral("(%1 OR %2) AND %3")
                                            .arg(accountsOf(QStringLiteral("L.CLIENTCD")), accountsOf(QStringLiteral("L.QZE_CODE")),
                                                 accountsOf(acct)),
                              onlyCodes, s_.table(QStringLiteral("SHAREMST")));
        }
        valuation::ScripRates rates{s_.table(QStringLiteral("RATEFILE"), rateLink, rateOwner),
                                    s_.table(QStringLiteral("CLGRATE"), rateLink, rateOwner), o_.rates};
        rates.scrips = QStringLiteral("SELECT SCRIPCD FROM Q");
        valuation::addRateBinds(rates, binds);
        const QString pct = o_.percentage.isEmpty() ? valuation::haircut(rates, valuation::Haircut::RateVar) : o_.percentage;
        const QString sql = QStringLiteral("WITH Q AS (%1), %2 SELECT Q.PAR_CODE, Q.ACCT, %3 FROM Q"
                                           " LEFT JOIN R ON R.RATE_CODE = Q.SCRIPCD LEFT JOIN C ON C.CLG_SCRIPCD = Q.SCRIPCD")
                                .arg(source, valuation::rateCtes(rates),
                                     valuation::holdingValue(QStringLiteral("Q.QTY"), valuation::price(rates), pct));
        Result r = db_.query(sql, binds);
        while (r.next()) {
            const Row& row = r.row();
            const SegMask segs = accounts.value(row.text(1));
            const Money value = money(row.value(2));
            RequirementLegs& l = legs_[row.text(0)];
            for (Seg seg : kFoFirst)
                if (segs & (1u << seg)) l.repledged[seg] += value;
        }
    }

    LegMap take() { return std::move(legs_); }

private:
    Binds dated() const { return {{QStringLiteral("D"), o_.date}}; }
    QString comOwner() const
    {
        if (!o_.comOwner.isEmpty()) return o_.comOwner;
        return s_.gComDbUser.isEmpty() ? s_.USER : s_.gComDbUser;
    }
    static QString dayMargin(bool lessMtmLoss)
    {
        return lessMtmLoss ? QStringLiteral("NVL(TOTALMGN, 0) - NVL(MTMLOSS, 0)") : QStringLiteral("NVL(TOTALMGN, 0)");
    }

    // FOMARGIN-like rows by exchange into the segments named.
    void exchangeMargins(const QString& table, bool lessMtmLoss, const std::vector<std::pair<QString, Seg>>& exchanges)
    {
        Binds b = dated();
        const QString only = codeFilter(QStringLiteral("CLIENTCD"), o_.marginCodes, QStringLiteral("M"), b);
        Result r = db_.query(QStringLiteral("SELECT CLIENTCD, EXCHANGE, SUM(%1), SUM(NVL(PEAKMGN, 0)) FROM %2"
                                            " WHERE WDATE = :D AND CLIENTCD IS NOT NULL%3 GROUP BY CLIENTCD, EXCHANGE")
                                 .arg(dayMargin(lessMtmLoss), table, only),
                             b);
        while (r.next()) {
            const QString exch = r.row().text(1);
            for (const auto& [name, seg] : exchanges) {
                if (exch != name) continue;
                RequirementLegs& l = legs_[r.row().text(0)];
                l.day[seg] += money(r.row().value(2));
                l.peak[seg] += money(r.row().value(3));
                break;
            }
        }
    }

    // LATEST_MARGIN's segments FO .. SLB; a row of any other segment adds nothing.
    void latestMargins(const QString& column)
    {
        Binds b = dated();
        const QString only = codeFilter(QStringLiteral("CODE"), o_.marginCodes, QStringLiteral("M"), b);
        Result r = db_.query(QStringLiteral("SELECT CODE, SEGMENT, SUM(%3) FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL%2"
                                            " GROUP BY CODE, SEGMENT")
                                 .arg(s_.table(QStringLiteral("LATEST_MARGIN")), only, column),
                             b);
        while (r.next()) {
            const int seg = segOf(r.row().text(1));
            if (seg >= 0) legs_[r.row().text(0)].day[Seg(seg)] += money(r.row().value(2));
        }
    }

    // Rows of (code, day margin, peak margin) into a segment; `sql` takes the code filter.
    void segmentMargins(const QString& sql, const QString& codeColumn, Seg seg)
    {
        Binds b = dated();
        const QString only = codeFilter(codeColumn, o_.marginCodes, QStringLiteral("M"), b);
        Result r = db_.query(QString(sql).arg(only), b);
        while (r.next()) {
            RequirementLegs& l = legs_[r.row().text(0)];
            l.day[seg] += money(r.row().value(1));
            l.peak[seg] += money(r.row().value(2));
        }
    }

    // The segments each of the firm's repledge accounts stands for.
    QHash<QString, SegMask> repledgeAccounts()
    {
        const QStringList cols = repledgeAccountColumns();
        const std::vector<Row> rows = db_.rows(
            QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), s_.table(QStringLiteral("REPLEDGE_ACCOUNT"))));
        if (rows.size() > 1)
            throw DbError(
                QStringLiteral("REPLEDGE_ACCOUNT holds %1 rows: keep the one row of the firm's repledge accounts").arg(rows.size()));
        QHash<QString, SegMask> accounts;
        if (rows.empty()) return accounts;
        for (int i = 0; i < cols.size(); ++i) {
            const QString code = rows.front().text(i);
            if (!code.isEmpty()) accounts[code] |= 1u << (i / 2);
        }
        return accounts;
    }

    Session& s_;
    Db& db_;
    const LegOptions& o_;
    LegMap legs_;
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

LegMap buildRequirementLegs(Session& session, const LegOptions& options)
{
    LegReader reader(session, options);
    reader.margins();
    reader.balances();
    reader.pledges();
    reader.repledged();
    return reader.take();
}

}  // namespace tamvex::daily
