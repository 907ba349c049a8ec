// The client fund ledger file Client_Fund_Ledger.txt: for a period, every client's opening
// balance and ledger movements, each line with the client's running balance, from the
// capital-market back office (with the clients' early pay-in accounts and the currency
// database's ledger) or from the commodity back office.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Session;

namespace exports {

inline constexpr const char* kFundLedgerFile = "Client_Fund_Ledger.txt";

struct FundLedgerOptions {
    QDate from, to;             // the period, both days included
    QString codeFrom, codeTo;   // "Code": a range when codeFrom is not empty
    QString group;              // "Group Des.": GROUPLEVEL1
    QString acGroup;            // "ACGROUP": a GROUPID of ACGROUP
    QString codes;              // "Multiple Code": only these clients (cut at commas)
    QString ignoreCodes;        // "Ignore Code": leave these clients out
    bool ignoreMargin = false;  // "Ignore Margin": no ledger rows of type "M"
    bool settlementList = false;  // "Include Settlement Code": only clients of SETTLEMENT_LIST
    bool includeEpi = false;    // "Include EPI Bal": the clients' early pay-in accounts too
    bool commodity = false;     // "COM Financial": the commodity back office
};

// Runs the statement, then writes the file into the folder (replacing it; UTF-16 with a
// byte-order mark, CR LF), streaming the lines. Returns the file's path, or empty text
// when the period has no ledger line (nothing is written then). A failure (DbError,
// TextFileError) leaves an earlier file as it was.
QString writeFundLedger(Session& session, const FundLedgerOptions& options, const QString& folder);

}  // namespace exports
}  // namespace tamvex
