// "Update Dematlgr" of the unpaid securities screen: each client's net unpaid quantity of the
// pay-in date (the allocation's "B" and "T_S" rows: received less pending sales, moved out and
// to be sold) delivered from the client to the firm's beneficiary account.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "unpaid/posting/BenPosting.h"

namespace tamvex {

class Session;

namespace unpaid {

struct LedgerPostingOptions {
    QDate payin;      // WDATE of the allocation rows
    QString client;   // one client only, when set
    BenPostingOptions posting;
};

// The groups to post: per client (in PARTYMST), settlement, scrip and ISIN, the net of the
// date's rows. Nets below 0 are not postable and come back in `negative` ("client scrip settno
// net"); nets of 0 are left out.
struct LedgerPostingLines {
    std::vector<BenLine> lines;
    QStringList negative;
};
LedgerPostingLines ledgerPostingLines(Session& session, const QDate& payin, const QString& client);

struct LedgerPostingResult {
    qint64 pairs = 0;
    QStringList negative;  // groups not posted
};

// Replaces the posting's rows by the date's positive nets in one transaction (postToBenCode).
LedgerPostingResult postUnpaidToLedger(Session& session, const LedgerPostingOptions& o);

// "Update Dematlgr" as its boxes give it: the "... is Missing" messages, the checks of the
// posting, the question before replacing an earlier posting of the slip number and date, the
// posting and its message. True when it posted.
struct UpdateDematlgrBoxes {
    QString slipNo, benCode, execution, payin, client;
};
bool updateDematlgr(Session& session, const UpdateDematlgrBoxes& boxes);

}  // namespace unpaid
}  // namespace tamvex
