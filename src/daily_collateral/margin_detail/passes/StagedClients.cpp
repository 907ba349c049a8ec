#include "daily_collateral/margin_detail/passes/StagedClients.h"

#include "core/session/Session.h"
#include "daily_collateral/allocation/BulkRows.h"

namespace tamvex::daily {

using namespace allo;

namespace {

QString requirementCol(Seg s) { return s == FO ? QStringLiteral("NFO") : segCode(s); }

// FO_A to BCOM_A and their cash columns hold paise; SLB's pair keeps the amount as set.
QVariant passValue(Seg s, Money m) { return columnValue(m == kUnset || s == SLB ? m : toPaise(m)); }

}  // namespace

QStringList stagedClientColumns(StagingRun run)
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    for (Seg s : kFoFirst) cols << requirementCol(s);
    cols << QStringLiteral("EARLY");
    for (Seg s : kFoFirst) cols << segCode(s) + QStringLiteral("_PLG");
    cols << QStringLiteral("COM_PLG") << QStringLiteral("DEPO");
    for (Seg s : kFoFirst) cols << requirementCol(s) + QStringLiteral("_D");
    for (Seg s : kFoFirst) cols << segCode(s) + QStringLiteral("_CASH");
    cols << QStringLiteral("BANK_CASH") << QStringLiteral("DEPO_D");
    if (run == StagingRun::ClientEod) cols << QStringLiteral("CLR_BAL");
    for (Seg s : kFoFirst) cols << segCode(s) + QStringLiteral("_A") << segCode(s) + QStringLiteral("_CASH_A");
    cols << QStringLiteral("BANK_D") << QStringLiteral("BANK_A") << QStringLiteral("BANK_CASH_A") << QStringLiteral("DEPO_REM");
    return cols;
}

qint64 writeStagedClients(Session& session, const QDate& date, const StagedClients& rows, StagingRun run)
{
    const bool eod = run == StagingRun::ClientEod;
    BulkRows out(session.db(), session.table(eod ? QStringLiteral("ALLOCATION_COLL_MRG") : QStringLiteral("ALLOCATION_MRG")),
                 stagedClientColumns(run));
    for (const StagedClient& c : rows) {
        out.put(date);
        out.put(c.clientCd);
        for (Seg s : kFoFirst) out.put(rupees(c.req[s]));
        out.put(rupees(c.early));
        for (Seg s : kFoFirst) out.put(rupees(c.plg[s]));
        out.put(rupees(c.comPlg));
        out.put(rupees(c.depo));
        for (Seg s : kFoFirst) out.put(rupees(c.uncovered[s]));
        for (Seg s : kFoFirst) out.put(columnValue(c.cash[s]));
        out.put(rupees(c.bankCash));
        out.put(rupees(c.depoD));
        if (eod) out.put(rupees(c.clrBal));
        for (Seg s : kFoFirst) {
            out.put(passValue(s, c.alloc[s]));
            out.put(passValue(s, c.cashLeft[s]));
        }
        for (int i = 0; i < 3; ++i) out.put(QVariant());
        out.put(columnValue(c.depoRem));
        out.add();
    }
    return out.finish();
}

}  // namespace tamvex::daily
