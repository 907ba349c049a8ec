// The OFS bid margin posting: the bids of OFSMARGIN for one OFS date, exchange and OFS
// settlement debited to the clients against the control account, and credited back for the
// quantity not allotted and for what was allotted (in full or in part). A run replaces the
// settlement's earlier OFS rows; rows are built first, confirmed, then written at once.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "margin/posting/PostingChecks.h"

namespace tamvex {

class Session;

namespace margin {

struct OfsPostingOptions {
    QString exchange;        // "Exch": NSE or BSE
    QString settNo;          // "Sett No."
    QDate ofsDate;           // the OFS date of the bids (value date of the debit and non-allotted credit)
    QDate debitDate;         // "Debit Date"
    QDate nonAllotDate;      // "None AllotQty Credit Date"
    QDate allotDate;         // "AllotQty Credit Date"
    QString controlAccount;  // "Control A/c"
    bool deleteOnly = false;
    std::function<void(const QString&)> shown = {};  // the Status box: each client as its rows are made
};

PostingOutcome postOfsMargins(Session& session, const OfsPostingOptions& o);

}  // namespace margin
}  // namespace tamvex
