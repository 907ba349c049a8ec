#include "movement/holding_block/HoldingBlock.h"

#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::movement {

namespace {

QString part(const QString& text) { return text.leftJustified(10, QLatin1Char(' '), true); }

QDate dateOf(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

QString beneficiaryItem(const Beneficiary& account)
{
    return part(account.dpCode) + QLatin1Char(' ') + part(account.dpAccount) + QLatin1Char(' ') + part(account.clientCode);
}

std::vector<Beneficiary> beneficiaries(Session& session)
{
    std::vector<Beneficiary> out;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT DPCODE, DPACNO, CLIENTCD FROM %1"
                                                 " WHERE ACCOUNT_TYPE = 'Benf A/c' AND DPCODE IS NOT NULL AND DPACNO IS NOT NULL"
                                                 " ORDER BY DPCODE, DPACNO, CLIENTCD")
                                      .arg(session.table(QStringLiteral("SUBCLIENT"))));
    while (r.next()) out.push_back({r.row().text(0), r.row().text(1), r.row().text(2)});
    return out;
}

QDate latestShortReportDate(Session& session)
{
    return dateOf(session.db().scalar(
        QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(session.table(QStringLiteral("SHORT_RPT_CLIENT")))));
}

bool hasShortReport(Session& session, const QDate& date)
{
    return date.isValid() && session.db()
                                 .first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1")
                                            .arg(session.table(QStringLiteral("SHORT_RPT_CLIENT"))),
                                        {{QStringLiteral("D"), date}})
                                 .has_value();
}

QDate closeRateDate(Session& session, const QDate& holdingDate)
{
    if (!holdingDate.isValid()) return {};
    // The closing-rate dates are those of RATEFILE's rows.
    return dateOf(session.db().scalar(QStringLiteral("SELECT MAX(RDATE) FROM %1 WHERE RDATE <= :D")
                                          .arg(session.table(QStringLiteral("RATEFILE"))),
                                      {{QStringLiteral("D"), holdingDate}}));
}

QDate latestMtfDate(Session& session)
{
    return dateOf(session.db().scalar(
        QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE TOT_QTY <> 0").arg(session.table(QStringLiteral("MTF_DETAIL")))));
}

QString cdslUser(Session& session)
{
    const QString user =
        session.db().scalar(QStringLiteral("SELECT CDSLUSERID FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA")))).toString();
    return user.isEmpty() ? QStringLiteral("DPADM") : user;
}

void ensureMovementTable(Session& session) { ensureTable(session, kDematLgrPoa); }

}  // namespace tamvex::movement
