#include "daily_collateral/screens/ReportDateEntry.h"

#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

// The settlement of the kind ("NG", "BR" ...) that started last before (or on) the date.
SettlementStart dateEntrySettlement(Session& s, const QString& calendar, const char* kind, const QDate& date, bool onOrBefore)
{
    return latestSettlement(s.db(), calendar, QString::fromLatin1(kind), date,
                            onOrBefore ? SettlementBound::OnOrBefore : SettlementBound::Before);
}

}  // namespace

QString dateBoxText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

RateBoxes lookUpRateBoxes(Session& s, ReportScreen screen, const QDate& reportDate)
{
    const bool old = screen == ReportScreen::Daily51;
    const char* nseKind = old ? "NN" : "NG";
    const char* bseKind = old ? "BR" : "BG";
    const auto boxText = [&](const SettlementStart& l) { return old ? l.settNo : dateBoxText(l.start); };

    RateBoxes out;
    QString calendar;
    QDate before;
    if (s.gDbMode == QLatin1String("COM")) {
        if (s.gNseLink.isEmpty()) return out;
        calendar = s.table(QStringLiteral("SETTFILE"), s.gNseLink, s.gNseDbUser);
        before = reportDate;
    } else {
        calendar = s.table(QStringLiteral("SETTFILE"));
        const SettlementStart current = dateEntrySettlement(s, calendar, nseKind, reportDate, true);
        out.settDate = current.start.isValid() && !s.companyLike(QStringLiteral("YORR")) ? current.start : reportDate;
        before = out.settDate;
    }
    out.lookedUp = true;
    out.nse = boxText(dateEntrySettlement(s, calendar, nseKind, before, false));
    out.bse = boxText(dateEntrySettlement(s, calendar, bseKind, before, false));
    return out;
}

}  // namespace tamvex::daily
