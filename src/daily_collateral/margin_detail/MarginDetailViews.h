// "Show" and "E&xport " of the margin detail: the three views of a business date and the
// export file's name.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

enum class MarginView {
    FirstPass,         // ALLOCATION_MRG of the date, every column, by client
    RemainingDeposit,  // ALLOCATION_MRG_1 of the date whose DEPO_REM is not 0, every column, by client
    RemainingCash,     // one row: per segment and the bank, the cash no pass used
};

// "Deposit Remaining" wins over "Cash Remaining"; neither: the first pass.
MarginView marginViewOf(bool depositRemaining, bool cashRemaining);

struct MarginViewQuery {
    QString sql;
    Binds binds;
};

// The view's query for the date, on the owner's tables (made sure of first). Remaining cash:
// CM_CASH_A, FO_CASH_A ... SLB_CASH_A, BANK_CASH_A, each the least of the date's figures
// that are not empty: the least S_CASH_A of ALLOCATION_MRG_1 and of ALLOCATION_MRG, the
// least S_CASH_B of ALLOCATION_PRO and S_CASH of CASH_ALLOCATE; for the bank the least
// BANK_CASH_A of ALLOCATION_MRG_1, BANK_CASH of ALLOCATION_MRG and BANKBALANCE of
// CASH_ALLOCATE (ALLOCATION_PRO holds no bank figure). Empty when every figure is.
MarginViewQuery marginViewQuery(Session& session, MarginView view, const QDate& date);

// The export's file name, Margin_ddmmyyyy.xlsx, from the date box's text with every "-" removed.
QString marginExportName(const QString& dateText);

}  // namespace tamvex::daily
