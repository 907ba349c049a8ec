#include "balance_report/screens/BalanceStart.h"

#include "balance_report/tables/BalanceTables.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::balance {

BalanceScreenState startBalanceReport(Session& session)
{
    for (const OwnTable* t : {&kEnBalRatio, &daily::kSelfCc, &kEnBalRatioCl}) ensureTable(session, *t);
    LoadSeparateDatabases(session);
    BalanceScreenState st;
    daily::loadReportSwitches(session, st.proClient);
    st.ledgerTable = session.gClientPostingDate == QLatin1String("Y") ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_REAL");
    st.commodity = session.gDbMode == QLatin1String("COM");
    st.exchItems = {QStringLiteral("NCL"), QStringLiteral("ICCL")};
    if (st.commodity) {
        st.exchItems << QStringLiteral("MCX") << QStringLiteral("NCDEX");
        st.exchText = QStringLiteral("MCX");
        const QVariant memid = session.db().scalar(
            QStringLiteral("SELECT MAX(MEMID) FROM %1 WHERE EXCHANGE = 'MCX'").arg(session.table(QStringLiteral("SELFCC"))));
        st.memberId = memid.isNull() || memid.toString().isEmpty() ? QStringLiteral("PRO") : memid.toString();
    } else {
        st.exchText = QStringLiteral("NCL");
        st.memberId = GetMemberId(session, QStringLiteral("N"));
    }
    st.rplgWithinFinBal = !session.companyLike(QStringLiteral("KAVR"));
    return st;
}

DerivedDates deriveDates(Session& session, const QDate& date)
{
    DerivedDates out;
    if (!date.isValid()) return out;
    const QString bills = session.gDbMode == QLatin1String("COM") ? QStringLiteral("COBILL") : QStringLiteral("FOBILL");
    if (Catalog(session.db()).tableExists(session.USER, bills)) {
        const QString sql = QStringLiteral("SELECT MAX(BDATE) FROM %1 WHERE BDATE < :D").arg(session.table(bills));
        const auto before = [&](const QDate& d) {
            const auto r = session.db().first(sql, {{QStringLiteral("D"), d}});
            return r ? r->date(0) : QDate();
        };
        const QDate t1 = before(date);
        if (t1.isValid()) {
            out.mtmT1 = t1.toString(QStringLiteral("dd-MM-yyyy"));
            const QDate ucc = before(t1);
            if (ucc.isValid()) out.ucc = ucc.toString(QStringLiteral("dd-MM-yyyy"));
        }
    }
    QDate day = date;
    for (int i = 0; i < 5; ++i) day = kit::boxDate(NextWorkingDay(session, day, 1));
    out.fifthWorkingDay = day.toString(QStringLiteral("dd-MM-yyyy"));
    return out;
}

}  // namespace tamvex::balance
