// The two imports of the daily report screens: the approved securities list
// (STOCKAPPROVED, with the scrip codes filled from the scrip master) and the option
// mark-to-market file of a report date (EN_OPTMTM). Each runs in one transaction; every field
// is read by its column, a line whose fields do not read is rejected and the others are
// stored, the rejected lines reported with their count and reasons, and an import that
// stores nothing leaves the table as it was (a file without a data line says so).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::daily {


struct ImportOutcome {
    enum class Refused { No, File, Date };
    Refused refused = Refused::No;  // the box whose check failed (its message was shown)
    bool imported = false;  // something was stored and committed
    qint64 lines = 0;  // lines read, empty ones not counted
    qint64 stored = 0;
    qint64 rejected = 0;
    QStringList rejections;  // "line N: reason", the first few
    QStringList duplicates;  // ISINs that more than one scrip carries (approved securities)
};

// Import of the approved securities file (SEGMENT, ISIN, OPMQTY, MWPERMITQTY, FLAG,
// APPROVED, FROMDATE, TODATE per line; no header). Replaces the rows of every period
// (FROM_DATE, TO_DATE) of the lines it stores, then fills the blank scrip codes; a line
// without both dates or without its ISIN is rejected. Shows "File Name is  Missing or
// Invalid!" for a missing file, "File imported Successfully" and the counts after the
// commit, that the file has no data lines, or the rejected lines. `counter` receives lines
// read as they go and, last and still before the commit, the number of stored lines plus
// one; a counter that throws (the screen closed meanwhile) leaves the table as it was.
ImportOutcome importApprovedSecurities(Session& session, const QString& path,
                                       const std::function<void(qint64)>& counter = {});

// Gives the rows of STOCKAPPROVED without a scrip code the SH_CODE of the scrip master row
// with the same ISIN: an "EQ" scrip first, else a scrip of another series, else one without a
// series. An ISIN that two scrips of the chosen kind carry keeps no code and is named in the
// result ("INE000A01010: A1, A2").
QStringList fillBlankScripCodes(Session& session);

// "Update Blank Scrip": the fill, then "Updated Successfully" (and the duplicates, if any).
void updateBlankScrip(Session& session);

// Import of the option mark-to-market file for the report date `dateText` (Text1,
// dd-mm-yyyy): fields 2, 4, 5, 6, 7 and 14 of each line give CODE, SYM, EXPDATE, STK, OP and
// VALUE, under the segment "NFO" (fields after the 14th are not read; a line without its
// CODE is rejected). Replaces the date's rows. Checks the file, then the date
// ("Date is  Missing !", "Invalid Date").
ImportOutcome importOptionMtm(Session& session, const QString& path, const QString& dateText,
                              const std::function<void(qint64)>& counter = {});

}  // namespace tamvex::daily
