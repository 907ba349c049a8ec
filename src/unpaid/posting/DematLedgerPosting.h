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
// date's rows. Nets of 0 are left out. A net below 0 (more due out of the client than the
// allocation holds) is not posted and comes back in `negative` ("client scrip settno net"):
// booked, it would move that many shares from the Ben Code to the client in the ledger while
// the depository pay-in file of the same allocation (EasiestUpload) moves only positive nets,
// so the ledger would show stock the depository never moved.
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
// Without a net to post it changes nothing and refuses (supv::Refusal).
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
