// showdataCom and showdataVandu: the weekly funds-and-securities balance of the commodity
// exchanges.
#include <cmath>
#include <optional>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/balance/ClientFund.h"
#include "weekly/funds_securities/balance/CommoditySecurities.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/upload/FundsText.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/balance/SecuritiesBalance.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex::fundsec {

namespace {

QString comMoney(const Row& r, int column) { return amountText(r.num(column)); }

// MCXCOM stands for MCX in the parameters, registrations, headings and date formats.
QString comMappedExchange(const QString& exchange)
{
    return exchange == QLatin1String("MCXCOM") ? QStringLiteral("MCX") : exchange;
}

// What the two commodity builders do alike, told by their differences.
struct ComBuild {
    bool vandu = false;
    QString masterOwner;        // owner of PARTYMST and PARTYMST_FIXES
    QString memberIdSql;        // NSETRDID of the exchange (:X)
    QString memberIdExchange;
    QString settledTable;
    QDate noSettlement;         // TRDATE of a client without one (invalid: the placeholder text)
    bool marginFirm = false;
    bool pledged = true;
    weekly::ActivityRules activity = weekly::ActivityRules::CommodityLink;
};

// The fields of a commodity grid row.
class ComRowFields {
public:
    explicit ComRowFields(const BalanceRequest& r) : r_(r) {}
    QStringList operator()(const Row& row)
    {
        if (!c_) c_.emplace(row, QStringLiteral("MCXBAL"));
        const FundColumns& c = *c_;
        QStringList f;
        if (r_.exchange == QLatin1String("ICEX")) f << QString(r_.asOnText).replace(QLatin1Char('-'), QLatin1Char('/'));
        const QDate settled = row.date(c.trdate);
        const QString noDate = r_.exchange == QLatin1String("NCDEX") ? QStringLiteral("11/11/1111") : QStringLiteral("NA");
        f << row.text(c.name) << row.text(c.code) << (row.text(c.pan).isEmpty() ? QStringLiteral("NNNNN1111N") : row.text(c.pan))
          << comMoney(row, c.exchange) << comMoney(row, c.bal) << numberAsRead(row, c.isin)
          << QString::number(std::llround(row.num(c.qty))) << numberAsRead(row, c.isinPledge) << numberAsRead(row, c.qtyPledge)
          << comMoney(row, c.value) << numberAsRead(row, c.comShare) << QStringLiteral("0") << QStringLiteral("0.00")
          << (!settled.isValid()                                 ? noDate
              : comMappedExchange(r_.exchange) == QLatin1String("MCX") ? dayMonYy(settled)
                                                                    : dayMonthYear(settled, QLatin1Char('/')));
        if (r_.includeBranch) f << row.text(c.branch);
        return f;
    }

private:
    const BalanceRequest& r_;
    std::optional<FundColumns> c_;
};

std::optional<BalanceResult> commodityBalance(Session& session, const FundsParameters& p, const BalanceRequest& r,
                                              const ComBuild& b, const BuildDay& buildDay)
{
    const QString mapped = comMappedExchange(r.exchange);
    const bool com = session.gDbMode == QLatin1String("COM");
    BalanceResult out = startResult(session, p, r);
    out.balanceTable = balanceTableFor(r, p, b.marginFirm);
    if (!haveBalanceDay(session, r.asOn, buildDay)) return std::nullopt;
    if (const auto id = session.db().first(b.memberIdSql, {{QStringLiteral("X"), b.memberIdExchange}})) out.memberId = id->text(0);

    GridSheet& g = out.sheet;
    g = balanceLayout(session.gDbMode, r.exchange, false);
    if (r.exchange != QLatin1String("ICEX") && r.exchange != QLatin1String("NCDEX"))
        g.set(1, 4, QStringLiteral("Fund Balance(%1)").arg(mapped));
    g.setCols(r.exchange == QLatin1String("ICEX") ? 16 : 15);
    if (r.includeBranch) {
        g.setCols(g.cols + 1);
        g.set(g.headingRow, g.cols - 1, QStringLiteral("BRANCH"));
    }

    if (com)
        (session.gNseLink.isEmpty() ? SEC_COM_QZC : SEC_COM)(session, r);
    else
        SEC(session, r);
    // Only nil rows ask for the active clients.
    if (r.includeNil || r.onlyNil) weekly::buildActiveClients(session, activityPeriod(r, p, b.activity));
    const bool physical = session.companyLike(QStringLiteral("VAN"));
    if (physical) PHY_DATA(session, r);

    ClientFundSource fund;
    fund.asOn = r.asOn;
    fund.balanceTable = session.table(out.balanceTable);
    fund.exchangeColumn = r.exchange + QStringLiteral("BAL");
    fund.exchangeAs = QStringLiteral("MCXBAL");
    fund.pledged = b.pledged ? ClientFundSource::Pledged::Full : ClientFundSource::Pledged::None;
    fund.comShare = true;
    fund.physical = physical;
    fund.master = qualified(b.masterOwner, QStringLiteral("PARTYMST"));
    const bool closedOut = session.gInclClosed == QLatin1String("N");
    if (!b.vandu || closedOut) {
        fund.fixes = qualified(b.masterOwner, QStringLiteral("PARTYMST_FIXES"));
        fund.fixesExchange = mapped;
        fund.fixesNotClosed = closedOut;
    }
    fund.shortName = b.vandu ? QStringLiteral("P.SHORTNM") : QStringLiteral("P2.SHORTCODE");
    fund.clientCodes = p.en7DaysClient == QLatin1String("Y");
    QStringList& c = fund.conditions;
    if (r.panMandatory) c << QStringLiteral("P.ITAXNO IS NOT NULL");
    if (r.mobileMandatory) c << QStringLiteral("P.MOBILENOS IS NOT NULL");
    if (r.emailMandatory) c << QStringLiteral("P.EMAILNO IS NOT NULL");
    if (r.uccOnly) {
        c << QStringLiteral("P.PAR_CODE IN (SELECT U.CODE FROM %1 U WHERE U.EXCH = :UX)").arg(session.table(QStringLiteral("UCC_CODE")));
        fund.binds.push_back({QStringLiteral("UX"), mapped});
    }
    if (!r.includeTm) c << sql::notTmBranch(QStringLiteral("P"));
    if (p.en7DaysClient == QLatin1String("N")) c << fund.shortName + QStringLiteral(" IS NOT NULL");
    fund.settledTable = b.settledTable;
    fund.settledDefault = b.noSettlement;
    buildClientFund(session, fund);

    // MCX, MCXCOM and NMCE keep both heading rows, the column headings among them.
    g.setRows(g.fixedRows);
    ComRowFields fields(r);
    out.clientRows = int(readClientFund(session, fund, !r.onlyNil, r.onlyNil || r.includeNil, b.vandu,
                                        [&](const Row& row) { g.addRow(fields(row)); }));
    return out;
}

}  // namespace

