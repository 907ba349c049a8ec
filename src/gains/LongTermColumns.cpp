#include "gains/LongTermColumns.h"

namespace tamvex::gains {

const QStringList& longTermRowColumns()
{
    static const QStringList c = {
        QStringLiteral("TRN_SCRIP"),  QStringLiteral("TRN_SYMBOL"), QStringLiteral("TRN_DATE"),
        QStringLiteral("TRN_CLIENTCD"), QStringLiteral("TRN_QTY"),  QStringLiteral("TRN_MKTRATE"),
        QStringLiteral("TRN_BALQTY"), QStringLiteral("BADLA_RATE"), QStringLiteral("TRANS_FLAG"),
        QStringLiteral("TRN_SDATE"),  QStringLiteral("BROKTYPE"),   QStringLiteral("DAYS")};
    return c;
}

}  // namespace tamvex::gains
