// SHOWDATA: the weekly funds-and-securities balance of NSE, BSE and MCX.
#include <QLocale>
#include <functional>
#include <optional>

#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/balance/ClientFund.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/upload/FundsText.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/balance/SecuritiesBalance.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex::fundsec {

namespace {

QString cashMoney(const Row& r, int column) { return amountText(r.num(column)); }

// The cash-market client rows of the firm Vandu: its own per-date client report and stock
// report, nil or not.
qint64 vanduCashRows(Session& session, const BalanceRequest& r, const std::function<void(const Row&)>& each)
{
    const auto sys = [](const char* t) { return qualified(QStringLiteral("SYSADM"), QLatin1String(t)); };
    const QString exchangeBalance = r.exchange == QLatin1String("BSE")   ? QStringLiteral("BSE_BAL")
                                    : r.exchange == QLatin1String("MCX") ? QStringLiteral("MCX_BAL")
                                                                         : QStringLiteral("NSE_BAL");
    Result rows = session.db().query(
        QStringLiteral(
            "SELECT C.PARTY_CD AS CODE, P.PAR_NAME, P.ITAXNO, %1 AS EMAILNO, P.MOBILENOS, C.%2 AS NSEBAL, C.LDG_BAL AS BAL,"
            " NVL(K.HELD_ISINS, 0) + NVL(K.PLEDGED_ISINS, 0) AS ISIN, K.HELD_QTY AS QTY, NVL(K.PLEDGED_ISINS, 0) AS ISINPLEDGE,"
            " K.PLEDGED_QTY AS QTYPLEDGE, K.PLEDGED_VALUE AS VALUE, L.DT2 AS TRDATE, P.BRANCHIND FROM %3 C"
            " LEFT JOIN (SELECT CODE, MAX(DT2) AS DT2 FROM %4 GROUP BY CODE) L ON L.CODE = C.PARTY_CD"
            " LEFT JOIN (SELECT CLIENTCD, COUNT(DISTINCT CASE WHEN STOCK_CM = 0 THEN NULL ELSE ISINCODE END) AS HELD_ISINS,"
            " COUNT(DISTINCT CASE WHEN STOCK_FO + STOCK_CDS = 0 THEN NULL ELSE ISINCODE END) AS PLEDGED_ISINS,"
            " SUM(STOCK_CM) AS HELD_QTY, SUM(STOCK_FO + STOCK_CDS) AS PLEDGED_QTY,"
            " ROUND(SUM((STOCK_FO + STOCK_CDS) * RATE), 2) AS PLEDGED_VALUE FROM %5 WHERE BRANCHIND NOT LIKE 'TM%'"
            " GROUP BY CLIENTCD) K ON K.CLIENTCD = C.PARTY_CD"
            " JOIN %6 P ON P.PAR_CODE = C.PARTY_CD WHERE C.WDATE = :ASON ORDER BY C.PARTY_CD")
            .arg(sql::firstEmail(QStringLiteral("P")), exchangeBalance, sys("SHORT_RPT_CLIENT"), sys("LAST_SETL_DATE"),
                 sys("STK_RPT"), sys("PARTYMST")),
        {{QStringLiteral("ASON"), r.asOn}});
    qint64 n = 0;
    while (rows.next()) {
        each(rows.row());
        ++n;
    }
    return n;
}

// The fields of a cash-market grid row.
class CashRowFields {
public:
    CashRowFields(Session& session, const BalanceRequest& r)
        : r_(r), placeholder_(session.settings().value(QStringLiteral("Firms/PlaceholderEmail")))
    {
    }
    QStringList operator()(const Row& row)
    {
        if (!c_) c_.emplace(row, QStringLiteral("NSEBAL"));
        const FundColumns& c = *c_;
        const bool mcx = r_.exchange == QLatin1String("MCX");
        const QString email = row.text(c.email).isEmpty() ? placeholder_ : row.text(c.email);
        const QString mobile = row.text(c.mobile).isEmpty() ? QStringLiteral("6666666666") : row.text(c.mobile);
        const QString pan = row.text(c.pan).isEmpty() ? QStringLiteral("NNNNN1111N") : row.text(c.pan);
        const QDate settled = row.date(c.trdate);
        QStringList f{row.text(c.name), row.text(c.code), pan, mcx ? mobile : email, mcx ? email : mobile,
                      r_.newFormat ? QStringLiteral("0.00") : cashMoney(row, c.exchange), cashMoney(row, c.bal),
                      numberAsRead(row, c.isin), numberAsRead(row, c.qty), numberAsRead(row, c.isinPledge), numberAsRead(row, c.qtyPledge), cashMoney(row, c.value)};
        if (r_.includeNcom) f << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("0.00");
        f << (!settled.isValid()                         ? QStringLiteral("NA")
              : r_.exchange == QLatin1String("NSE") ? dayMonYy(settled)
                                                         : dayMonthYear(settled, QLatin1Char('-')));
        // Only BSE marks its rows; MCX keeps its Action column empty.
        if (r_.exchange == QLatin1String("BSE")) f << QStringLiteral("A");
        else if (mcx) f << QString();
        if (r_.includeBranch) f << row.text(c.branch);
        return f;
    }

private:
    const BalanceRequest& r_;
    QString placeholder_;
    std::optional<FundColumns> c_;
};

}  // namespace

