// The securities balance per client and scrip for an as-on date, stored in SECURITY_FUND:
// the clients' holdings (PLEDGEABLE "N") and their pledged or deposited securities ("Y"),
// valued at the rate date.
//
// Rate of a scrip: CLOS of its RATEFILE row of the rate date, else CLG_RATE of its CLGRATE
// row of that date, else 0; haircut h: RATE_VAR of that RATEFILE row, else of the CLGRATE
// row, else none (and VALUE2 stays empty). Several rate rows of one scrip and date count
// once (the highest). A client counts when it is in the group "Sundry Debtors/Creditors",
// not in "PRO Client", no client's MARGINACCOUNT, and (gInclClosed "N") not closed by the
// as-on date. Ledger rows of scrips missing from SHAREMST do not count.
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct BalanceRequest;

// SEC: replaces the SECURITY_FUND rows of the as-on date, delete and insert in one
// transaction, with the union of the feeds the boxes choose:
//   base  Q1, Q2 ("QXPL": the linked QXPL database's "C" rows, other than / of exchange "PR")
//         else T1, T2 ("TVN": "B" rows by receiving client, deposits; h applied twice)
//         else D1, D2 ("C" rows by client, deposits; h once)
//   K1, K2 ("Kavro": deposits and "C" rows of a client's margin account, valued in full)
//   L1 ("Only L TRXTYPE FOR PLEDGE": "L" rows as pledged)
//   P1-P4 ("POOL": SYSADM's pool rows of settlements paid out after the date, or booked
//         after it and paid out by it; quantity the sum of absolute movements)
// With "Jaxm" ticked it runs SEC_JAXM instead. "Ignore -ve Holding" keeps only positive
// groups in D1, D2, T1, T2, K1, K2 and L1; the others keep every non-zero group. Sets
// gAsOnDate to the rate date (dd-mm-yyyy). Returns the rows written. DbError on failure,
// the date's earlier rows left in place.
qint64 SEC(Session& session, const BalanceRequest& request);

// SEC_JAXM: as SEC with the feeds J1 ("B" rows of the firm's CLIENT demat accounts, by
// receiving client, held) and J2 (rows of any type of its MARGIN and PLEDGE accounts,
// pledged), positive groups only, and the pool feeds when "POOL" is ticked.
qint64 SEC_JAXM(Session& session, const BalanceRequest& request);

}  // namespace tamvex::fundsec
