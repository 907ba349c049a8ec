// The clearing corporation's daily collateral reports: the F&O report into SEC_PLEDGE, the
// cash report into CSEC_PLEDGE, the rows of the report date replaced in one transaction and
// the back-office CODE set from TMMASTER afterwards.
#pragma once

#include <QString>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::collateral {

enum class Segment { Fo, Cash };

struct CollateralImportOptions {
    Segment segment = Segment::Fo;
    QString path;      // Text1 (F&O) or Text2 (cash)
    QString dateText;  // Text4, dd-mm-yyyy
    // F&O: the number of data rows met so far (the screen shows it in Text2).
    std::function<void(qint64 rows)> counted = {};
};

// The date part of a report name ("F_12345_SEC_PLEDGE_05042024.csv" -> "05042024"):
// the fifth part at "_" without ".csv" (exact case); empty when the name has no fifth part.
QString reportNameDate(const QString& path);

// Runs one import and tells the user how it ended: "Not A valid File Name" / "Not A valid
// File Date" and a file without a row line ("Validate") change nothing; a bad line throws
// ImportError naming the file, line and field, and the run is rolled back; "File Successfully
// Imported" with the lines read and rows stored after the commit. True when imported.
bool importCollateralReport(Session& session, const CollateralImportOptions& options);

}  // namespace tamvex::zarvo::collateral
