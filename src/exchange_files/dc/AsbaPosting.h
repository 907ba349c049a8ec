// ASBA: the funds pay-in and pay-out of a settlement's DCFUNDSOBG rows posted to PARTYTRN,
// one pair per row between the member's cash account and a control account; or that run
// deleted. A run is BILLNO "ASBA..." with TRN_TYPE "C", SEGMENT "NSE", the settlement and
// the posting date.
#pragma once

#include <QString>

namespace tamvex {

class Session;

namespace dc {

struct AsbaPostOptions {
    QString controlAc = QStringLiteral("ASBA");  // "Control A/C"
    QString postDateText;                        // "Posting Date", dd-mm-yyyy
    QString settNo;                              // "NSE SettNo"
    bool deletePosting = false;                  // "Delete Posting"
};

// Nothing: no DCFUNDSOBG row of the settlement (or no run to delete): said so, nothing changed.
enum class AsbaOutcome { Refused, Deleted, Posted, Nothing };

// The checks in order, then the run deleted and (unless only deleting) posted anew, all in
// one transaction; the message is shown after the commit. Returns the pairs posted in `pairs`.
AsbaOutcome postAsba(Session& session, const AsbaPostOptions& options, qint64* pairs = nullptr);

}  // namespace dc
}  // namespace tamvex
