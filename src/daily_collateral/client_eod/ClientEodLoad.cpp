#include "daily_collateral/client_eod/ClientEodLoad.h"

#include "core/lookups/MasterLookups.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/master/CollateralMaster.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

bool commodityMode(const Session& s) { return s.gDbMode == QLatin1String("COM"); }

}  // namespace

ClientEodSetup loadClientEod(Session& session)
{
    ClientEodSetup out;
    ensureCollateralMaster(session);
    for (const OwnTable* t : {&kLatestMargin, &kCollMargin, &kEnSa, &kEnNmass, &kEnAsmotm}) ensureTable(session, *t);
    loadReportSwitches(session, out.proClient);
    out.marginIncrement = marginIncrementPercent(session).value_or(0);
    out.haircut = marginDetailHaircut(session);
    LoadSeparateDatabases(session);
    ensureTable(session, kSelfCc);
    ensureAllocationCollTables(session);
    const bool byPostingDate = session.gClientPostingDate.isEmpty() || session.gClientPostingDate == QLatin1String("Y");
    out.balanceTable = byPostingDate ? BalanceTable::Drcrcode : BalanceTable::DrcrcodeReal;
    if (commodityMode(session)) {
        out.exchItems = {QStringLiteral("NCL"), QStringLiteral("ICCL"), QStringLiteral("MCX"), QStringLiteral("NCDEX")};
        out.exchText = QStringLiteral("MCX");
        const QVariant memId = session.db().scalar(QStringLiteral("SELECT MEMID FROM %1 WHERE EXCHANGE = 'MCX' LIMIT 1")
                                                       .arg(session.table(QString::fromLatin1(kSelfCc.name))));
        out.memberId = memId.isNull() || memId.toString().isEmpty() ? QStringLiteral("PRO") : memId.toString();
    } else {
        out.exchItems = {QStringLiteral("NCL"), QStringLiteral("ICCL")};
        out.exchText = QStringLiteral("NCL");
        LoadStationDetails(session, QStringLiteral("N"));
        out.memberId = session.gMemberId;
    }
    out.clearWithEpi = session.companyLike(QStringLiteral("FENW"));
    return out;
}

std::optional<QDate> previousBillDate(Session& session, const QDate& date)
{
    const QString bills = commodityMode(session) ? QStringLiteral("COBILL") : QStringLiteral("FOBILL");
    if (!Catalog(session.db()).tableExists(session.USER, bills)) return std::nullopt;
    const QVariant v = session.db().scalar(QStringLiteral("SELECT MAX(BDATE) FROM %1 WHERE BDATE < :D").arg(session.table(bills)),
                                           {{QStringLiteral("D"), date}});
    if (v.isNull()) return std::nullopt;
    return v.toDate();
}

}  // namespace tamvex::daily
