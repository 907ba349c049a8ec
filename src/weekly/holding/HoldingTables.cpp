#include "weekly/holding/HoldingTables.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "weekly/exports/ExportReportsTables.h"

namespace tamvex::holding {

const OwnTable kHoldExp{"HOLD_EXP", exports::kHoldingRowLayout, {}, "Holding Statement"};
const OwnTable kHoldTm{"HOLD_TM", exports::kHoldingRowLayout, {}, "Holding Statement"};

void insertHoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day,
                       const std::vector<HoldingLine>& lines)
{
    auto rows = db.bulkInsert(table, {"MEM_PAN", "TDATE", "MEMBERACNO", "TYPE", "SHORTNM", "PAR_NAME", "ITAXNO", "ISINCODE",
                                      "SEC_TYPE", "PLEDGE", "FREEBAL", "TOTAL"});
    for (const HoldingLine& l : lines)
        rows->add({memberPan, day, l.memberAcNo, l.type, l.shortNm, l.parName, l.itaxNo, l.isin, l.secType, l.pledge, l.free, l.total});
    rows->finish();
}

void replaceDayTable(Session& session, const OwnTable& table, const QString& memberPan, const QDate& day,
                     const std::vector<HoldingLine>& lines)
{
    Db& db = session.db();
    const QString name = session.table(QLatin1String(table.name));
    Transaction tx(db);
    replaceRows(session, RunName{QStringLiteral("the holding statement"), {}}, name, {});
    insertHoldingRows(db, name, memberPan, day, lines);
    tx.commit();
}

}  // namespace tamvex::holding
