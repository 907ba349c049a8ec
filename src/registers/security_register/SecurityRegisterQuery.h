// The register of securities: per client and scrip, every quantity received from or
// delivered to the client in a period after the balance brought forward, optionally valued,
// as one statement over the securities ledgers and the security deposits. Ordered by client,
// scrip name, opening first, date (then settlement, scroll and account, so equal keys keep
// one order). Every typed value is bound; code lists are bound lists.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace registers {

enum class RegisterSelection { Capital, FnO };      // Option1, Option2
enum class RegisterDates { Posting, Trade };        // Option8, Option9
enum class RegisterExchange { Nse, Both, Bse };     // Option5, Option6, Option7

struct SecurityRegisterOptions {
    QDate from, to;  // Text1, Text2: both required
    RegisterSelection selection = RegisterSelection::Capital;
    RegisterDates dates = RegisterDates::Posting;
    RegisterExchange exchange = RegisterExchange::Both;
    bool diffNarration = false;    // Check2: margin wording of scroll-dated rows
    bool newDematSystem = false;   // Check4
    bool dematNew = false;         // PARA.DEMAT_NEW is not "N"; the new-demat rows need both
    bool includeDisabled = false;  // Check5
    bool activeOnly = false;       // Check6
    bool ignoreOpening = false;    // Check7
    bool toDateOnly = false;       // Check9 "Dateto Code Only"
    bool valuation = false;        // Check10
    bool foLedger = false;         // Check11 "DEMATLGR_FO"
    QStringList clients;           // Text3 as codes (registerCodes); empty: every client
    QString scrip;                 // Text7
    QStringList ignoreClients;     // Text8 as codes
    QStringList scrips;            // Text9 as codes
    QString branch;                // Text12
    // Text10, Text11: the settlements whose rates value the register ("NG...", "BG...").
    // When both are empty and valuation is asked, the service takes those starting on `to`.
    QString nseSettlement, bseSettlement;
};

// One register row, named as the statement's columns.
struct SecurityRegisterRow {
    QString slno;  // "0" opening, "1" movement
    QDate FDate, TDate;
    QDate DDATE;   // the movement's date; `from` on an opening
    QString SCRIPCD, SH_NAME;
    QString status;  // "Purchase", "Sale", "Received", "Delivered", "Margin Received", "Margin Released", "Opening Bal."
    QString SETTNO;
    double Debit = 0;   // delivered out of the client's holding
    double Credit = 0;  // received into it
    QString SCROLLNO, ACNO, ISINCODE, clientdp, clientcd, par_name;
    double Rate = 0;  // with valuation: closing rate, else clearing rate, else 0
    double VAR = 0;   // with valuation: the haircut percentage
    QString INCLVAL;  // "Y" with valuation, else "N"

    bool isOpening() const { return slno == QLatin1String("0"); }
};

// The client activity window: for the firm Torvan the period; otherwise the earliest and
// latest start of the "NG" settlements whose pay-in lies in the period, or the period when
// there is none.
struct ActivityWindow {
    QDate from, to;
};
ActivityWindow registerActivityWindow(Session& session, const QDate& from, const QDate& to);

// The new depository system is in use: PARA.DEMAT_NEW (empty read as "N") is not "N".
bool dematNewSystem(Session& session);

// A code box's text as a list: split at each comma, each item kept as typed (a blank after
// a comma belongs to the next code); empty items name no code and are left out.
QStringList registerCodes(const QString& boxText);

// The statement, with its binds and the activity window it used. A client list longer than
// a statement can bind goes into a work table of this connection first. Its columns are the
// row's but the constants (FDate, TDate, INCLVAL), which the rows take from the options, and
// Rate and VAR: with valuation `ratesSql` gives them per scrip (SH_CODE, Rate, VAR).
struct SecurityRegisterStatement {
    QString sql;
    Binds binds;
    ActivityWindow activity;
    QString ratesSql;  // empty without valuation
    Binds rateBinds;
};
SecurityRegisterStatement securityRegisterStatement(Session& session, const SecurityRegisterOptions& o);

// Runs the statement and hands each row over in order (rows are not held).
void forEachSecurityRegisterRow(Session& session, const SecurityRegisterOptions& o,
                                const std::function<void(const SecurityRegisterRow&)>& visit);
// All rows, in order.
std::vector<SecurityRegisterRow> securityRegisterRows(Session& session, const SecurityRegisterOptions& o);

}  // namespace registers
}  // namespace tamvex
