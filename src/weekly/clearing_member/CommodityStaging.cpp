#include <QHash>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::clearing {

namespace {

class CommodityCollector {
public:
    CommodityCollector(Session& s, const Period& p, const QString& exchange)
        : s_(s), period_(p), position_(exchange == QLatin1String("MCX") ? 10 : 11)
    {
    }
    void run();

private:
    void rollLedger();
    void buildSecurities();
    void insertCash(const std::vector<SeriesBook::Entry>& cash, int day, const QDate& date);
    void insertWarehouse(const QDate& day, const QDate& valuation);

    Session& s_;
    Period period_;
    int position_;
    QStringList codes_;
    SeriesBook cash_, margin_;
};

// The commodity ledger per party and exchange: the party's own rows, its cash-margin
// accounts' rows on the same exchange, and its trading-member margin account's rows.
void CommodityCollector::rollLedger()
{
    Db& db = s_.db();
    QHash<QString, int> index;
    QHash<QString, std::vector<std::pair<int, bool>>> accounts;  // party, trading-member margin account
    Result p = db.query(QStringLiteral("SELECT PAR_CODE, TMMARGINACCOUNTCODE FROM %1 WHERE SUBSTR(ACTIVEFLAG, %2, 1) = '1'"
                                       " ORDER BY PAR_CODE")
                            .arg(s_.table(QStringLiteral("PARTYMST")))
                            .arg(position_));
    while (p.next()) {
        const int i = int(codes_.size());
        codes_ << p.row().text(0);
        index.insert(codes_.back(), i);
        accounts[codes_.back()].push_back({i, false});
        if (!p.row().isNull(1)) accounts[p.row().text(1)].push_back({i, true});
    }
    QHash<QString, std::vector<std::pair<int, QString>>> cashMargin;
    Result f = db.query(QStringLiteral("SELECT PARTY_CD, EXCHANGE, CASHMARGINACCOUNTCODE FROM %1 WHERE CASHMARGINACCOUNTCODE IS NOT NULL")
                            .arg(comm("PARTYMST_FIXES")));
    while (f.next()) {
        const int i = index.value(f.row().text(0), -1);
        if (i >= 0) cashMargin[f.row().text(2)].push_back({i, f.row().text(1)});
    }
    readLedgerSums(db, comm("PARTYTRN"), QStringLiteral("EXCHANGE"), period_, [&](const LedgerSum& l) {
        if (const auto it = accounts.constFind(l.account); it != accounts.cend())
            for (const auto& [party, tm] : *it) {
                if (tm) margin_.at(party, l.key).add(l.bucket, l.paise);
                else if (!l.marginScrip) cash_.at(party, l.key).add(l.bucket, l.paise);
            }
        if (const auto it = cashMargin.constFind(l.account); it != cashMargin.cend())
            for (const auto& [party, exchange] : *it)
                if (exchange == l.key) cash_.at(party, l.key).add(l.bucket, l.paise);
    });
}

// The party's balance on each exchange it has rows on; a party without any, one row without
// an exchange and 0.
void CommodityCollector::insertCash(const std::vector<SeriesBook::Entry>& cash, int day, const QDate& date)
{
    auto b = s_.db().bulkInsert(s_.table(QLatin1String(kFinEnZrv.name)),
                                {QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CODE"), QStringLiteral("VALUE")});
    size_t e = 0;
    for (int party = 0; party < int(codes_.size()); ++party) {
        bool any = false;
        for (; e < cash.size() && cash[e].party == party; ++e)
            if (cash[e].series->has(day)) {
                any = true;
                b->add({date, cash[e].segment, codes_[party], double(cash[e].series->at(day)) / 100.0});
            }
        if (!any) b->add({date, QVariant(), codes_[party], 0.0});
    }
    b->finish();
}

// The period's commodity collateral movements of DEMATLGR_FO ("M" rows of segments beginning
// "CO") per party, scrip, segment, exchange and account type, before the period in one row.
void CommodityCollector::buildSecurities()
{
    createHoldings(s_, QStringLiteral("CO_SEC_ZRV"),
                   QStringLiteral("D.CLIENTTO AS CODE, D.SCRIPCD AS SCRIPCD, D.SEGMENT AS SEGMENT, D.EXCHANGE_NEW AS EXCH, %1 AS ACTYPE")
                       .arg(tradingAccountTypeSql()),
                   5, QString(),
                   QStringLiteral("D.TRXTYPE = 'M' AND UPPER(SUBSTR(D.SEGMENT, 1, 2)) = 'CO'"
                                  " AND (SUBSTR(P.ACTIVEFLAG, 10, 1) = '1' OR SUBSTR(P.ACTIVEFLAG, 11, 1) = '1')"),
                   period_);
}


// Warehouse receipts held on the day, valued at the valuation date's rate less the haircut,
// per party and exchange, and their detail per symbol.
void CommodityCollector::insertWarehouse(const QDate& day, const QDate& valuation)
{
    const QString held = QStringLiteral("(SELECT CLIENTCODE, SYMBOL, EXCHANGE, SUM(QTY) AS QTY FROM %1 WHERE TRD_DATE <= :D"
                                        " GROUP BY CLIENTCODE, SYMBOL, EXCHANGE) H JOIN %2 R ON R.SYMBOL = H.SYMBOL"
                                        " AND R.EXCHANGE = H.EXCHANGE AND R.WDATE = :V")
                             .arg(comm("STOCKPLEDGE"), comm("STOCKPLEDGERATE"));
    const Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("V"), valuation}};
    s_.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE, FULL_VAL)"
                                " SELECT :D, H.EXCHANGE, H.CLIENTCODE, ROUND(SUM(H.QTY * R.RATE * (100 - R.RATE_VAR) / 100), 2), 'C',"
                                " 'WH', SUM(H.QTY * R.RATE) FROM %2 GROUP BY H.CLIENTCODE, H.EXCHANGE HAVING SUM(H.QTY * R.RATE) <> 0")
                     .arg(s_.table(QLatin1String(kStockEnZrv.name)), held),
                 binds);
    s_.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, ACTYPE, SH_TYPE, VALUE, FULL_VAL, QTY, RATE, VAR, SYMBOL)"
                                " SELECT :D, H.EXCHANGE, H.CLIENTCODE, 'C', 'WH', ROUND(SUM(H.QTY * R.RATE * (100 - R.RATE_VAR) / 100), 2),"
                                " SUM(H.QTY * R.RATE), SUM(H.QTY), R.RATE, 100 - R.RATE_VAR, H.SYMBOL FROM %2"
                                " GROUP BY H.CLIENTCODE, H.EXCHANGE, R.RATE, R.RATE_VAR, H.SYMBOL HAVING SUM(H.QTY * R.RATE) <> 0")
                     .arg(s_.table(QLatin1String(kStockEnZrvDetail.name)), held),
                 binds);
}

