// The net sell quantities of the "IMP" screen's frame "NET SELL QTY": the last file imported,
// kept in DEMAT_ALLO1 (kDematAllo1) for every workstation; the collateral release reads it
// when its "Net Sale Qty" box is ticked.
#pragma once

#include <QString>

#include "core/import/ImportCounts.h"
#include "core/schema/shared_tables/SecuritiesTables.h"

namespace tamvex {

class Session;

namespace unpaid {

// Makes sure DEMAT_ALLO1 has its layout.
void ensureNetSellTable(Session& session);

struct NetSellImportOptions {
    QString path;
    QString settno;  // SETTNO of every row (empty: none)
};

// The file's first line is a header, dropped whatever it holds; each following line gives
// date (dd-mm-yyyy), client, symbol, -, ISIN and quantity (fields after it are passed over).
// The whole file is read first: a missing file, one without a data line or a bad line is
// refused (kit::Refusal, naming the file and line) and the table keeps its rows. Then
// DEMAT_ALLO1's rows are replaced by the lines in one transaction, the table locked against
// another workstation's import. The data lines read and rows written.
kit::FileCounts importNetSell(Session& session, const NetSellImportOptions& o);

}  // namespace unpaid
}  // namespace tamvex
