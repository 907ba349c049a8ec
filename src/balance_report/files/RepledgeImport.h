// The clearing corporations' repledge and collateral files into EN_STOCKRPLG, one date and
// segment at a time. Nine layouts, picked by the file type ("CC01", "CC02", "WEB") and the
// segment ("NSE", "NFO", "NSE-SX", "MCX", "NCDEX", ...). Every line is read through its
// layout's fields (codes to their width, amounts to their column) before anything changes,
// and a file without a data line is refused; then the date and segment's rows are replaced, loaded through the bulk
// loader and linked to client accounts in one transaction. A refused line is named and
// nothing changes.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

struct RplgImportOptions {
    QString path;
    QDate date;
    QString segment;   // Combo1
    QString fileType;  // Combo3
    std::function<void(qint64 count)> progress;  // the running count of Text5
};

struct RplgImportResult {
    enum class Refused { None, File, Date, Line };
    Refused refused = Refused::None;
    qint64 rows = 0;   // rows loaded
    qint64 count = 0;  // what Text5 shows at the end: one more than the lines handled
};

// The whole import with its messages ("File imported Successfully" after the commit).
RplgImportResult importRepledgeFile(Session& session, const RplgImportOptions& options);

// The leading number of a field: blanks, a sign, digits and one point; 0 when none.
QString leadingNumber(const QString& field);

}  // namespace tamvex::balance