std::optional<BalanceResult> showdataCom(Session& session, const FundsParameters& p, const BalanceRequest& r, const BuildDay& buildDay)
{
    const bool com = session.gDbMode == QLatin1String("COM");
    ComBuild b;
    b.masterOwner = com ? session.USER : session.gComDbUser;
    b.memberIdSql = QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :X LIMIT 1").arg(qualified(b.masterOwner, QStringLiteral("PARA")));
    b.memberIdExchange = comMappedExchange(r.exchange);
    if (com) {
        ensureTable(session, kComSettledClients);
        b.settledTable = session.table(QLatin1String(kComSettledClients.name));
    } else {
        if (!requireSettledClients(session)) return std::nullopt;
        b.settledTable = session.table(QStringLiteral("CM_SETTLED_CLIENTS"));
    }
    b.marginFirm = session.companyLike(QStringLiteral("KAVRO")) || session.companyLike(QStringLiteral("FRONK"));
    b.pledged = !session.companyLike(QStringLiteral("KAVRO"));
    b.activity = com ? weekly::ActivityRules::Commodity : weekly::ActivityRules::CommodityLink;
    return commodityBalance(session, p, r, b, buildDay);
}

std::optional<BalanceResult> showdataVandu(Session& session, const FundsParameters& p, const BalanceRequest& r, const BuildDay& buildDay)
{
    // The settled-clients table of the capital-market side is made, empty, when missing.
    ddl::ensureTable(session.db(), session.USER, QStringLiteral("CM_SETTLED_CLIENTS"),
                     QStringLiteral("CODE VARCHAR2(20), TRADE_DATE DATE"));
    ComBuild b;
    b.vandu = true;
    b.masterOwner = session.USER;
    b.memberIdSql = QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :X LIMIT 1").arg(session.table(QStringLiteral("PARA_FIXES")));
    b.memberIdExchange = r.exchange == QLatin1String("MCXCOM") ? QStringLiteral("MCXCO") : r.exchange;
    b.settledTable = session.table(QStringLiteral("CM_SETTLED_CLIENTS"));
    b.noSettlement = QDate(1900, 1, 1);
    b.activity = weekly::ActivityRules::CashAll;
    return commodityBalance(session, p, r, b, buildDay);
}

}  // namespace tamvex::fundsec
