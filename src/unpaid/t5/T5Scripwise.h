// The unpaid-securities screen's T5 ageing (newageing_RL, and newageing that nothing runs) on
// the shared T5 debit steps, and the "T5 Scripwise Detail" report of its parts.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "platform/db/Db.h"
#include "securities/t5/T5Profile.h"

namespace tamvex {

class Session;

namespace unpaid {

struct AgeingOptions {
    QDate payin;     // the ageing date
    QString client;  // one client, or empty for all
    QString ignore;  // client codes left out, split at each comma and taken as typed
    std::function<void(const QString&)> caption;  // the status line, from the second step on
};

// This connection's T5DEBIT and T5DEBIT_DETAIL computed for the pay-in date; returns the
// clients in debit.
qint64 ageT5Debits(Session& session, const AgeingOptions& options,
                   t5::UnpaidLedger ledger = t5::UnpaidLedger::ClearBalance);

// "T5 Scripwise Detail": the last ageing's parts of the clients in PARTYMST (of one client when
// set), columns CODE, TR_CODE, SCRIP, SH_SYMBOL, T5_DEBIT; by client, then part, an empty
// part sorting as "A".
Result t5ScripwiseReport(Session& session, const QString& client);

}  // namespace unpaid
}  // namespace tamvex
