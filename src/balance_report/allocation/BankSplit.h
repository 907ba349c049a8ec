// The broker's bank balance over the segments and, inside each, over the largest client
// shares (BAL_ALLO of EN_PEAKBAL_N): the part of a share that is bank money goes into BANK.
// Amounts are compared in paise; equal shares are taken by client code.
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

// Fills the date's EN_PEAK_UNALLO rows and sets BANK on EN_PEAKBAL_N, with BAL_FINAL the
// share less its bank part; runs inside the caller's transaction, after the date's
// EN_PEAK_UNALLO rows were removed.
void FINALALLO(Session& session, const QDate& date, const QDate& mtmT1);

}  // namespace tamvex::balance
