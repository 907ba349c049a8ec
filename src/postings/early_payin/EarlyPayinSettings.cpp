#include "postings/early_payin/EarlyPayinSettings.h"

#include <QDate>

#include "core/rules/DateRoutines.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"

namespace tamvex::early_payin {

namespace {
QString skey(const char* name) { return QString::fromLatin1(name); }
QString epiDateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}  // namespace

ScreenSettings loadScreenSettings(Session& session)
{
    ensureParaOptions(session);
    ScreenSettings s;
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT NVL(EARLY_FILE, 'N'), EARLY_CONTROLAC, NVL(EN_7DAYS_CLIENT, 'Y') AS CLIENT_SRT,"
                       " NVL(EARLY_SCROLL, 'N') FROM %1 LIMIT 1")
            .arg(session.table(skey("PARA"))));
    if (!r) return s;
    s.found = true;
    s.fileImport = r->text(0) == QLatin1String("Y");
    s.controlCode = r->text(1);
    s.clientSrt = r->text(2);
    s.scrollDate = r->text(3) == QLatin1String("Y");
    return s;
}

SettlementDates lookUpSettlement(Session& session, const QString& settNo)
{
    SettlementDates d;
    if (const std::optional<Row> r = session.db().first(
            QStringLiteral("SELECT PAYOUTDATE, PERIODFROM FROM %1 WHERE SETTNO = :S").arg(session.table(skey("SETTFILE"))),
            {{skey("S"), settNo}})) {
        d.payoutDate = epiDateText(r->date(0));
        d.periodFrom = epiDateText(r->date(1));
    }
    if (session.companyLike(skey("KAVRO"))) d.nextDate = d.payoutDate;
    else if (!d.periodFrom.isEmpty()) d.nextDate = NextWorkingDay(session, ToServerDate(session, d.periodFrom));
    for (const char* p : {"BG", "BU", "NG", "NU"})
        if (settNo.startsWith(skey(p))) d.nextDate = d.payoutDate;
    return d;
}

bool deletePasswordMatches(Session& session, const QString& typed)
{
    const QString password = session.settings().secret(skey(kDeletePasswordKey));
    return !password.isEmpty() && typed == password;
}

bool deletePasswordSet(Session& session) { return !session.settings().secret(skey(kDeletePasswordKey)).isEmpty(); }

}  // namespace tamvex::early_payin
