// The securities movement table: for a period, one row per securities movement of a
// client (opening balance, unmoved obligations, pool deliveries and receipts, margin
// moves, clearing-corporation settlements, transfers with settlement, MTF and off-market
// transfers, corporate actions, pool positions, pledges and unpledges, and for the firm
// Vandu the F&O ledger's openings and moves), each with the member's and the
// counterparty's demat accounts, a purpose word and the client's running balance in that
// ISIN. The export statement of the Export Reports screen and the client statements of
// securities both build it, each with its own options.
//
// The table belongs to the connection that builds it (a temporary table named
// DEMATLGR_ROS, read by its bare name), so two workstations never share it. Columns, in
// order: TRANSACTIONDATE, EXECUTIONDATE, EXCHANGE, CM, UNIQUECLIENTCODE,
// BACKOFFICECLIENTCODE, CLIENTNAME, CLIENTPAN, MEMBERDEMATACCOUNTA, MEMBERDEMATACCOUNTB,
// COUNTERPARTYDEMATACCOUNTA, COUNTERPARTYDEMATACCOUNTB, SETTLEMENTNO, ISINCODE, SCRIPNAME,
// QUANTITYDELIVERED, QUANTITYRECEIVED, BALANCEQTY, PLEDGEUNPLEDGEQUANTITY, TRFREFNO,
// POAFLAG, TRANSACTIONTYPE, PURPOSE, and SEQNO: the row's place (1, 2, ...) among the
// client's rows of the ISIN, in the options' order. BALANCEQTY is the running sum of
// QUANTITYRECEIVED - QUANTITYDELIVERED (an empty quantity counting 0) over the client's
// rows of the ISIN in SEQNO order; readers list the rows by client, ISIN and SEQNO.
//
// The two users differ only in their options:
//   export statement  codeFrom = codeTo = the client box, codes = the list box,
//                     auctionPurpose = the box, earlyPayin = true with the EPI account,
//                     order TradeDate;
//   client statements codeFrom/codeTo = the client range, no list, auctionPurpose = false,
//                     earlyPayin = false, order ExecutionDate.
// Both take the pool accounts of the holding parameters, the designated depository of the
// settings (readDesignatedDepository) and foSets from movementFoSets.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace weekly {

// The table's name (a temporary table of the building connection).
inline constexpr const char* kMovementTable = "DEMATLGR_ROS";

// How a client's rows within one ISIN follow one another: the order of SEQNO and of the
// running balance.
enum class MovementOrder {
    // Trade date, ledger date, member account A descending (empty first), member account
    // B ascending (empty last), purpose descending.
    TradeDate,
    // Ledger date, settlement number descending (empty first).
    ExecutionDate,
};

struct MovementOptions {
    QDate from, to;  // the period, both days included
    // Client scope on the client master's code: a range when codeFrom is not empty (an
    // empty codeTo then matches no client), a list when codes is not empty; a client
    // must satisfy both when both are given.
    QString codeFrom, codeTo;
    QStringList codes;
    // Unmoved obligations: "AUCTION" for a settlement whose second character is "A", and
    // rows without a settlement or under a corporate-action number are kept.
    bool auctionPurpose = false;
    // Receipts into the pool flagged EARLY_PAYIN "E" show epiAccount as member account B
    // and, when no earlier purpose step applies, the purpose "EARLY PAYIN".
    bool earlyPayin = false;
    QString epiAccount;
    // The member's pool accounts (NSDL and CDSL for NSE, BSE and other settlements); an
    // empty account is an empty field.
    QString nNpool, nCpool, bNpool, bCpool, mNpool, mCpool;
    // A ledger DPCODE equal to altDpCode shows altMemberAccount as the member's account
    // of transfers with settlement; an empty code matches no row.
    QString altDpCode, altMemberAccount;
    bool foSets = false;  // add the F&O ledger's sets
    MovementOrder order = MovementOrder::TradeDate;
    QString sourceOwner = QStringLiteral("SYSADM");  // schema of the ledgers and masters read
};

// The member's six pool accounts of `accounts` (the screens' holding parameters) into `options`.
template <class Accounts>
void takePoolAccounts(MovementOptions& options, const Accounts& accounts)
{
    options.nNpool = accounts.nNpool;
    options.nCpool = accounts.nCpool;
    options.bNpool = accounts.bNpool;
    options.bCpool = accounts.bCpool;
    options.mNpool = accounts.mNpool;
    options.mCpool = accounts.mCpool;
}

// The designated depository code and account: the installation settings
// "Firms/RosAltDpCode" and "Firms/RosAltMemberAccount" (both empty unless set).
void readDesignatedDepository(Session& session, MovementOptions& options);

// The F&O ledger's sets belong to the firm Vandu (company name Like "VAND*").
bool movementFoSets(const Session& session);

// Drops and builds this connection's table on the main connection. DbError on failure
// (the table is then gone).
void buildSecuritiesMovement(Session& session, const MovementOptions& options);

// The table's rows as one query instead, for a reader that reads them once: its columns
// are the table's, in order. The query reads work rows of this connection that stay until
// dropMovementWork; run it under a WithoutJit (platform/db/PlannerSettings.h).
struct MovementQuery {
    QString sql;
    Binds binds;
    // The same rows without BALANCEQTY and SEQNO, for a reader that sorts them once and sums
    // the balance itself: `rows` is the sets' union (the table's other columns in order, then
    // SETN, the set's number), `order` the order of a client's rows within an ISIN over that
    // union named u.
    QString rows;
    QString order;
};
MovementQuery prepareSecuritiesMovement(Session& session, const MovementOptions& options);
void dropMovementWork(Session& session);

}  // namespace weekly
}  // namespace tamvex
