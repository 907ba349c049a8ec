// The tab "Batch Creation" of the stock movement screen: the recorded moves of a holding date
// that an export type, a batch type and an account select, written as one numbered NSDL or
// CDSL instruction file; and the check for bene-to-client transfers entered twice.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/rules/BatchCounters.h"

#include "securities/depository/TransferInstructionFile.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kCdslMakerKey = depository::kCdslMakerKey;
inline constexpr const char* kCdslCheckerKey = depository::kCdslCheckerKey;
inline constexpr const char* kDuplicateList = "Duplicate.txt";

QStringList exportTypes();  // "POA", "BTOB", "BTOC"
QStringList batchTypes();   // "CTOC", "CTON", "NTON", "NTOC"

struct TransferChoice {
    QDate holdingDate;
    QDate execDate;
    QString exportType;        // "POA", "BTOB" or "BTOC"
    QString batchType;         // source and target depository; another text filters nothing
    QString poaId;             // "POA": the POA id whose moves go
    QString sourceDpAccount;   // "BTOB", "BTOC": the firm account the moves leave
};

struct TransferRow {
    QString srcDp, srcClient, tarDp, tarClient, isin;
    double qty = 0;
    QString poaId;
    QDate scrollDate, execDate;
    qint64 controlNo = 0;
};

// The moves the choice selects, in the order they were recorded.
std::vector<TransferRow> selectTransfers(Session& session, const TransferChoice& choice);
// The distinct POA ids of the holding date's moves.
QStringList poaIds(Session& session, const QDate& holdingDate);

// Unexported "BTOC" moves of one date, client and scrip entered more than once, newest date
// first; "Duplicate.txt" in the program folder is written anew with one line per group
// (dd-MM-yyyy, CLIENTTO, SCRIPCD, tab-separated).
struct DuplicateCheck {
    QString path;
    QStringList lines;
    bool found() const { return !lines.isEmpty(); }
};
DuplicateCheck checkDuplicateTransfers(Session& session);

struct ExportChoice : TransferChoice {
    QString slipText;   // as typed
    bool speedE = false;
    bool easiest = false;
    QString cdslUser;   // header user id, up to 6 characters
    QDateTime now;      // the NSDL header's date and time; invalid: today at the current time
};

struct ExportResult {
    qint64 batchNo = 0;  // 0: nothing selected, no file, no number taken
    QString path;
    int rows = 0;
};

// Writes the selected moves as one file, numbered from the BATCH counter in one transaction
// with the marks of exported "BTOC" moves: NSDL for "NTON"/"NTOC", CDSL for "CTOC"/"CTON".
// Nothing selected (or another batch type): nothing written. Refuses (supv::Refusal) a value
// that does not fit its field.
ExportResult exportTransfers(Session& session, const ExportChoice& choice);

// What the exports of a depository transfer file share (this tab's and the bulk transfer
// export's): the file options of the choices, the file written under the next BATCH number, and
// its file errors told as refusals.
struct FileChoice {
    QString batchType, exportType, slipText;
    bool speedE = false;
    bool easiest = false;
    QDateTime now;  // invalid: today at the current time
    QString cdslUser;
};

// The options of the file; for a CDSL batch the maker and checker ids of the settings.
depository::TransferFileOptions transferFileOptions(Session& session, bool nsdl, const FileChoice& c);
template <class Choice>
depository::TransferFileOptions transferFileOptions(Session& session, bool nsdl, const Choice& c)
{
    return transferFileOptions(session, nsdl, FileChoice{c.batchType, c.exportType, c.slipText, c.speedE, c.easiest, c.now, c.cdslUser});
}

// Runs an export: a DepositoryFileError (an empty id setting, a value that does not fit its
// field) becomes a kit::Refusal with its text.
void refusingFileErrors(const std::function<void()>& run);

// The file `write` writes under the next BATCH number (the path, empty when there is nothing
// to write), in one transaction with what it marks.
batch_counters::NumberedFile writeBatchFile(Session& session, const batch_counters::PlacedWriter& write);

// The same, its number and path put in `result`, whose rows count nothing when no number was
// taken.
template <class Result>
void writeBatchFile(Session& session, Result& result, const batch_counters::PlacedWriter& write)
{
    const batch_counters::NumberedFile file = writeBatchFile(session, write);
    result.batchNo = file.number;
    result.path = file.path;
    if (!result.batchNo) result.rows = 0;
}

}  // namespace tamvex::movement