void CommodityCollector::run()
{
    ensureCollateralTables(s_);
    rollLedger();
    buildSecurities();
    const std::vector<SeriesBook::Entry> cash = cash_.finish(), margin = margin_.finish();
    const QString fdr = comm("FDR");
    for (int i = 0; i < period_.days(); ++i) {
        const QDate day = period_.day(i);
        // Without an earlier settlement there is no valuation date: nothing is valued.
        const std::optional<QDate> valuation = settlementValuationDate(s_, day);
        replaceStagedDay(s_, day, true, [&] {
            insertCash(cash, i, day);
            insertSeries(s_.db(), s_.table(QLatin1String(kTfinEnZrv.name)), margin, codes_, i, day);
            insertDeposits(s_, s_.table(QLatin1String(kFdrEnZrv.name)), fdr, QStringLiteral("FDR"), QStringLiteral("F.SEGMENT"), day);
            insertDeposits(s_, s_.table(QLatin1String(kBgEnZrv.name)), fdr, QStringLiteral("BG"), QStringLiteral("F.SEGMENT"), day);
            insertCustodialParticipants(s_, day, true);
            if (!valuation) return;
            insertCollateralSecurities(s_, QStringLiteral("CO_SEC_ZRV"), day, *valuation);
            insertWarehouse(day, *valuation);
        });
    }
    ddl::dropTempTable(s_.db(), QStringLiteral("CO_SEC_ZRV"));
    describeStagedDays(s_);
}

}  // namespace

void stageCommodity(Session& session, const Period& period, const QString& exchange)
{
    if (period.days() == 0) return;
    CommodityCollector(session, period, exchange).run();
}

}  // namespace tamvex::clearing
