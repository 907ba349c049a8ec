#include "daily_collateral/screens/ReportDateEntry.h"

#include "core/Session.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

struct DateEntrySettlement {
    QDate start;
    QString number;
};

// The settlement of the kind ("NG", "BR" ...) that started last before (or on) the date.
DateEntrySettlement dateEntrySettlement(Session& s, const QString& calendar, const char* kind, const QDate& date, bool onOrBefore)
{
    const auto row = s.db().first(QStringLiteral("SELECT PERIODFROM, SETTNO FROM %1 WHERE SETTNO LIKE :K AND PERIODFROM %2 :D"
                                                 " ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
                                      .arg(calendar, onOrBefore ? QStringLiteral("<=") : QStringLiteral("<")),
                                  {{QStringLiteral("K"), QString::fromLatin1(kind) + QLatin1Char('%')}, {QStringLiteral("D"), date}});
    if (!row) return {};
    return {row->date(0), row->text(1)};
}

}  // namespace

QString dateBoxText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

RateBoxes lookUpRateBoxes(Session& s, ReportScreen screen, const QDate& reportDate)
{
    const bool old = screen == ReportScreen::Daily51;
    const char* nseKind = old ? "NN" : "NG";
    const char* bseKind = old ? "BR" : "BG";
    const auto boxText = [&](const DateEntrySettlement& l) { return old ? l.number : dateBoxText(l.start); };

    RateBoxes out;
    QString calendar;
    QDate before;
    if (s.gDbMode == QLatin1String("COM")) {
        if (s.gNseLink.isEmpty()) return out;
        calendar = s.table(QStringLiteral("SETTFILE"), s.gNseLink, s.gNseDbUser);
        before = reportDate;
    } else {
        calendar = s.table(QStringLiteral("SETTFILE"));
        const DateEntrySettlement current = dateEntrySettlement(s, calendar, nseKind, reportDate, true);
        out.settDate = current.start.isValid() && !s.companyLike(QStringLiteral("YORR")) ? current.start : reportDate;
        before = out.settDate;
    }
    out.lookedUp = true;
    out.nse = boxText(dateEntrySettlement(s, calendar, nseKind, before, false));
    out.bse = boxText(dateEntrySettlement(s, calendar, bseKind, before, false));
    return out;
}

}  // namespace tamvex::daily
