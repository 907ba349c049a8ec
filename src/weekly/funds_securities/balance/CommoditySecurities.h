// The commodity side of the weekly balance: the securities of commodity clients for an
// as-on date (into SECURITY_FUND, all held: PLEDGEABLE "N") and the number of commodities
// each client holds physically (this connection's VEVEVED_PHY).
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct BalanceRequest;

// SEC_COM: replaces the SECURITY_FUND rows of the as-on date (one transaction) with, per
// client of the group "Sundry Debtors/Creditors" and scrip of the scrip master, the net
// quantity up to the date (positive only with "Ignore -ve Holding", else non-zero), its
// rate and haircut at the rate date (0 when none) and STOCKVAL = quantity x rate:
//   company Like "MIRZO*": deposits (SECURITYDEPOSIT by CLIENTCD), scrips of gNseDbUser,
//                          rates from the owner's ratefile (RATE_DATE)
//   else Like "VANDU*":    "B" rows of DEMATLGR_COMM by CLIENTTO (debit less credit), as Mirzo
//   otherwise:             deposits, scrips and rates (RATEFILE, else CLGRATE) of the NSE
//                          database over gNseLink
// Sets gAsOnDate to the rate date. Returns the rows written; DbError on failure, with the
// date's earlier rows in place.
qint64 SEC_COM(Session& session, const BalanceRequest& request);

// SEC_COM_QZC: the Mirzo form for every firm, with the owner's own scrip master; leaves
// gAsOnDate alone.
qint64 SEC_COM_QZC(Session& session, const BalanceRequest& request);

// PHY_DATA: rebuilds this connection's VEVEVED_PHY (CODE, QTY): per party, the number of
// symbols whose net physical quantity (COMM.PHY_ENTRY, exchange "PHY", entry dates from the
// first day of the financial year to the as-on date; the party adds QTY, the counterparty
// takes it away) is not zero. Parties must be in COMM.PARTYMST with a branch indicator not
// beginning "PURC"; the codes of the setting "Firms/PhysicalExcludedParties" (comma-separated)
// are left out. Returns the parties written.
qint64 PHY_DATA(Session& session, const BalanceRequest& request);

inline constexpr const char* kPhysicalTable = "VEVEVED_PHY";

}  // namespace tamvex::fundsec
