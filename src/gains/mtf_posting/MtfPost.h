// The MTF funded-value posting: each client's adjustment of a date (MTF_PCR.PL) as a pair of
// PARTYTRN rows, the client against its MTF funding account (PARTYMST.MGNCODE); a positive
// amount credits the client. One CONTROLNO serves the whole run. A run is known by its MTF
// date (TR_DATE and VALUE_DATE), its exchange (SEGMENT), BILLNO "MTF-<client>", SCRIPCD and
// CBILLNO "MTF" and its narration, so the stock movement's own "MTF-" fund moves are never
// taken along when it is replaced or removed.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/rules/Postings.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

inline constexpr const char* kMtfPostMenu = "mtf_p";
inline constexpr const char* kMtfPostNarration = "MTF Stock Funded Value Adjustment";

// "Show": the date's rows of MTF_PCR (MGNDATE, CCODE, PL to the paisa), by client; zero
// amounts and clients without a funding account included.
Result mtfAmounts(Session& session, const QDate& mtfDate);

// The export's file name: "MTF_05012024.xlsx".
QString mtfExportFileName(const QDate& mtfDate);

struct MtfAmount {
    QString client;
    QString fundingAccount;
    double amount = 0;  // PL to the paisa, never 0
};

// What a posting of the date writes: clients with a client-master row, a funding account and
// an amount that is not 0 to the paisa, by client.
std::vector<MtfAmount> mtfPostable(Session& session, const QDate& mtfDate);

// The rows of the run of (MTF date, exchange).
postings::RunIdentity mtfRun(const QDate& mtfDate, const QString& exchange);
bool mtfPosted(Session& session, const QDate& mtfDate, const QString& exchange);

struct MtfPostOptions {
    QString exchange = QStringLiteral("NSE");  // "Exchange"
    QString dateText;                          // "Date": the MTF date, dd-mm-yyyy
    QString postDateText;                      // "Post Date", dd-mm-yyyy
    bool deletePosting = false;                // "Delete Posting"
    bool mayReplace = true;                    // the user may remove an earlier run (Delete right)
};

enum class MtfPostOutcome {
    Posted,
    Removed,   // "Delete Posting": the run was removed
    Refused,   // a date was missing or invalid, or a repost without the right: said so
    Declined,  // the run was posted already and the user kept it
    Nothing,   // nothing to post for the date: said so, nothing changed
};

struct MtfPostResult {
    MtfPostOutcome outcome = MtfPostOutcome::Refused;
    qint64 pairs = 0;    // pairs written
    qint64 removed = 0;  // rows of the earlier run removed by "Delete Posting"
};

// "Posting": posts (or removes) the run, in one transaction under the run's lock; a repost
// asks first and replaces the earlier run with a new CONTROLNO. Messages go through the Ui;
// database errors reach the caller with nothing changed.
MtfPostResult POST(Session& session, const MtfPostOptions& options);

}  // namespace tamvex::gains
