// The pledge valuation: for one depository account the client securities that stand pledged
// (pledge-account rows of the securities ledger) on an as-on date, per scrip, client and
// source and target account: gross, released and net quantity at the closing rate of the
// "NN" settlement that starts on the close-rate date, else the clearing rate of the "BR" one.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace pledge {

struct ValuationOptions {
    QDate asOn;            // invalid: no rows
    QDate closeRateDate;   // invalid: every rate 0
    QString dpId;          // the account looked for as the row's ACNO or DPCODE; empty: no rows
};

// "Pledge Holding Summary for the Financial Year : yyyy-yyyy" of the first PARA row.
QString valuationYearTitle(Session& session);
// "DP ID : <NSDL DP id>   DP CODE : <CDSL DP code>", the settings Firms/NsdlDpId and
// Firms/CdslDpCode (empty when not set: the title only shows them).
QString valuationDpTitle(Session& session);

// ISINCODE, SCRIPCD, SH_NAME, CLIENTCD, DPCODE, PAR_NAME, GROSS, UNPLEDGE, NET, RATE, VALUE.
Result pledgeValuationRows(Session& session, const ValuationOptions& o);

}  // namespace pledge
}  // namespace tamvex