std::optional<BalanceResult> SHOWDATA(Session& session, const FundsParameters& p, const BalanceRequest& r, const BuildDay& buildDay)
{
    if (!requireSettledClients(session)) return std::nullopt;
    const bool vandu = session.companyLike(QStringLiteral("VANDU"));
    BalanceResult out = startResult(session, p, r);
    out.balanceTable = balanceTableFor(r, p, session.companyLike(QStringLiteral("KAVRO")));
    if (!vandu && !haveBalanceDay(session, r.asOn, buildDay)) return std::nullopt;
    if (r.exchange == QLatin1String("NSE") || r.exchange == QLatin1String("BSE")) {
        LoadStationDetails(session, r.exchange == QLatin1String("NSE") ? QStringLiteral("N") : QStringLiteral("B"));
        out.memberId = session.gMemberId;
    }

    GridSheet& g = out.sheet;
    g = balanceLayout(session.gDbMode, r.exchange, r.includeNcom);
    if (r.exchange != QLatin1String("NSE")) g.set(g.headingRow, 6, QStringLiteral("Fund Balance(%1)").arg(r.exchange));
    if (r.includeBranch) {
        g.setCols(g.cols + 1);
        g.set(g.headingRow, g.cols - 1, QStringLiteral("BRANCH"));
    }

    int step = 1;
    try {
        SEC(session, r);
        step = 3;
        // Only nil rows ask for the active clients.
        if (r.includeNil || r.onlyNil)
            weekly::buildActiveClients(
                session, activityPeriod(r, p, r.newFormat ? weekly::ActivityRules::CashAll : weekly::ActivityRules::CashExchange));
        step = 4;

        ClientFundSource fund;
        fund.asOn = r.asOn;
        fund.balanceTable = session.table(out.balanceTable);
        fund.exchangeColumn = r.exchange + QStringLiteral("BAL");
        fund.exchangeAs = QStringLiteral("NSEBAL");
        if (session.companyLike(QStringLiteral("HESK")) || session.companyLike(QStringLiteral("SORLEN S")))
            fund.quantity = ClientFundSource::Quantity::HeldOnly;
        fund.pledged = r.qxpl                                     ? ClientFundSource::Pledged::HalfValue
                       : session.companyLike(QStringLiteral("HESK"))  ? ClientFundSource::Pledged::NoValue
                       : session.companyLike(QStringLiteral("KAVRO")) ? ClientFundSource::Pledged::None
                                                                      : ClientFundSource::Pledged::Full;
        fund.master = session.table(QStringLiteral("PARTYMST"));
        fund.shortName = QStringLiteral("P.SHORTNM");
        fund.clientCodes = p.en7DaysClient == QLatin1String("Y");
        QStringList& c = fund.conditions;
        if (!session.companyLike(QStringLiteral("PELKO")) && !session.companyLike(QStringLiteral("HESK"))) {
            QStringList active;
            for (int pos : {1, 2, 3, 8, 13, 14, 15, 16, 17}) active << QStringLiteral("SUBSTR(P.ACTIVEFLAG, %1, 1) = '1'").arg(pos);
            c << QLatin1Char('(') + active.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        }
        if (session.gInclClosed == QLatin1String("N")) c << sql::notClosedBy(QStringLiteral("P"), QStringLiteral(":ASON"));
        if (r.panMandatory) c << QStringLiteral("P.ITAXNO IS NOT NULL");
        if (r.mobileMandatory) c << QStringLiteral("P.MOBILENOS IS NOT NULL");
        if (r.emailMandatory) c << QStringLiteral("P.EMAILNO IS NOT NULL");
        if (p.ignDisCode == QLatin1String("Y")) c << sql::notDisabled(QStringLiteral("P"));
        if (r.mcxCurrencyOnly)
            c << QStringLiteral("P.PAR_CODE IN (SELECT U.PARTY_CD FROM %1 U WHERE U.EXCHANGE = 'MCX')")
                     .arg(session.table(QStringLiteral("CUPARTYMST_FIXES"), session.gCurrLink, session.gCurrDbUser));
        if (r.uccOnly) {
            c << QStringLiteral("P.PAR_CODE IN (SELECT U.CODE FROM %1 U WHERE U.EXCH = :UX)").arg(session.table(QStringLiteral("UCC_CODE")));
            fund.binds.push_back({QStringLiteral("UX"), r.exchange});
        }
        if (p.ignCustCode == QLatin1String("Y")) c << QStringLiteral("P.CPCODE IS NULL");
        if (p.en7DaysClient == QLatin1String("N")) c << QStringLiteral("P.SHORTNM IS NOT NULL");
        fund.settledTable = session.table(QStringLiteral("CM_SETTLED_CLIENTS"));
        if (!vandu) buildClientFund(session, fund);
        step = 5;

        const QStringList securities{QStringLiteral("Total number of ISINs"), QStringLiteral("Total quantity of securities"),
                                     QStringLiteral("Total number of ISINs pledged"),
                                     QStringLiteral("Quantity of securities pledged")};
        for (int i = 0; i < securities.size(); ++i) g.set(g.headingRow, 8 + i, securities[i]);

        step = 6;
        // Under the layout's rows: the headings (and for BSE and MCX the date hint).
        CashRowFields fields(session, r);
        const auto add = [&](const Row& row) { g.addRow(fields(row)); };
        out.clientRows = int(vandu ? vanduCashRows(session, r, add)
                                   : readClientFund(session, fund, !r.onlyNil, r.onlyNil || r.includeNil, false, add));
        if (r.exchange == QLatin1String("NSE")) {
            g.set(0, 1, QLocale::c().toString(r.asOn, QStringLiteral("MMM-yy")));
            g.set(0, 3, QString::number(out.clientRows));
        }
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        throw ShowStepError(db ? db->text() : QString::fromStdString(e.what()), step);
    }
    return out;
}

}  // namespace tamvex::fundsec
