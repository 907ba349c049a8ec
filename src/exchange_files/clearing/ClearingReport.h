// The clearing statement of the F&O segment (Cl_Report) and of the currency segment
// (CL_REP_CURR): the clearing files' imports, Calc into EN_CLEARING, the four reports with
// their CSV files, and the option-value margin posting. The currency twin works on the
// currency owner's tables and ledger; the client master of the statement and of the code
// mapping stays the owner's.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::clearing {

inline constexpr const char* kFoMenu = "cl_rep_ilv";
inline constexpr const char* kCurrencyMenu = "cl_curr";

extern const OwnTable kEnClearing;
extern const OwnTable kEnGsec;      // ACTUALCODE last (added to older layouts)
extern const OwnTable kEnGsecCurr;  // the currency screen's layout: ACTUALCODE third
extern const OwnTable kEnOpval;
extern const OwnTable kEnOpvalDt;

enum class Segment { FO, Currency };

// Where a segment's tables are: the schema of its own tables and ledger, and the names.
struct Place {
    QString schema;  // owner (or link) of the screen's tables, ledger and sequence
    QString clearing, gsec, opval, opvalDt, ledger, margin, bills, postingClients;
    QString parties;  // the owner's PARTYMST
    QString exchangeWord;  // "NFO" / "NSE"
    const OwnTable* gsecTable = nullptr;
};
Place placeOf(Session& session, Segment segment);

// The currency segment needs the currency back office (the NCUR link of SYSTEM.DBMAST):
// without it says so ("Validate") and answers false. Always true for F&O.
bool currencyReady(Session& session, Segment segment);

// Makes sure of EN_GSEC, EN_OPVAL, EN_CLEARING and EN_OPVAL_DT of the segment (the screen's load), and of the delivery
// margin column the program adds to the segment's margin table.
void ensureScreenTables(Session& session, Segment segment);
// The delivery margin column of the currency margins (the F&O one is the daily margin's).
extern const OwnColumns kCuMarginDelv;

enum class Outcome {
    Done,     // success told
    Nothing,  // nothing found: told, nothing written
    Refused,  // a "Validate" message said why; nothing changed
};

// "Calc" (showdata_bal): replaces the date's EN_CLEARING rows in one transaction.
Outcome showdata_bal(Session& session, Segment segment, const QString& dateText, qint64* rows = nullptr);

enum class Report { Margin, NetLiquidity, Collateral, OptionValue };

struct ReportOptions {
    Segment segment = Segment::FO;
    Report report = Report::Margin;
    QString dateText;
    QString code;  // "Code" (Margin, Net Liquidity, Net Option value)
    bool operator==(const ReportOptions&) const = default;
};

struct ReportQuery {
    QString title;
    QString sql;
    Binds binds;
};
ReportQuery reportQuery(Session& session, const ReportOptions& options);

// "Cl_Daily_Margin<code>_<ddmmyyyy>.csv" and its siblings ("Curr_" first for the currency).
QString exportFileName(const ReportOptions& options);

// "E&xport ": the report as a CSV file in the program folder (company name, title, an empty
// line, the headings, the rows). A report without rows says so and writes nothing.
Outcome exportReport(Session& session, const ReportOptions& options, QString* path = nullptr);

enum class FileType { SecPlg, OptvalSumm, OptvalDetail };

struct ImportOptions {
    Segment segment = Segment::FO;
    FileType type = FileType::SecPlg;
    QString fileName;
    QString dateText;
};

// SEC_PLG, OP_VAL, OP_VAL_DT: the whole file is read and checked first (numbers to their
// columns, the client code the row's key); a bad line is refused naming the file and line,
// and a file without a data line is refused as well: nothing is changed. The date's rows are
// then replaced in one transaction, with the file's client codes mapped to the back office's.
Outcome importClearingFile(Session& session, const ImportOptions& options, qint64* rows = nullptr);

struct PostOptions {
    Segment segment = Segment::FO;
    QString dateText;      // report date
    QString postDateText;  // "Posting Date"
    QString controlAc;     // "ControlAC"
    bool deletePosting = false;
};

// OPTVAL_MgnPost: one pair per client of the date's option-value detail, in one transaction;
// or, with deletePosting, removes the posting date's run.
Outcome OPTVAL_MgnPost(Session& session, const PostOptions& options, qint64* pairs = nullptr);

}  // namespace tamvex::clearing
