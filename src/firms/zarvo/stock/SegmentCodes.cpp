#include "firms/zarvo/stock/SegmentCodes.h"

#include "platform/db/Names.h"

namespace tamvex::zarvo::stock {

QString fixedTable(const char* schema, const char* table) { return qualified(QLatin1String(schema), QLatin1String(table)); }

QString segmentCode(SegmentMap map, const QString& alias)
{
    const QString a = Ident(alias);
    switch (map) {
    case SegmentMap::Ledger:
        return QStringLiteral("CASE UPPER(SUBSTR(%1.SEGMENT, 1, 2)) WHEN 'CO' THEN NVL(%1.EXCHANGE_NEW, 'MCX')"
                              " WHEN 'FU' THEN 'FO' WHEN 'AL' THEN 'FO' WHEN 'CU' THEN 'CD' ELSE %1.SEGMENT END")
            .arg(a);
    case SegmentMap::Approval:
        return QStringLiteral("CASE WHEN %1.SEGMENT IN ('AL', 'Futures & options') THEN 'FO'"
                              " WHEN %1.SEGMENT = 'Currency Derivatives' THEN 'CD'"
                              " WHEN %1.SEGMENT IN ('Commodity Derivatives', 'CO') THEN %1.EXCHANGE_NEW ELSE %1.SEGMENT END")
            .arg(a);
    case SegmentMap::StockList:
        return QStringLiteral("CASE WHEN %1.SEGMENT IS NULL OR %1.SEGMENT = 'FO' THEN 'NFO'"
                              " WHEN UPPER(SUBSTR(%1.SEGMENT, 1, 2)) IN ('AL', 'FU') THEN 'NFO'"
                              " WHEN %1.SEGMENT = 'CD' OR UPPER(SUBSTR(%1.SEGMENT, 1, 2)) = 'CU' THEN 'NSE-SX'"
                              " WHEN UPPER(SUBSTR(%1.SEGMENT, 1, 2)) = 'CO' THEN %1.EXCHANGE_NEW ELSE %1.SEGMENT END")
            .arg(a);
    }
    return {};
}

}  // namespace tamvex::zarvo::stock
