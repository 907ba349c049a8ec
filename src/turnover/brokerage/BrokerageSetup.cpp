#include "turnover/brokerage/BrokerageSetup.h"

#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex::brokerage {

namespace {

const OwnColumns kPartyBrokDisc{"PARTYMST", "BROK_10_DISC VARCHAR2(1)"};
const OwnColumns kBrokBillingBasis{"PARAMETERS", "BROK_BILLING_P VARCHAR2(20)"};

const char* const kDateBasisTypes = "'NN', 'NA', 'NW', 'NG', 'NU', 'BG', 'BU', 'BR', 'BA', 'BO', 'MN', 'MA', 'MW', 'NP'";

}  // namespace

void ensureBrokerageColumns(Session& session)
{
    ensureColumns(session, kPartyBrokDisc);
    ensureColumns(session, kBrokBillingBasis);
    ensureParaOptions(session);  // the financial year's read takes INCL_CLOSED with it
}

BrokerageParameters loadBrokerageParameters(Session& session)
{
    Db& db = session.db();
    BrokerageParameters p;
    if (const auto r = db.first(QStringLiteral("SELECT BROKONCUST FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA")))))
        if (!r->text(0).isEmpty()) p.brokOnCust = r->text(0);
    if (const auto r = db.first(QStringLiteral("SELECT BROK_BILLING_P FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARAMETERS")))))
        p.dateBasis = r->text(0) == QLatin1String("DateRange");
    return p;
}

QStringList stationSettlements(Session& session, const QString& stationCode)
{
    QStringList out;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE :P"
                                                         " ORDER BY PERIODFROM DESC NULLS LAST, SETTNO")
                                              .arg(session.table(QStringLiteral("SETTFILE"))),
                                          {{QStringLiteral("P"), stationCode + QLatin1Char('%')}}))
        out << r.text(0);
    return out;
}

QString todaysSettlement(Session& session, const QString& stationCode, const QDate& today)
{
    const auto r = session.db().first(
        QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE :P AND PERIODFROM = :D AND SUBSTR(SETTNO, 1, 2) IN ('NG', 'BG', 'MN')"
                       " ORDER BY SETTNO DESC LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("P"), stationCode + QLatin1Char('%')}, {QStringLiteral("D"), today}});
    return r ? r->text(0) : QString();
}

QStringList dateSettlements(Session& session, const QString& stationCode, const QDate& date)
{
    QStringList out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE :P AND PERIODFROM = :D AND SUBSTR(SETTNO, 1, 2) IN (%2)"
                            " ORDER BY SETTNO")
                 .arg(session.table(QStringLiteral("SETTFILE")), QLatin1String(kDateBasisTypes)),
             {{QStringLiteral("P"), stationCode + QLatin1Char('%')}, {QStringLiteral("D"), date}}))
        out << r.text(0);
    return out;
}

SettlementSetup settlementSetup(Session& session, const QString& settNo, const QString& brokOnCust, FirmList list)
{
    SettlementSetup s;
    if (const auto r = session.db().first(QStringLiteral("SELECT PERIODFROM, PERIODTO FROM %1 WHERE SETTNO = :S")
                                              .arg(session.table(QStringLiteral("SETTFILE"))),
                                          {{QStringLiteral("S"), settNo}})) {
        s.periodFrom = r->date(0);
        s.periodTo = r->date(1);
    }
    s.forcedDelivery = forcesDelivery(settNo);
    s.tradeTable = tradeTableFor(session.gCompanyName, brokOnCust, settNo, list);
    return s;
}

QString nextSettlementShown(Session& session, const QString& settNo)
{
    if (settNo.mid(1, 1) != QLatin1String("R")) return {};
    const auto r = session.db().first(QStringLiteral("SELECT CLGRATEAPPLIED FROM %1 WHERE STN_CODE = :S")
                                          .arg(session.table(QStringLiteral("STNMAST"))),
                                      {{QStringLiteral("S"), settNo.left(1)}});
    if (!r || r->text(0) != QLatin1String("Y")) return {};
    return nextSettlementNumber(settNo);
}

}  // namespace tamvex::brokerage
