// The client funding report: the clients whose bill of a settlement left them owing more
// than 99,999 and whose ledger was still in debit on the settlement's pay-in date.
// "Calculation" fills this connection's work table FUNDINGCLIENT_TMP with the qualifying
// bills and their ledger balance on the pay-in date; the reads take it as it was left.
//
// Funding amount of a row: the smaller of the two debts (BILL_BALANCE when the ledger
// balance is below it, else LEDGER_BALANCE). A row is considered when its ledger balance is
// below 0; the firm's own clients (PARA.PRO_CLIENT, split at commas) are left out of every
// read but the margin accounts'.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace registers {

extern const TempTable kFundingClientTmp;

struct FundingOptions {
    QDate from, to;
    QString exchange;  // "NSE", "BSE" or "ALL" (no settlement or segment filter)
    bool operator==(const FundingOptions&) const = default;
};

struct FundingQuery {
    QString sql;
    Binds binds;
};

// The latest pay-in date of the "NG" settlements whose trading starts in the range; invalid
// when there is none (then no ledger balance is taken and no margin-account row shown).
QDate latestNgPayin(Session& session, const QDate& from, const QDate& to);

// Empties and fills the work table in one transaction; returns its rows.
qint64 calculateClientFunding(Session& session, const FundingOptions& o);

// PARA.PRO_CLIENT split at each comma (pieces as they are); empty without a value.
QStringList proClientCodes(Session& session);

// Per trading day and pay-in date: PERIODFROM, PAYINDATE, BILL_BALANCE, LEDGER_BALANCE,
// FUNDING_AMOUNT, the largest total funding first.
FundingQuery fundingSummaryQuery(const QStringList& proClients);
// The considered rows: PERIODFROM, PAYINDATE, CLIENTCD, BILL_BALANCE, LEDGER_BALANCE,
// FUNDING_AMOUNT by trading day and pay-in date.
FundingQuery fundingDetailsQuery(const QStringList& proClients);
// The margin-trading accounts' running balance from the from-date: WDATE, PARTY_CD, DEBIT,
// CREDIT, RUNNING_BALANCE, with a row on every TMP_DATE ledger date of the range.
FundingQuery mtfRunningBalanceQuery(Session& session, const FundingOptions& o);

struct FundingTotals {
    QDate peakDay;       // the trading day of the largest total funding; invalid when none
    double peakAmount = 0;  // its funding amounts below -99,999
    qint64 clients = 0;     // clients with a funding amount below -99,999 on any day
};
FundingTotals fundingTotals(Session& session, const QStringList& proClients);

// "<to>_ClientFundingSummary.xls" and the like: the to-date box's text and the suffix.
QString fundingFileName(const QDate& to, const char* suffix);

}  // namespace registers
}  // namespace tamvex
