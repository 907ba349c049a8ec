#include "weekly/funds_securities/balance/BalanceShow.h"

#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"
#include "supervision/TableCreate.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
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

bool readsClientBalances(Session& session, const BalanceRequest& request)
{
    const QString& x = request.exchange;
    const bool commodity = session.gDbMode == QLatin1String("COM") || x == QLatin1String("ICEX") || x == QLatin1String("NMCE") ||
                           x == QLatin1String("NCDEX") || x == QLatin1String("MCXCOM");
    return commodity || !session.companyLike(QStringLiteral("VANDU"));
}

int requireBalanceDay(Session& session, const QDate& asOn, const BuildDay& buildDay)
{
    TABLECREATE(session);
    return requireDays(session, DayFile::FundsSecurities, asOn, asOn, buildDay);
}

bool haveBalanceDay(Session& session, const QDate& asOn, const BuildDay& buildDay)
{
    try {
        // No busy cursor over the question.
        if (buildDay && !missingDays(session, DayFile::FundsSecurities, asOn, asOn).empty()) session.ui().busy(false);
        requireBalanceDay(session, asOn, buildDay);
        return true;
    } catch (const kit::Refusal& r) {
        session.ui().busy(false);
        session.ui().message(r.text(), QStringLiteral("Validate"), Icon::Information);
        return false;
    }
}

bool requireSettledClients(Session& session)
{
    if (TableExists(session, QStringLiteral("CM_SETTLED_CLIENTS"))) return true;
    session.ui().message(QStringLiteral("Table doesn't Exist"), QStringLiteral("Validate"), Icon::Warning);
    return false;
}

std::optional<BalanceResult> showBalance(Session& session, const FundsParameters& parameters, const BalanceRequest& request,
                                         const BuildDay& buildDay)
{
    if (session.gDbMode == QLatin1String("COM")) return showdataCom(session, parameters, request, buildDay);
    const QString& x = request.exchange;
    const bool commodity = x == QLatin1String("ICEX") || x == QLatin1String("NMCE") || x == QLatin1String("NCDEX") ||
                           x == QLatin1String("MCXCOM");
    if (!commodity) return SHOWDATA(session, parameters, request, buildDay);
    if (session.companyLike(QStringLiteral("XAN")) || session.companyLike(QStringLiteral("VAND")))
        return showdataVandu(session, parameters, request, buildDay);
    return showdataCom(session, parameters, request, buildDay);
}

}  // namespace tamvex::fundsec
