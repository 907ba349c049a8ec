// The margin statement computed from the back-office tables of the two days, for the clients
// of the client account groups: holding value, margin, money balance and deposit value per
// day block, and for NSE the blocks of the separate F&O database over its link.
#include <QStringList>

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "margin/statement/MarginStatement.h"

namespace tamvex::margin {

namespace {

const QString kClient = QStringLiteral("P.GROUPCODE LIKE 'Sundry%'");

struct StatementDay {
    QString bind;  // "D1" for T, "D0" for T-1
    QDate date;
    QString nseRate, bseRate;
    bool today = true;
};

class DirectQuery {
public:
    DirectQuery(Session& s, const StatementOptions& o) : s_(s), o_(o) {}

    Result run()
    {
        const StatementDay days[] = {{QStringLiteral("D1"), o_.today, o_.nseRate, o_.bseRate, true},
                                     {QStringLiteral("D0"), o_.previous, o_.nsePreviousRate, o_.bsePreviousRate, false}};
        for (const StatementDay& d : days) {
            if (!d.date.isValid()) continue;
            binds_.push_back({d.bind, d.date});
            const valuation::ScripRates r = rates(d);
            dayBlock(d, r);
            if (nse() && !o_.foLink.isEmpty()) foBlock(d, r);
        }
        if (!o_.client.isEmpty()) binds_.push_back({QStringLiteral("C"), o_.client});
        const QString address = mcx() ? QStringLiteral("P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.PINCODE")
                                       : QStringLiteral("P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.CITY, P.STATE, P.PINCODE");
        return s_.db().query(
            QStringLiteral("SELECT L.TDATE, L.CODE, SUBSTR(P.PAR_NAME, 1, 25) AS NAME, SUM(L.HOLDINGVAL) AS HOLDINGVAL,"
                           " SUM(L.MARGIN) AS MARGIN, SUM(L.FINANCIAL) AS FINANCIAL, SUM(L.FINANCIAL) + SUM(L.HOLDINGVAL) AS TOTAL,"
                           " SUM(L.SEC_VALUE) AS SEC_VALUE, %1 FROM (%2) L JOIN %3 P ON P.PAR_CODE = L.CODE"
                           " GROUP BY L.TDATE, L.CODE, P.PAR_NAME, %1 ORDER BY L.CODE, L.TDATE")
                .arg(address, lines_.join(QStringLiteral(" UNION ALL ")), t("PARTYMST")),
            binds_);
    }

private:
    bool nse() const { return o_.exchangeCode == QLatin1String("N"); }
    bool bse() const { return o_.exchangeCode == QLatin1String("B"); }
    bool mcx() const { return !nse() && !bse(); }
    QString t(const char* table) const { return s_.table(QString::fromLatin1(table)); }
    QString fo(const char* table) const { return s_.table(QString::fromLatin1(table), o_.foLink, s_.USER); }
    // " AND <column> = :C" when a client is asked for.
    QString client(const QString& column) const
    {
        return o_.client.isEmpty() ? QString() : QStringLiteral(" AND %1 = :C").arg(column);
    }
    void line(const StatementDay& d, const QString& code, const QString& holding, const QString& margin, const QString& money,
              const QString& deposit, const QString& from)
    {
        lines_ << QStringLiteral("SELECT :%1 AS TDATE, %2 AS CODE, %3 AS HOLDINGVAL, %4 AS MARGIN, %5 AS FINANCIAL, %6 AS SEC_VALUE %7")
                      .arg(d.bind, code, holding, margin, money, deposit, from);
    }
    valuation::ScripRates rates(const StatementDay& d)
    {
        valuation::ScripRates r{t("RATEFILE"), t("CLGRATE"), valuation::RateKey::ofSettlements(d.nseRate, d.bseRate)};
        r.bind = QStringLiteral("R") + d.bind;
        valuation::addRateBinds(r, binds_);
        return r;
    }
    QString scripsByIsin(const QString& sharemst) const
    {
        return QStringLiteral("(SELECT ISINCODE, MIN(SH_CODE) AS SH_CODE FROM %1 WHERE ISINCODE IS NOT NULL GROUP BY ISINCODE)").arg(sharemst);
    }
    QString scripsByCode(const QString& sharemst) const
    {
        return QStringLiteral("(SELECT SH_CODE, MAX(VARIANCE) AS VARIANCE FROM %1 GROUP BY SH_CODE)").arg(sharemst);
    }
    // Party stock of the day's exchanges valued at the day's rates, into the given column.
    void partyStock(const StatementDay& d, const valuation::ScripRates& r, const QString& exchanges, bool deposit)
    {
        const QString value = QStringLiteral("NVL(S.BAL, 0) * %1").arg(valuation::price(r));
        line(d, QStringLiteral("S.PARTY_CD"), deposit ? QStringLiteral("0") : value, QStringLiteral("0"), QStringLiteral("0"),
             deposit ? value : QStringLiteral("0"),
             QStringLiteral("FROM %1 S JOIN %2 SH ON SH.ISINCODE = S.ISIN JOIN %3 P ON P.PAR_CODE = S.PARTY_CD%4"
                            " WHERE S.IMP_DATE = :%5 AND S.EXCHANGE IN (%6) AND %7%8")
                 .arg(t("PARTYSTOCKNEW"), scripsByIsin(t("SHAREMST")), t("PARTYMST"), valuation::rateJoins(r, QStringLiteral("SH.SH_CODE")),
                      d.bind, exchanges, kClient, client(QStringLiteral("S.PARTY_CD"))));
    }

