// The ISIN-wise detail behind the weekly balance: one row per client and ISIN of the
// SECURITY_FUND rows that the balance screen's last "Show" stored for the date, with the
// quantity (free and pledged), the quantity pledged and a value.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "platform/db/Db.h"
#include "weekly/funds_securities/FundsParameters.h"
#include "weekly/funds_securities/sheets/GridSheet.h"

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

// One detail query. Columns: CODE, PAR_NAME, ITAXNO, ISINCODE, SH_NAME, STOCK, STOCKVAL,
// PLEDGE, PLG_VALUE, ORG_CODE (and SH_SYMBOL, TRDATE when asked), ordered by CODE.
struct DetailQuery {
    QDate asOn;
    QString clientOwner;          // owner of PARTYMST (P) and PARTYMST_FIXES (P2)
    bool fixes = false;           // the client's P2 row of "MCX" is required
    bool closedByFlag = false;    // closed accounts by P2's ENABLEFLAG, else by the dated test on P
    QString shortName = QStringLiteral("P.SHORTNM");
    bool shortFallback = true;    // a missing short code shows the client code
    bool clientCodes = true;      // EN_7DAYS_CLIENT "Y"
    bool requireShort = false;    // EN_7DAYS_CLIENT "N"
    bool closedOut = false;       // gInclClosed "N"
    bool ignoreDisabled = false;  // IGN_DISCODE "Y"
    bool excludeTm = false;       // "Include TM Code" clear
    QString uccExchange;          // "UCC Code Only": registrations of this exchange; empty: no test
    bool mcxCurrencyOnly = false; // clients of the currency database's MCX list
    bool nullPledgeableCounts = true;  // a row without PLEDGEABLE counts as free (else it gives nothing)
    bool freeValue = false;       // STOCKVAL: the free rows' value (else the pledged rows' value)
    enum class Stock { All, FreeOnly } stock = Stock::All;
    enum class Value { AsChosen, Half, None } value = Value::AsChosen;
    enum class Symbol { None, ShareMst, ShareMstOrNod } symbol = Symbol::None;
    bool settlement = false;      // TRDATE: the last CM_SETTLED_CLIENTS date by the as-on date
};
std::vector<Row> detailRows(Session& session, const DetailQuery& query);

// The screen "Isin Wise" at "Show".
struct IsinRequest {
    QString dbMode;
    QString exchange;
    QString asOnText;
    QDate asOn;
    bool includeTm = false;        // Check19 "Include TM Code"
    bool uccOnly = false;          // Check11 "UCC Code Only"
    bool mcxCurrencyOnly = false;  // Check9 "MCX Currency Client Only"
    FundsParameters parameters;
};

struct IsinResult {
    IsinRequest request;
    QString memberId;  // NSE/BSE station member id, or the trading-member id of the commodity exchange
    GridSheet sheet;
};

// Runs the query of the mode, exchange and firm (capital market NSE/BSE/MCX: SHOWDATA,
// with the firm Vandu's stock report instead; commodity exchanges from the capital market:
// showdata_comB, or showdata_vandu for a company Like "XAN*"/"VAND*"; commodity mode:
// showdata_com) and lays its rows under the exchange's headings.
IsinResult showIsinDetail(Session& session, const IsinRequest& request);

// False for the capital-market exchanges of the firm Vandu, whose rows come from the back
// office's stock report, not from the SECURITY_FUND rows of the balance screen's "Show".
bool readsStoredSecurities(Session& session, const IsinRequest& request);

// Refuses (kit::Refusal) when the request reads the stored securities balance and the as-on
// date has none, naming the date and the run that stores it.
void requireStoredSecurities(Session& session, const IsinRequest& request);

// The detail sheet of the new MCX workbook (ordered by CODE): SECURITY_FUND of the date
// with the clients of the commodity owner (the owner's own for the firm Vandu on SYSADM).
std::vector<Row> mcxWorkbookDetails(Session& session, const IsinRequest& request);

// The detail file's name (the member ids as recorded; BSE's with today's date).
QString isinFileName(Session& session, const IsinResult& result);

}  // namespace tamvex::fundsec
