// What differs between the two T5 debit computations (the unpaid-securities screen's ageing
// and the T5 debit screen's per-date run): where the position held on the date comes from,
// the name of the CDSL database's holding table of the day, whose tables are read, how the
// money ledger is dated, and where the results go. The steps themselves are one (T5Debits.h).
#pragma once

#include <QString>

namespace tamvex {

class Session;
struct TempTable;

namespace t5 {

// First source of the position on the date.
enum class FirstSource {
    LedgerHoldings,  // the securities ledger's client holdings up to the date, valued
    DuePurchases,    // the unpaid purchases of the settlements paid in on the date
};
// Second source of the position on the date.
enum class SecondSource {
    DepositoryMasters,  // DPHOLDINGMST and CDSL_HOLDINGMST of the date, valued
    CdslDayTable,       // the CDSL database's holding table of the day (POA accounts), valued
};
// The CDSL holding table's name for 15-01-2024.
enum class DayTableName {
    HldDate,  // "HLD15012024"
    DateHld,  // "15012024HLD"
};
// Where a run's results go.
enum class Sink {
    Undated,  // this connection's T5DEBIT and T5DEBIT_DETAIL, emptied by each run
    PerDate,  // the date's rows of the shared T5DEBIT_RANGE and T5DEBIT_DETAIL_RANGE, replaced
};

struct Profile {
    FirstSource first = FirstSource::DuePurchases;
    SecondSource second = SecondSource::CdslDayTable;
    DayTableName dayTable = DayTableName::HldDate;
    // Owner of the back-office tables the steps read (trades, settlements, rates, ledger);
    // the position sources read the session's owner and the CDSL link.
    QString tablesOwner;
    // Bank vouchers (BILLNO "BPV…"/"BRV…") dated by REALDATE and other rows by WDATE, rows
    // without a bill number left out, and the ledgers of head-office ("HO", "H.O."), "TM…"
    // and branchless clients and of codes "M-…" left out. Otherwise every row by WDATE.
    bool clearBalance = false;
    // Cheque numbers beginning "INTER" left out of the ledger.
    bool interCheques = true;
    // The firm's second depository participant id, accepted beside the CDSL database's own
    // (setting "Firms/SecondDpId").
    QString secondDpId;
    Sink sink = Sink::Undated;
    // This connection's work tables of the four value steps.
    const TempTable* today = nullptr;
    const TempTable* net = nullptr;
    const TempTable* total = nullptr;
    const TempTable* final = nullptr;
};

// The unpaid-securities screen's two ledgers: clear balance (newageing_RL, the one it runs), or
// every row by WDATE with no "INTER" cheque test (newageing).
enum class UnpaidLedger { ClearBalance, Plain };

// The unpaid-securities screen: Vandu and Kavro take ledger holdings, Vandu the depository
// masters; the CDSL table "HLD"+ddmmyyyy; back-office tables of SYSADM; undated results.
Profile unpaidSecuritiesProfile(Session& session, UnpaidLedger ledger = UnpaidLedger::ClearBalance);
// The T5 debit screen: Vandu, Kavro and Xan take ledger holdings, Vandu and Xan the depository
// masters; the CDSL table ddmmyyyy+"HLD"; the session owner's tables; the ledger as the
// "Clear Balance" box says; per-date results.
Profile debitRangeProfile(Session& session, bool clearBalance);

}  // namespace t5
}  // namespace tamvex