    void dayBlock(const StatementDay& d, const valuation::ScripRates& r)
    {
        const QString zero = QStringLiteral("0");
        // Holding value.
        if (o_.usePartyStock && !mcx()) {
            partyStock(d, r, nse() ? QStringLiteral("'NS'") : QStringLiteral("'BM'"), false);
        } else {
            const QString qty = QStringLiteral("(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0))");
            line(d, QStringLiteral("H.CLIENT"), QStringLiteral("H.V"), zero, zero, zero,
                 QStringLiteral("FROM (SELECT D.CLIENTCD AS CLIENT, SUM(%1 * %2) AS V FROM %3 D JOIN %4 P ON P.PAR_CODE = D.CLIENTCD%5"
                                " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :%6 AND %7 AND D.SCRIPCD IN (SELECT SH_CODE FROM %8)%9"
                                " GROUP BY D.CLIENTCD HAVING SUM(%1) <> 0) H")
                     .arg(qty, valuation::price(r), t("DEMATLGR"), t("PARTYMST"), valuation::rateJoins(r, QStringLiteral("D.SCRIPCD")),
                          d.bind, kClient, t("SHAREMST"), client(QStringLiteral("D.CLIENTCD"))));
        }
        // Margin: the F&O margin file and the clearing corporation's file of the exchange.
        QString second;
        if (nse())
            second = QStringLiteral("SELECT CLIENTCD, MARGIN_TOTAL AS V FROM %1 WHERE MARGIN_DATE = :%2 AND RECORD_TYPE = '30'%3")
                         .arg(t("MARGIN_MG02"), d.bind, client(QStringLiteral("CLIENTCD")));
        else if (bse())
            second = QStringLiteral("SELECT CLIENTCD, SUM(MARGIN_AMT) AS V FROM %1 WHERE MARGIN_DATE = :%2%3 GROUP BY CLIENTCD")
                         .arg(t("MARGIN_BSE"), d.bind, client(QStringLiteral("CLIENTCD")));
        else
            second = QStringLiteral("SELECT CLIENTCD, MARGIN_TOTAL AS V FROM %1 WHERE MARGIN_DATE = :%2 AND RECORD_TYPE = '20'%3")
                         .arg(t("MARGIN_MG02_MCX"), d.bind, client(QStringLiteral("CLIENTCD")));
        line(d, QStringLiteral("M.CLIENTCD"), zero, QStringLiteral("M.V"), zero, zero,
             QStringLiteral("FROM (SELECT CLIENTCD, MARGIN + MTMVALUE AS V FROM %1 WHERE WDATE = :%2 AND FILETYPE IN ('MG13', 'SH13')%3%4"
                            " UNION ALL %5) M JOIN %6 P ON P.PAR_CODE = M.CLIENTCD WHERE %7")
                 .arg(t("FOMARGIN"), d.bind, mcx() ? QStringLiteral(" AND EXCHANGE = 'MFO'") : QString(),
                      client(QStringLiteral("CLIENTCD")), second, t("PARTYMST"), kClient));
        // Money balance to the day.
        if (bse())
            balanceLine(d, t("PARTYTRN"), QStringLiteral("P.PAR_CODE"), QStringLiteral("PARTY_CD"), QStringLiteral("WDATE"));
        else
            balanceLine(d, t("BALANCEFILE"), QStringLiteral("P.PAR_CODE"), QStringLiteral("PARTY_CODE"), QStringLiteral("BDATE"));
        // Deposits valued at the day's closing rates (a deposit without one is left out).
        if (!bse() && !o_.usePartyStock) {
            const QString net = QStringLiteral("SUM(NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0))");
            line(d, QStringLiteral("V.CLIENT"), zero, zero, zero, QStringLiteral("V.V"),
                 QStringLiteral("FROM (SELECT X.CLIENT, SUM(X.V) AS V FROM (SELECT S.CLIENTCD AS CLIENT, %1 AS V FROM %2 S"
                                " JOIN %3 SH ON SH.SH_CODE = S.SCRIPCD JOIN %4 P ON P.PAR_CODE = S.CLIENTCD%5"
                                " WHERE R.RATE_CODE IS NOT NULL AND S.TRXDATE <= :%6 AND %7%8 GROUP BY S.CLIENTCD, R.CLOS, SH.VARIANCE"
                                " HAVING %9 <> 0) X GROUP BY X.CLIENT) V")
                     .arg(valuation::holdingValue(net, QStringLiteral("R.CLOS"), QStringLiteral("NVL(SH.VARIANCE, 100)")), t("SECURITYDEPOSIT"),
                          scripsByCode(t("SHAREMST")), t("PARTYMST"), valuation::rateJoins(r, QStringLiteral("S.SCRIPCD")), d.bind, kClient,
                          client(QStringLiteral("S.CLIENTCD")), net));
        }
    }

