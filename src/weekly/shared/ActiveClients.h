// The clients active in a period, for the weekly files that report nil-balance clients
// only when they were active: this connection's temporary table MAXTRDATE, one column CODE
// holding each active client code once.
//
// One set-based statement rebuilds it from the activity sources of the rules chosen:
//
//   source                                         CashExchange CashAll Commodity CommodityLink
//   deliveries of settlements starting in the      letter       any     -         -
//     period (DELV100 by SETTFILE.PERIODFROM)
//   F&O bills (FOBILL.BDATE; no exchange = "N")    letter       any     -         -
//   currency bills over gCurrLink (when set)       letter       any     -         -
//   securities ledger rows without scroll number:  yes          yes     -         -
//     CLIENTCD of "C" rows, with `tvn` CLIENTTO of "B" rows
//   commodity bills (COBILL.BDATE)                 -            -       owner's   gComDbUser's
//   clients opened in the period (Sundry           owner's      owner's owner's   gComDbUser's
//     Debtors/Creditors), except for a company Like "KAVR*"
//   bank payment and receipt vouchers (PARTYTRN,   owner's      owner's owner's   owner's
//     BILLNO "BPV"/"BRV"), only with `bankVouchers`
//   gComDbUser's commodity bills, only with        yes          yes     -         -
//     `commodityBills`
//
// Clients opened in the period count up to `openedTo` when it is given.
// "letter" means that the source is limited to the exchange letter (the first character of
// the settlement number, of the bill's EXCHANGE). The commodity rules always filter their
// bills by the letter, so "N" takes NCDEX and NMCE bills alike. The period's both ends are
// included; a period that starts after it ends gives no client. An empty letter reads every
// exchange.
//
// The table belongs to the connection (another workstation never sees it) and is replaced
// by every run; readers name it without an owner: "... IN (SELECT CODE FROM MAXTRDATE)".
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::weekly {

inline constexpr const char* kActiveClientsTable = "MAXTRDATE";

enum class ActivityRules {
    CashExchange,   // capital market, limited to one exchange letter
    CashAll,        // capital market, every exchange
    Commodity,      // the commodity back office the session is connected to
    CommodityLink,  // the commodity owner's tables, from the capital-market back office
};

struct ActivityPeriod {
    ActivityRules rules = ActivityRules::CashAll;
    QDate from;              // first day (included)
    QDate to;                // last day (included)
    QString exchangeLetter;  // "N", "B", "M", "I"; not read by CashAll
    bool tvn = false;        // securities ledger: receiving clients of "B" rows
    bool bankVouchers = false;  // PARA.ENH_VOUCHER "Y"
    bool commodityBills = false;  // capital market: PARA.INCL_COM "Y"
    QDate openedTo;               // last day for clients opened in the period; invalid: `to`
};

// Rebuilds MAXTRDATE for the period and returns the number of clients in it. Reads
// gCurrLink and gCurrDbUser (currency bills), gComDbUser (CommodityLink) and gCompanyName.
// DbError on failure (an invalid date, a missing source table); the table then may be
// missing until the next run.
qint64 buildActiveClients(Session& session, const ActivityPeriod& period);

}  // namespace tamvex::weekly
