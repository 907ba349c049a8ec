// "Bulk Off Mkt Trf Import": a file of clients' quantities moved from one of the firm's
// beneficiary accounts (the source) to another (the target), booked as "OFF-B" pairs.
//
// The file is the stock movement screen's off-market transfer file (movement::loadTransferFile,
// loaded into this connection's STOCK_TEMP); a line the reader refuses aborts the import, and
// a file without lines says kit::noDataLinesText. Of several lines of one client and scrip
// the first wins; lines already posted as unbatched "OFF-B" on the date are dropped; pairs of
// quantity 0 are left out. A pair the source account does not hold enough of (signed balance
// of its "B" rows, every date) is an exception: listed in BulkOffMktTrf.csv in the program
// folder and not posted.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/BulkLoader.h"
#include "transfers/bulk/BulkHoldings.h"

namespace tamvex {

class Session;

namespace transfers::bulk {

inline constexpr char kOffMarketExceptionFile[] = "BulkOffMktTrf.csv";

struct OffMarketOptions {
    QString path;
    QDate date;      // DDATE and SCROLLDATE of the rows
    QString settNo;  // SETTNO of the rows
    BenAccount source;
    BenAccount target;
};

struct OffMarketResult {
    enum class End {
        Refused,    // a box or the file is wrong: message/title say why, nothing loaded
        Cancelled,  // No to "Record Already Exist on ..."
        Aborted,    // the loader refused a line: nothing posted
        Done,
    };
    End end = End::Refused;
    QString message;
    QString title;
    BulkLoadReport load;
    qint64 pairs = 0;          // pairs posted
    qint64 exceptions = 0;     // lines of the exception file
    QString exceptionFile;     // written when there are exceptions
    qint64 alreadyPosted = 0;  // lines dropped as posted before on the date
};

// The whole import: refusals, the question about the date's earlier postings (through the
// session's Ui), the load, the checks and the posting in one transaction with the source
// account locked. DbError / TextFileError on a failure, nothing posted.
OffMarketResult importBulkOffMarket(Session& session, const OffMarketOptions& o);

}  // namespace transfers::bulk
}  // namespace tamvex
