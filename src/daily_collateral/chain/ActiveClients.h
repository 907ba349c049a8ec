// The active-client lists of the report period, kept in this connection's TEMP tables:
// MAXTRDATE (CODE, EXCH, BAL) lists the clients active in each segment from the report date
// to the to-date with a count of their activity; MAXTRDATE_LY (CODE) the clients active in
// the twelve months up to the to-date. Each build replaces the table's rows; another
// workstation's runs never see them. Options are read from the session (gInclCom,
// gEnhVoucher: "Y" exactly) with its links (gCurrLink, gCurrDbUser, gComDbUser).
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

inline constexpr const char* kActiveClients = "MAXTRDATE";
inline constexpr const char* kActiveClientsOfYear = "MAXTRDATE_LY";

// MAXTRDATE: one row per client and segment active from `from` to `to`: delivery bills of
// the settlements starting in the period (CM, once per client), F&O bills (FO, once per
// client), currency bills (CD, once per client) and each currency margin row (CD) when the
// currency link is set, commodity bills of the commodity owner (their exchange, once per
// client and exchange) when gInclCom is "Y", and each F&O margin row (NSE and BSE as CM,
// NFO and BFO as FO, other exchanges as stored). BAL counts the rows found.
void buildPeriodActiveClients(Session& session, const QDate& from, const QDate& to);

// MAXTRDATE_LY for the capital-market database: clients with delivery bills of the
// settlements starting from `lookBack` to `to`, F&O bills, currency bills (link set),
// type "B" securities movements without a scroll number, commodity bills (gInclCom "Y"),
// accounts of "Sundry Debtors/Creditors" introduced from `lookBack` to `reportDate`, and with
// gEnhVoucher "Y" parties with "BPV"/"BRV" ledger entries; one row per code.
void buildLastYearActiveClients(Session& session, const QDate& lookBack, const QDate& reportDate, const QDate& to);

// MAXTRDATE_LY for the commodity database: the owner's commodity bills, accounts introduced
// from `lookBack` to `to`, and with gEnhVoucher "Y" the voucher parties; one row per code.
void buildCommodityActiveClients(Session& session, const QDate& lookBack, const QDate& to);

// The same for a run: the period from its report date to its to-date, the year from its
// look-back date.
void buildPeriodActiveClients(CalcRun& run);
void buildLastYearActiveClients(CalcRun& run);
void buildCommodityActiveClients(CalcRun& run);

// The tables each list reads, as needs of a Calc.
void requirePeriodActiveClientSources(Session& session, Prerequisites& p);
void requireLastYearActiveClientSources(Session& session, Prerequisites& p);
void requireCommodityActiveClientSources(Session& session, Prerequisites& p);

}  // namespace tamvex::daily
