// "Import(F9)" of the "IMP" screen: a file of client deliveries (CLIENTCD,SCRIPCD,SETTNO,
// ISINCODE,QTY; no header) read into this workstation's DEMAT_ALLO and posted from each client
// to the firm's beneficiary account.
#pragma once

#include <QString>
#include <QStringList>

#include "core/import/ImportCounts.h"
#include "unpaid/posting/BenPosting.h"

namespace tamvex {

class Session;

namespace unpaid {

// Makes sure this workstation's DEMAT_ALLO exists.
void ensureDeliveryTable(Session& session);

// Reads the whole file first: a missing file, one without a line or a bad line is refused
// (kit::Refusal, naming the file and line) and DEMAT_ALLO keeps what it held. Then replaces
// DEMAT_ALLO's rows by the file's lines (fields after the quantity passed over); the lines
// read and rows written.
kit::FileCounts importDeliveryFile(Session& session, const QString& path);

struct DeliveryPostingResult {
    qint64 pairs = 0;
    QStringList unknown;  // lines of clients not in PARTYMST: "CLIENT SCRIP"
    QStringList zero;     // lines with a quantity of 0
};

// Posts DEMAT_ALLO's lines whose client is in PARTYMST (postToBenCode), replacing an earlier
// posting of the slip number and date. Without a line to post it changes nothing and refuses
// (supv::Refusal).
DeliveryPostingResult postDeliveries(Session& session, const BenPostingOptions& o);

}  // namespace unpaid
}  // namespace tamvex
