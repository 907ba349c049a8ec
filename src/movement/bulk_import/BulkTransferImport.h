// "Bulk Off Mkt Trf Import": a file of client, ISIN, scrip and quantity lines becomes open
// bene-to-client transfers ("BTOC" rows of DEMATLGR_POA) of the holding date out of the
// chosen firm account, each limited to what the client still holds there after its pending
// sale deliveries. The file is loaded into this connection's own work table; any line the
// loader refuses aborts the import, naming the line, and nothing is written.
#pragma once

#include <QDate>
#include <QString>

#include "movement/batch_creation/InstructionExport.h"
#include "movement/holding_block/HoldingBlock.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct BulkImportOptions {
    QDate holdingDate;   // DDATE and SCROLLDATE of the transfers
    Beneficiary source;  // the account the transfers leave
    QString path;        // the file
};

struct BulkImportResult {
    qint64 lines = 0;      // lines loaded
    qint64 transfers = 0;  // transfer rows written
    DuplicateCheck duplicates;  // found: nothing was written
};

// Open transfers ("BTOC", "CC", no batch number) of the holding date, from any account.
bool hasOpenTransfers(Session& session, const QDate& holdingDate);

// One transaction, locked for the holding date's transfers. Refuses (supv::Refusal) a
// missing source account, a file with a line the reader refuses ("import Aborted", each
// refused line named with the file and the field), a file without lines
// (kit::noDataLinesText), and an ISIN that two scrips share; the
// duplicate check rolls everything back when it finds a repeat. Pending sales are those of
// settlements whose pay-in date is after the session's date.
BulkImportResult importBulkTransfers(Session& session, const BulkImportOptions& options);

}  // namespace tamvex::movement
