// The MTF reverse movement: for each client whose MTF position shows a surplus at an
// exchange, the holdings kept for it in the firm's MTF account that may go back, largest
// counted value first. Without fund release the client's MTF ledger balance is recorded as a
// reverse fund move (MTF_STOCK_VOUCHER, REVFLAG "Y"); with it, the part of the surplus that the
// day's MTF sales cover is released at once by voucher and only the rest goes back in shares.
// Lists the holdings; "Save" records them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/MtfMovement.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kMtfReverseMovement = "MTF Reverce Movement";
// The release amount that stands for no limit.
inline constexpr double kNoLimit = 999999999;

struct ReverseOptions {
    QDate holdingDate;    // balances, holdings, open positions, fund rows and vouchers
    QDate closeRateDate;  // the NN and BR settlements starting that day give the rates
    QString exchange;     // "NSE" reads the NSE figures, any other text the BSE ones
    bool useCollateral = false;  // holdings are kept under the client's COLLCODE, else its code
    bool temp = false;    // fund rows into MTF_STOCK_VOUCHERTEMP, vouchers into PARTYTRNTEMP
    QString sourceCode;   // the MTF account the holdings go back from
    QString targetCode;   // the account whose moves of the day are already recorded
    QString userId;       // USERID of the fund-release vouchers
};

// One client's fund release: the part of its MTF surplus the day's sales cover.
struct ReleaseLine {
    QString client;
    double netAmt = 0;    // |MTF net|
    double amtToday = 0;  // |the day's MTF sales|
    double bal = 0;       // the MTF balance, signed
    double amtPost = 0;   // released by voucher
    QString mgnCode;      // the margin account debited
};

struct ReverseResult {
    bool posted = false;               // fund release: the day's vouchers exist; nothing done
    std::vector<MovementRow> rows;     // client by client (by code)
    std::vector<MtfFundMove> funds;    // reverse fund rows written
    std::vector<ReleaseLine> released; // fund release: the lines (those without MGNCODE too)
    QStringList noMarginCode;          // fund release: clients left unposted, no MGNCODE
};

// The MTF position report of the date and exchange has an open position.
bool mtfReportExists(Session& session, const QDate& mtfDate, const QString& exchange);

// The reverse movement without fund release: lists the moves and replaces the day's unposted
// reverse fund rows of the exchange, in one transaction locked per date, exchange and kind.
ReverseResult mtfReverseMovement(Session& session, const ReverseOptions& options);

// The reverse movement with fund release: unless the day's release vouchers of the exchange
// exist, posts them with their log rows and lists the holdings that release the rest ("N"
// rows), in one transaction. Clients without a margin account are not posted and are named.
ReverseResult mtfReleaseMovement(Session& session, const ReverseOptions& options);

// The release vouchers' narration and bill number of a client.
QString releaseNarration(const QString& client, const QDate& holdingDate);
QString releaseBillNo(const QString& client);

}  // namespace tamvex::movement
