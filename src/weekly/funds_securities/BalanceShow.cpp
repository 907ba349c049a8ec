#include "weekly/funds_securities/BalanceShow.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"
#include "supervision/TableCreate.h"
#include "weekly/funds_securities/BalanceRequest.h"
#include "weekly/funds_securities/FundsParameters.h"

namespace tamvex::fundsec {

ShowStepError::ShowStepError(const QString& text, int step)
    : std::runtime_error(text.toStdString()), text_(text), step_(step)
{
}

QString ShowStepError::message() const { return QStringLiteral("%1 - ErrorNo - %2").arg(text_).arg(step_); }

BalanceResult startResult(Session& session, const FundsParameters& parameters, const BalanceRequest& request)
{
    BalanceResult out;
    out.dbMode = session.gDbMode;
    out.exchange = request.exchange;
    out.asOnText = request.asOnText;
    out.asOn = request.asOn;
    out.request = request;
    out.parameters = parameters;
    return out;
}

weekly::ActivityPeriod activityPeriod(const BalanceRequest& request, const FundsParameters& parameters,
                                      weekly::ActivityRules rules)
{
    weekly::ActivityPeriod period;
    period.rules = rules;
    period.from = request.periodStart;
    period.to = request.asOn;
    period.exchangeLetter = request.exchange.left(1);
    period.tvn = request.tvn;
    period.bankVouchers = parameters.enhVoucher == QLatin1String("Y");
    return period;
}

QString balanceTableFor(const BalanceRequest& request, const FundsParameters& parameters, bool marginFirm)
{
    const bool postingDate = parameters.clientPostingDate == QLatin1String("Y");
    if (marginFirm || request.withMargin)
        return marginFirm || postingDate ? QStringLiteral("DRCRCODE_MARGIN") : QStringLiteral("DRCRCODE_REAL_MARGIN");
    return postingDate ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_REAL");
}

bool requireBalanceRows(Session& session, const QString& balanceTable, const QDate& asOn)
{
    TABLECREATE(session);
    if (session.db().first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(session.table(balanceTable)),
                           {{QStringLiteral("D"), asOn}}))
        return true;
    QString text = QStringLiteral("No data in %1 for %2. Run \"Vevevedd Supervision Report\" first.")
                       .arg(balanceTable, asOn.toString(QStringLiteral("dd-MM-yyyy")));
    const QDate latest = session.db()
                             .first(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(session.table(balanceTable)),
                                    {{QStringLiteral("D"), asOn}})
                             ->date(0);
    if (latest.isValid())
        text += QStringLiteral(" The latest earlier date it holds is %1.").arg(latest.toString(QStringLiteral("dd-MM-yyyy")));
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool requireSettledClients(Session& session)
{
    if (TableExists(session, QStringLiteral("CM_SETTLED_CLIENTS"))) return true;
    session.ui().message(QStringLiteral("Table doesn't Exist"), QStringLiteral("Validate"), Icon::Warning);
    return false;
}

std::optional<BalanceResult> showBalance(Session& session, const FundsParameters& parameters, const BalanceRequest& request)
{
    if (session.gDbMode == QLatin1String("COM")) return showdataCom(session, parameters, request);
    const QString& x = request.exchange;
    const bool commodity = x == QLatin1String("ICEX") || x == QLatin1String("NMCE") || x == QLatin1String("NCDEX") ||
                           x == QLatin1String("MCXCOM");
    if (!commodity) return SHOWDATA(session, parameters, request);
    if (session.companyLike(QStringLiteral("XAN")) || session.companyLike(QStringLiteral("VAND")))
        return showdataVandu(session, parameters, request);
    return showdataCom(session, parameters, request);
}

}  // namespace tamvex::fundsec