    // The money balance to the day of a ledger `table` (B): credits less debits of the rows
    // dated `date` or before, per client whose `code` in PARTYMST (P) is the row's `party`.
    void balanceLine(const StatementDay& d, const QString& table, const QString& code, const QString& party, const QString& date)
    {
        const QString zero = QStringLiteral("0");
        const QString balance = QStringLiteral("SUM(NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0))");
        line(d, QStringLiteral("P.PAR_CODE"), zero, zero, balance, zero,
             QStringLiteral("FROM %1 B JOIN %2 P ON %3 = B.%4 WHERE B.%5 <= :%6 AND %7%8 GROUP BY P.PAR_CODE HAVING %9 <> 0")
                 .arg(table, t("PARTYMST"), code, party, date, d.bind, kClient, client(QStringLiteral("B.") + party), balance));
    }

    // The separate F&O database's figures of the day, under the clients' own codes.
    void foBlock(const StatementDay& d, const valuation::ScripRates& r)
    {
        const QString zero = QStringLiteral("0");
        const QString foCode = QStringLiteral("NVL(P.FOLINKCODE, P.PAR_CODE)");
        line(d, QStringLiteral("P.PAR_CODE"), zero, QStringLiteral("M.V"), zero, zero,
             QStringLiteral("FROM (SELECT CLIENTCD, MARGIN + MTMVALUE AS V FROM %1 WHERE WDATE = :%2 AND FILETYPE IN ('MG13', 'SH13')"
                            " UNION ALL SELECT CLIENTCD, MARGIN_TOTAL FROM %3 WHERE MARGIN_DATE = :%2 AND RECORD_TYPE = '30') M"
                            " JOIN %4 P ON %5 = M.CLIENTCD WHERE %6%7")
                 .arg(fo("FOMARGIN"), d.bind, fo("MARGIN_MG02"), t("PARTYMST"), foCode, kClient, client(QStringLiteral("M.CLIENTCD"))));
        balanceLine(d, fo("BALANCEFILE"), foCode, QStringLiteral("PARTY_CODE"), QStringLiteral("BDATE"));
        if (o_.usePartyStock) {
            partyStock(d, r, d.today ? QStringLiteral("'FO', 'PR'") : QStringLiteral("'FO'"), true);
            return;
        }
        const QString net = QStringLiteral("SUM(NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0))");
        line(d, QStringLiteral("V.CLIENT"), zero, zero, zero, QStringLiteral("V.V"),
             QStringLiteral("FROM (SELECT X.CLIENT, SUM(X.V) AS V FROM (SELECT P.PAR_CODE AS CLIENT, %1 AS V FROM %2 S"
                            " JOIN %3 Y ON Y.SCRIPCD = S.SCRIPCD AND Y.VALUEDATE = :%4 JOIN %5 SH ON SH.SH_CODE = S.SCRIPCD"
                            " JOIN %6 P ON %7 = S.CLIENTCD WHERE S.TRXDATE <= :%4 AND %8%9 GROUP BY P.PAR_CODE, Y.CLOSPRICE, SH.VARIANCE"
                            " HAVING %10 <> 0) X GROUP BY X.CLIENT) V")
                 .arg(valuation::holdingValue(net, QStringLiteral("Y.CLOSPRICE"), QStringLiteral("NVL(SH.VARIANCE, 100)")),
                      fo("SECURITYDEPOSIT"), fo("SECURITYVALUEPRICE"), d.bind, scripsByCode(fo("SHAREMST")), t("PARTYMST"), foCode,
                      kClient, client(QStringLiteral("S.CLIENTCD")))
                 .arg(net));
    }

    Session& s_;
    const StatementOptions& o_;
    QStringList lines_;
    Binds binds_;
};

}  // namespace

Result directStatementRows(Session& session, const StatementOptions& o) { return DirectQuery(session, o).run(); }

}  // namespace tamvex::margin
