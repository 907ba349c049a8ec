// The Easiest CDSL on-market upload: per CDSL client and ISIN, the net quantity allocated on
// an execution date (DEMAT_ALLOCATION) as one type-5 instruction to the clearing member's
// pool account for the allocation settlement, numbered from the BATCH counter; optionally
// handed to the installation's encryption program.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::payin_easiest {

// The encryption program (default: Encrypt.exe in the program folder), run with the file's
// path as its one argument and waited for up to the time-out.
inline constexpr const char* kEncryptProgramKey = "Programs/Encrypt";
inline constexpr int kEncryptTimeoutMs = 5 * 60 * 1000;
QString encryptProgram(Session& session);

// The entries of the "Reason" box, in order.
QStringList reasonEntries();
// The market type code of a settlement type ("NN" -> "00"); empty for one outside the table.
QString marketTypeCode(const QString& settNo);
// "12" "11" (NSE) or "11" "10" (BSE), the market type code and the exchange's number.
QString settlementIdentifier(const QString& settNo, const QString& nseSettNo);

// The proposal made when the screen opens and when "Common Batch" is clicked: BATCH made when
// missing, the number the next file would take and the file named with it in the program
// folder: 18<CDSL pool id>.<ddMMyyyy>.<number, 5 digits>. Refuses (supv::Refusal) when the
// pay-in settlement's station has no CDSL account.
struct UploadProposal {
    qint64 batchNo = 0;
    QString batchText;  // 5 digits at least
    QString file;
    QString poolId;  // of the pay-in settlement's station
    QDate date;      // the workstation's date in the name
};
UploadProposal proposeUpload(Session& session, const QString& payinSettNo);

struct EasiestOptions {
    QString execDate;          // Text2 "Exec. Date", dd-mm-yyyy
    QString reason;            // cmbreason, as chosen or typed
    QString file;              // Text4 "File"
    UploadProposal proposal;   // when "File" still holds the proposed file, the file is named
                               // with the number drawn at export
    bool commonBatch = true;   // Check1: unticked, "No Data Found" when nothing is allocated
    bool encrypt = false;      // Check2
    QString allocationSettNo;  // the allocation screen's settlement (session.gDematAllocationSettNo)
};

struct EasiestResult {
    QString path;
    int records = 0;  // 0: nothing written
    qint64 batchNo = 0;
    QString message;  // what the screen shows
};

// Writes the file (nothing when no instruction qualifies) and advances BATCH in one unit.
// Refusals (supv::Refusal, or payin_files::BoxRefusal naming the box) change nothing.
EasiestResult exportEasiest(Session& session, const EasiestOptions& options);

}  // namespace tamvex::payin_easiest
