// The net sell quantities of the "IMP" screen's frame "NET SELL QTY": the last file imported,
// kept in DEMAT_ALLO1 (kDematAllo1) for every workstation; the collateral release reads it
// when its "Net Sale Qty" box is ticked.
#pragma once

#include <QString>

#include "core/schema/SecuritiesTables.h"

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
// date (dd-mm-yyyy), client, symbol, -, ISIN and quantity. The whole file is read first: a
// missing or empty file or a bad line is refused (supv::Refusal, naming the line) and the
// table keeps its rows. Then DEMAT_ALLO1's rows are replaced by the lines in one transaction,
// the table locked against another workstation's import. Returns the rows written.
qint64 importNetSell(Session& session, const NetSellImportOptions& o);

}  // namespace unpaid
}  // namespace tamvex
