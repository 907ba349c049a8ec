// The twelve columns every long-term trade table starts with (LONGTERM, LONGTERM_OP and the
// FIFO work table LONGTERMTEMP_M), in the order their rows are read and written.
#pragma once

#include <QStringList>

namespace tamvex::gains {

// TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE, TRN_BALQTY,
// BADLA_RATE, TRANS_FLAG, TRN_SDATE, BROKTYPE, DAYS.
const QStringList& longTermRowColumns();

}  // namespace tamvex::gains
