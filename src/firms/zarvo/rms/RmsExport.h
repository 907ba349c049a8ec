// The risk management system's files: Stock_detail.txt (the pledged holdings per client and
// ISIN, in eight fields or, as "STOCK1", ten) and DEPOSIT.txt (the money balance per code),
// written into the program folder.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::rms {

enum class RmsFile { Stock, Stock1, Deposit };

struct RmsExportOptions {
    RmsFile type = RmsFile::Stock;
    bool noElmVar = false;  // Check1 "No ELM Var"
    QDate holdingDate;      // the day the screen opened
    QString rateDate;       // Text4, dd-mm-yyyy
};

// The file's full path (Stock_detail.txt or DEPOSIT.txt in the program folder).
QString rmsFilePath(Session& session, RmsFile type);

// Writes the file and says so ("File Exported Successfully : <path>" and its lines); "Rate Date Is Missing" for a
// stock file without a rate date, "No Record Found!" when nothing is found (no file is
// written then). Returns the lines written.
int exportRmsFile(Session& session, const RmsExportOptions& options);

}  // namespace tamvex::zarvo::rms
