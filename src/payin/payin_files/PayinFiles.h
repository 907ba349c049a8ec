// The files the pay-in screen writes from a settlement's allocated pay-in rows (BENPAYIN):
// the NSDL pay-in ("904A") and early pay-in ("912A") instruction files, the BSE early pay-in
// file with its copy of the settlement's rows, and the depository CSV file.
//
// Each export checks the boxes it needs, selects its rows in one query and writes nothing when
// none qualifies (lines 0). The NSDL and BSE files take the back office's BATCHNO counter in
// one transaction with the file: the number moves on only when the file is in place.
#pragma once

#include <QDate>
#include <QString>

#include "core/screen/ScreenSupport.h"

namespace tamvex {
class Session;
}

namespace tamvex::payin_files {

// What the exports read of the pay-in screen.
struct PayinBoxes {
    QString settNo;            // Combo1 "Sett No"
    QString execDate;          // Text9 "Exec. Date", dd-mm-yyyy
    QString path;              // Text12 "Export File Path"
    QString refNo;             // Text8 "Ref No."
    QString client;            // Text3 "Client": a beneficiary code, or empty for all
    bool consolidate = false;  // Check2 "Consolidate ISIN"
    bool newFormat = false;    // chknewformatexport "new format export"
    QString pickedPath;        // the path the save dialog gave last: the dialog asked about replacing it
    bool operator==(const PayinBoxes&) const = default;
};

// A box an export needs is empty or wrong: the message ("Validate") and the box to focus.
class BoxRefusal : public kit::Refusal {
public:
    BoxRefusal(const QString& text, QString box) : kit::Refusal(text), box_(std::move(box)) {}
    QString box() const { return box_; }

private:
    QString box_;
};

struct FileWritten {
    QString path;
    int lines = 0;        // records or data lines; 0: nothing qualified, no file written
    qint64 batchNo = 0;   // the BATCHNO number the file took (NSDL, BSE)
    QString copyTable;    // BSE: the table that now holds the settlement's pay-in rows
    bool kept = false;    // the file exists and the user did not want it replaced: nothing written
};

// "File Exported Successfully : <path>" and the lines written, or what was not written.
inline constexpr const char* kExported = "File Exported Successfully";
// The message of an export that found no row to write.
QString nothingQualified(const QString& settNo);

// "Export(F12)": the NSDL pay-in file at "Export File Path" (older or newer content).
FileWritten exportNsdlPayin(Session& session, const PayinBoxes& boxes);
// "Early Payin(NSDL)": the NSDL early pay-in file at "Export File Path".
FileWritten exportNsdlEarlyPayin(Session& session, const PayinBoxes& boxes);

// "BSE Early Payin": E<member of station B><last 3 of the settlement>01.EPN in the program
// folder; then the settlement's pay-in rows are copied into the table named like the
// settlement (replacing an earlier copy), all in the transaction that takes the number.
FileWritten exportBseEarlyPayin(Session& session, const PayinBoxes& boxes);
QString bseEarlyPayinFileName(const QString& memberId, const QString& settNo);
// One line of the BSE file; a quantity that does not fit 7 characters is refused.
QString bseEarlyPayinLine(const QString& memberId, const QString& nseSettNo, const QString& symbol,
                          const QString& client, double quantity, int row);

// "Csv Export": the depository CSV file at "Export File Path" with the suffix ".csv" (so the
// fixed-width pay-in file that Export(F12) wrote at that path is never written over).
FileWritten exportPayinCsv(Session& session, const PayinBoxes& boxes);
QString csvExportPath(const QString& path);
// "NORMAL" for NN, "T2T" for NW, else empty.
QString csvSettlementType(const QString& settNo);

// The export path the screen proposes for a settlement: PAYIN_<settlement>.txt in the
// program folder; the picker's proposed name is the same file name.
QString proposedPayinFileName(const QString& settNo);

}  // namespace tamvex::payin_files
