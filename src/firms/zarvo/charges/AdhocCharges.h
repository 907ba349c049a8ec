// Ad-hoc charges of a commodity exchange: a file of charges and credits for one date is staged
// in ADHOC_CHRG (per date and exchange), each line's client resolved from the exchange's short
// code or the account code, and the staged rows posted to PARTYTRN as "ADHOC-<client>" pairs:
// one client leg per client, posting date and narration, one control-account leg per control
// account besides, all under one control number. A posting is redone or cancelled per date and
// exchange; the blank-code check comes before anything is deleted, and the delete and the
// inserts are one transaction.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::charges {

extern const OwnTable kAdhocChrg;

// Creates or widens ADHOC_CHRG (the screen's load).
void ensureAdhocTable(Session& session);

struct AdhocImport {
    QString dateText;                         // Text3, dd-mm-yyyy
    QString exchange = QStringLiteral("MCX");  // Combo3
    QString controlAc = QStringLiteral("EPC"); // Text5
    QString fileName;                         // Text4
};

// Stages the file's lines for the date and exchange, replacing what was staged for them, and
// says "File imported Successfully" with the lines read and rows stored. A missing file, an
// invalid date, a line of another date, a line that cannot be read (named by file, line and
// field) or a file without data lines is refused with a "Validate" message and nothing
// changes. Returns the lines staged, or nullopt when refused.
std::optional<int> importAdhocCharges(Session& session, const AdhocImport& in);

struct AdhocPosting {
    QString dateText;                         // Text3
    QString exchange = QStringLiteral("MCX");  // Combo3
    bool deletePosting = false;               // Check1
};

// "Posting": posts the staged rows of the date and exchange (asking before it replaces an
// earlier posting), or cancels the posting when deletePosting is set. Returns the ledger rows
// written (or deleted); nullopt when refused or not confirmed.
std::optional<qint64> postAdhocCharges(Session& session, const AdhocPosting& in);

}  // namespace tamvex::zarvo::charges
