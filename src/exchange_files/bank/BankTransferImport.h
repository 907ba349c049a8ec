// Bank transfer files booked as bank receipt vouchers ("BRV") in VOUFILE by segment route,
// and the posting of the imported vouchers ("I") of both back offices to PARTYTRN ("Y").
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "core/schema/OwnTable.h"

namespace tamvex {

class Session;

namespace bank {

// Firm values, settings under Firms/ with empty defaults.
extern const char* const kDefaultBrokerIdKey;     // "Firms/IBT_DEFAULT_BROKERID"
extern const char* const kSuspenseEquityKey;      // "Firms/IBT_SUSPENSE_EQUITY"
extern const char* const kSuspenseCommodityKey;   // "Firms/IBT_SUSPENSE_COMMODITY"

// BROKERID and SEG of the client master, by which the firm's bank ledger accounts are found.
extern const OwnColumns kPartyMstBrokerColumns;
void ensureBrokerColumns(Session& session);

// A run refused before anything was kept: the message and its title ("Validate", "Error").
struct ImportRefused : std::runtime_error {
    ImportRefused(const QString& message, const QString& title);
    QString message, title;
};

struct BankImportOptions {
    QString path;
};

struct BankImportResult {
    qint64 lines = 0;    // data lines read
    int booked = 0;
    int duplicates = 0;  // the voucher is there already (this file or an earlier import)
    int noAccount = 0;   // no bank ledger account for the broker id and segment
    qint64 postedVouchers = 0;
};

// Books the file's lines and posts every waiting voucher, all in one transaction; a file that
// books no line changes nothing, posts nothing and draws no number. Throws ImportRefused
// (nothing kept) for a file without a data line, a bad line naming the file and line, a
// missing setting or an ambiguous account.
BankImportResult importBankTransfers(Session& session, const BankImportOptions& options);
// "Imported the File: 3 booked, 1 duplicate, 0 without a bank account; 3 vouchers posted"
// (every line read is one of the three), or "Nothing was imported: of 4 lines read, ..."
// when no line was booked.
QString importSummary(const BankImportResult& result);

// Posts the "BRV" vouchers flagged "I" of the schema owner's and then of the commodity
// owner's VOUFILE, two ledger rows each, and flags them "Y". Inside the caller's
// transaction when there is one. Returns the vouchers posted.
qint64 postImportedBankVouchers(Session& session);

// The ledger segment of a settlement code: FO -> NFO, X -> BFO, NCUR -> NSE-SX, BCUR -> BSE-SX.
QString segmentOfSettlement(const QString& settNo);

}  // namespace bank
}  // namespace tamvex
