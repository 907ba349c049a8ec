// The ASM margin posting: every line of an ASM margin file (no header, comma fields: 6 the
// client, 8 a text, 14 the amount) blocks its amount on the client against the control
// account on the margin date and releases it on the release date: four rows with one
// control number. The whole file is checked first (a client code of up to 20 characters,
// the amount; a file without a line is refused); the margin date's ASM rows are then
// replaced in one transaction.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "margin/posting/PostingChecks.h"

namespace tamvex {

class Session;

namespace margin {

struct AsmPostingOptions {
    QString path;            // "File Name"
    QString dateText;        // "Date", dd-mm-yyyy: the margin date
    QString releaseText;     // "Rev Date"
    QString exchange;        // "Exch": NSE or BSE
    QString controlAccount;  // "Control A/c"
    bool deleteOnly = false;
    std::function<void(const QString&)> shown = {};  // the Status box: each client as its rows are made
};

PostingOutcome postAsmMargins(Session& session, const AsmPostingOptions& o);

// The release date of a margin date: the pay-in date of the "NG" settlement that starts on
// it, else the margin date itself.
QDate asmReleaseDate(Session& session, const QDate& marginDate);

}  // namespace margin
}  // namespace tamvex
