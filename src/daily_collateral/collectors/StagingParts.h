// Statements that several collectors share, each with its own choices: the day's bills, the
// deposit register, the margin detail allocation, the pool valued at price and the pledged
// warehouse receipts.
#pragma once

#include <QString>
#include <QStringList>

#include "core/valuation/HoldingValuation.h"

namespace tamvex {
struct OwnTable;
}

namespace tamvex::daily::staging {

class StagingRun;

// First four characters of BILLNO: derivatives bills of the capital-market ledger, bills of
// the currency ledger and bills of the commodity ledger.
extern const char* const kDerivativeBills;  // 'FDLY', 'OPTD', 'OPEX', 'FEXP'
extern const char* const kCurrencyBills;    // 'DLYM', 'DLYE', 'FDLY', 'OPTD', 'OPEX', 'FEXP', 'OPTE'
extern const char* const kCommodityBills;   // 'DLYM', 'DLYE', 'FDLY', 'OPTD', 'OPTE', 'FEXP'

// NVL(<a>.CREDIT, 0) - NVL(<a>.DEBIT, 0)
QString ledgerAmount(const QString& alias);

// CODE, EXCH, VALUE: per CODE of the balance table's rows of the date, the sum of BAL when it
// is below 0, under `exch`.
QString debitBalances(const QString& balanceTable, const char* exch);

// Fills EN_FDR_ZRV ("FDR") or EN_BG_ZRV ("BG"): the deposits of the register live on the date
// (entered on or before, maturing on or after it), releases negative, summed per holder (HEAD
// from its second character) and stored segment, where the sum is above 0. The register's
// segment is mapped "NFO" -> "FO", "NSE-SX" -> "CD", "NSE" and "BSE" -> `cashMarket`, any
// other -> "FO"; the rows of `otherRegister` (when given) keep their segment as stored. With
// `days` (this connection's table of dates, column DAY) the rows of each of its dates instead.
void fillDeposits(StagingRun& r, const OwnTable& target, const char* entryType, const char* cashMarket,
                  const QString& otherRegister, const char* days = nullptr);

// The segment that takes a client's bank allocation, over G (the client's summed requirements
// and A, the sum of the greatest requirement of each ALLOCATION_MRG row).
enum class BankSegment {
    AllSegments,  // the first of the segments whose requirement equals A, else "SLB"
    Commodity,    // "MCX", "NCDEX" or "ICEX" when its requirement equals A, else "MCX"
};
// Fills EN_ALLO_ZRV from the margin detail allocation of the date: per client of
// ALLOCATION_MRG_2 and each of `segments`, CASH (allocation less its FD and BG parts), FD, BG
// and CLEAR (the allocation), empty amounts as 0; and BANK, the client's BANK_A of
// ALLOCATION_MRG_1, in its bank segment; summed per client and segment. With
// `bankForMarginClients` the clients of ALLOCATION_MRG get a row in their bank segment too.
void fillAllocation(StagingRun& r, const QStringList& segments, BankSegment bank, bool bankForMarginClients);

// CODE, SCRIPCD, VALUE: the pool of settlements whose pay-out is pending, valued at price and
// percentage: "B" rows by CLIENTTO and "C" rows by CLIENTCD, pay-out after the date and moved on
// or before it, or paid out by the date and moved after it; rows whose EXPFLAG is "1", whose
// settlement begins "SR", whose MKTTO or FLAG is "CC" (with `notProprietary` also ACTYPE "P")
// or without a scroll number left out. A scrip without rates adds nothing.
QString pricedPool(StagingRun& r, const QString& ledger, const QString& calendar, const valuation::RateRows& rates,
                   bool notProprietary);

// CODE, EXCH, [UCC,] VALUE: the warehouse receipts pledged on or before the date, valued after
// the haircut at the rates of the rate date (a symbol without one adds nothing), per client and
// exchange (and UCC).
QString warehouseReceipts(const QString& pledges, const QString& rates, bool perUcc);

// EXCH, ACCT: the broker's repledge accounts of the segments (REPLEDGE_ACCOUNT), once each.
QString repledgeAccounts(StagingRun& r, const QStringList& segments);

}  // namespace tamvex::daily::staging
