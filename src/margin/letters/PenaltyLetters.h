// Margin penalty letters: one letter per client and margin date from the rows of
// PENALTY_LTR1 (filled outside the system), shown, exported as PDF files in a folder per
// margin date under the program folder, or printed.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/schema/OwnTable.h"
#include "platform/ui/Report.h"

namespace tamvex {

class Session;

namespace margin {

extern const OwnTable kPenaltyLtr1;  // MGNDATE, WDATE, PARTY_CD, DEBIT; no key

struct PenaltyLetterOptions {
    QDate from, to;  // both valid: MGNDATE from..to; otherwise every date
    QString client;  // empty: every client
};

// The letters of the selection: rows of clients in PARTYMST, shown under their short name.
Report penaltyLetters(Session& session, const PenaltyLetterOptions& o);

// <program folder>/<from ddMMyyyy>/PENALTY_<from ddMMyyyy>_<client>_NSE.pdf
QString penaltyLetterFile(Session& session, const QDate& from, const QString& client);

// The selection's letters as one PDF named by `fileDate` (the from-date box) and the client
// box (the folder is created); returns the file.
QString exportPenaltyLetters(Session& session, const PenaltyLetterOptions& o, const QDate& fileDate);

// One PDF per margin date and client code of the selection (a code without a PARTYMST row
// gives an empty letter); returns the files written.
std::vector<QString> exportEachPenaltyLetter(Session& session, const PenaltyLetterOptions& o);

}  // namespace margin
}  // namespace tamvex
