// The clearing-member collector (fin_ZARVO) of the firms Zarvo and Xantor, run for every day
// of the report period: per account and segment the ledger balances with the margin accounts
// (margin entries left out, and in), the day's bills, deposits, the balances of trading
// members' margin accounts, the custodial participants, the collateral securities of the F&O
// securities ledger (client and proprietary, by trading code, pledged against repledged, the
// Lanto account apart) and the pledged warehouse receipts. The 51-field screen's collector
// has no NCOM/BCOM blocks, no Lanto and custodial participant tables, tests no activity for the
// trading members' margin accounts and values its repledges with its own percentage.
//
// The first day of the period reads the ledgers up to that day once, clears the whole period
// and writes the balances (EN_ZRV, EN_MRG_ZRV, EN_T_ZRV) of all its days at once, worked out in
// memory from the figures up to the first day and the later days' sums, and the bills,
// deposits and custodial participants of all its days, one statement each; later days read no
// ledger. The last day refreshes the statistics of the tables with a row per party and day.
#pragma once

#include <QDate>
#include <memory>

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

namespace staging {

class StagingRun;

class ClearingMemberPeriod {
public:
    explicit ClearingMemberPeriod(CalcRun& run);
    ~ClearingMemberPeriod();
    ClearingMemberPeriod(const ClearingMemberPeriod&) = delete;
    ClearingMemberPeriod& operator=(const ClearingMemberPeriod&) = delete;

    // The staging rows of one day of the period, days in order from the report date; sets
    // run.rateDate. DbError when a day comes out of order.
    void collect(const QDate& day);
    const CalcRun& run() const { return run_; }

private:
    void startPeriod(StagingRun& r);
    void ledgerFigures(StagingRun& r);
    void periodBalances(StagingRun& r);
    void moneyTables(StagingRun& r);
    // `previous`: the period's day before (none on the first day).
    void securitiesTables(StagingRun& r, const QDate& previous);

    CalcRun& run_;
    QDate lastDay_;
    QDate pricesAt_;
};

void requireClearingMember(const CalcRun& run, Prerequisites& p);

// The balances of every day of the period into EN_ZRV, EN_MRG_ZRV and EN_T_ZRV, rows in day
// and code order. `map` holds the rows each party gets (CODE, EXCH, SRC, ACCT, SEG, OWN, REQ,
// ZRV_ONLY; SEG empty: every segment of the source), `tradingMemberMap` the same for EN_T_ZRV; `start` the figures up to the first day (SRC, PARTY_CD, SEG, BAL, BAL_NM);
// `later` each later day's sums (DAY, SRC, PARTY_CD, SEG, BAL, BAL_NM).
void writePeriodBalances(StagingRun& r, const QString& map, const QString& tradingMemberMap, const QString& start,
                         const QString& later);

}  // namespace staging
}  // namespace tamvex::daily
