// What a run of the client statements of funds and securities takes from the screen
// "Financial and Holding Format" (FIN_HOLD): the period, the client range and group, the
// fourteen options, the member's pool accounts and the clearing corporations' names.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex::statements {

// The names the fund statements print for each segment (FIN_PARA).
struct ClearingNames {
    QString cm = QStringLiteral("NCL");       // CM
    QString fo = QStringLiteral("NCL");       // FO
    QString mcx = QStringLiteral("MCXCCL");   // MCX
    QString ncdex = QStringLiteral("NCCL");   // NCDEX
    QString icex;                             // ICEX
    QString curr = QStringLiteral("NCL");     // CURR (kept, printed nowhere)

    bool operator==(const ClearingNames&) const = default;
};

// The member's demat accounts of the holding parameters, as the screen shows them.
struct PoolAccounts {
    QString coll, cmColl;
    QString nNpool, nCpool, bNpool, bCpool, mNpool, mCpool;
};

struct StatementOptions {
    QDate from, to;    // Text1, Text2: the period, both days included
    QDate clearDate;   // Text3: the date of the clear balance (a copy of the to date)
    QDate yearStart;   // Text4: start of the one-year trading window; invalid: no trade counts
    QString codeFrom, codeTo;  // Text5, Text6 as typed: a range when codeFrom is not empty
    QString group;             // Combo3: GROUPLEVEL1; empty: every group
    QString ignoreCodes;       // Text7: codes whose fund rows are left out (cut at commas)

    bool includeMargin = false;       // Check1 "Include MarginAccount"
    bool includeFdr = false;          // Check2 "Include FDRAccount"
    bool includeEpi = false;          // Check3 "Include EPIAccount"
    bool panMandatory = false;        // Check4 "PAN Mandotary"
    bool includeClosed = false;       // Check5 "Include Closed A/C"
    bool emailMandatory = false;      // Check6 "EMAIL Mandotary"
    bool ignoreMargin = false;        // Check7 "Ignore Margin"
    bool settlementCodes = false;     // Check8 "Include Settlement Code"
    bool onlyBlankEmail = false;      // Check9 "Only Blank Email Code"
    bool multipleFolder = false;      // Check10 "Multiple Folder"
    bool uccOnly = false;             // Check11 "UCC CODE ONLY"
    bool ignoreDisabledZero = false;  // Check12 "Only Ignore Disable with 0 Bal"
    bool financialReporting = false;  // Check13 "Financial Reporting Code"
    bool unexported = false;          // Check14 "UnExported Code"

    PoolAccounts accounts;
    ClearingNames clearing;
};

}  // namespace tamvex::statements
