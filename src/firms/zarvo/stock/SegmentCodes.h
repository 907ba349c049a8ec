// The segment code of a DEMATLGR_FO row, from its SEGMENT and EXCHANGE_NEW. The Zarvo
// listings map the ledger's segment texts differently; each variant is written once here.
#pragma once

#include <QString>

namespace tamvex::zarvo::stock {

enum class SegmentMap {
    // By the first two letters upper-cased: "CO" the row's EXCHANGE_NEW, else "MCX"; "FU"
    // and "AL" "FO"; "CU" "CD"; anything else SEGMENT as stored (holding snapshot, detail,
    // mismatch, NSDL/CDSL listing).
    Ledger,
    // Whole values: "AL" and "Futures & options" "FO"; "Currency Derivatives" "CD";
    // "Commodity Derivatives" and "CO" the row's EXCHANGE_NEW; else SEGMENT (approval
    // rows, risk view).
    Approval,
    // Empty, "FO" or beginning "AL"/"FU": "NFO"; "CD" or beginning "CU": "NSE-SX";
    // beginning "CO": EXCHANGE_NEW; else SEGMENT (pledged-stock snapshot).
    StockList,
};

// A table of a fixed schema ("SYSADM", "COMM", "CURR"), as these listings name them.
QString fixedTable(const char* schema, const char* table);
inline QString sys(const char* table) { return fixedTable("SYSADM", table); }

// The SQL expression over the ledger row of `alias`.
QString segmentCode(SegmentMap map, const QString& alias = QStringLiteral("D"));

}  // namespace tamvex::zarvo::stock
