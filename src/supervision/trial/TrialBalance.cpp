#include "supervision/trial/TrialBalance.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "supervision/collateral/CollateralBalances.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/collateral/EpiMtfBalances.h"
#include "supervision/TableCreate.h"
#include "supervision/trial/CommodityBalances.h"
#include "supervision/trial/SecuritiesValuation.h"
#include "supervision/trial/TrialComposer.h"

namespace tamvex {

namespace trial_frame {

bool commodityMode(const Session& session) { return session.gDbMode == QLatin1String("COM"); }

// The run's options: an empty margin date means the As On Date.
TrialOptions withDates(const TrialOptions& options)
{
    TrialOptions run = options;
    const QDate day = options.balance.asOnDate;
    for (QDate* d : {&run.balance.marginDate, &run.currMarginDate, &run.comMarginDate})
        if (!d->isValid()) *d = day;
    return run;
}

}  // namespace trial_frame

using trial_frame::commodityMode;
using trial_frame::withDates;

TrialQuery chooseTrialQuery(const Session& session, const TrialOptions& options)
{
    if (commodityMode(session)) return TrialQuery::Group3_Com;
    if (options.stockRplgExchWise) return TrialQuery::Group3TrialQuery_03;
    if (options.newFormat20200601 || options.balance.newFormat20220110) return TrialQuery::Group3TrialQuery_02;
    return TrialQuery::Group3TrialQuery;
}

void ensureTrialTables(Session& session)
{
    TABLECREATE(session);
    ensureTable(session, kSupervision);
    if (commodityMode(session)) return;
    for (const OwnTable* t : {&kSlbMg02, &kFoMarginMg17, &kMarginMg02, &kMarginBse, &kEnStockRplg, &kMarginClmg02})
        ensureTable(session, *t);
}

TrialStatement buildTrialQuery(Session& session, const TrialOptions& options, TrialQuery query)
{
    if (!options.balance.asOnDate.isValid()) throw DbError(QStringLiteral("Invalid As On Date"));
    const TrialOptions run = withDates(options);
    const BalanceOptions& b = run.balance;
    if (query == TrialQuery::Group3_Com) {
        FDRBGBAL_com(session, b);
        rebuildCommodityBalances(session, b);
    } else {
        session.gAsOnDate = b.marginDate.toString(QStringLiteral("dd-MM-yyyy"));
        refreshSecurities(session, run, b.marginDate);
        DRCRCODE(session, b);
        DRCRCODE_REAL(session, b);
        DRCRCODE_MARGIN(session, b);
        DRCRCODE_REAL_MARGIN(session, b);
        if (query != TrialQuery::Group3TrialQuery) {
            ECODEBAL(session, b);
            if (session.companyLike(QStringLiteral("ZAR"))) {
                FDRBGBAL(session, b);
            } else {
                FDRBGBAL_ALL(session, b);
                if (query != TrialQuery::Group3TrialQuery_01) MTFBAL(session, b);
            }
        }
    }

    return composeTrialStatement(session, run, query);
}

TrialStatement composeTrialStatement(Session& session, const TrialOptions& options, TrialQuery query)
{
    const TrialOptions run = withDates(options);
    trial::Composer c(session, run, query);
    trial::accountLines(c);
    trial::netBalanceLines(c);
    trial::clientMarginLines(c);
    trial::proBalanceLine(c);
    trial::proMarginLine(c);
    if (query == TrialQuery::Group3TrialQuery && run.beforeJune2020) trial::mg02Lines(c);
    trial::bankGroupLine(c);
    trial::collateralLines(c);
    return {c.statement(), c.binds()};
}

std::vector<TrialLine> readTrialLines(Session& session, const TrialStatement& statement)
{
    std::vector<TrialLine> lines;
    Result r = session.db().query(statement.sql, statement.binds);
    while (r.next()) {
        const Row& row = r.row();
        TrialLine line;
        line.ord = int(row.i64(0));
        line.gr = row.text(1);
        line.code = row.text(2);
        line.name = row.text(3);
        if (!row.isNull(4)) line.bal = row.num(4);
        lines.push_back(line);
    }
    return lines;
}

std::vector<TrialLine> CalcTrialBalance(Session& session, const TrialOptions& options)
{
    if (!options.balance.asOnDate.isValid()) throw DbError(QStringLiteral("Invalid As On Date"));
    ensureTrialTables(session);
    return readTrialLines(session, buildTrialQuery(session, options, chooseTrialQuery(session, options)));
}

}  // namespace tamvex
