#include "supervision/report/statement/TrialLines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/UserRights.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/ui/DisplayFormat.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/ProBalances.h"
#include "supervision/report/ReportTables.h"
#include "supervision/trial/TrialBalance.h"

namespace tamvex::supv {

BalanceOptions CalcRequest::balance() const
{
    BalanceOptions o;
    o.asOnDate = asOnDate;
    o.proClient = proClient;
    o.panMandatory = pan;
    o.mobileMandatory = mobile;
    o.emailMandatory = email;
    o.includeTmCode = includeTmCode;
    o.tvn = tvn;
    o.ignDisCode = settings.ignDisCode;
    o.marginDate = marginDate.isValid() ? marginDate : asOnDate;
    o.newFormat20220110 = newFormat20220110;
    o.securityVarElm = settings.securityVarElm;
    o.secRefNo = settings.secRefNo;
    return o;
}

bool kavroDateLocked(Session& session, const QDate& date)
{
    return session.companyLike(QStringLiteral("KAVR")) && IsDateLocked(session, date, QStringLiteral("NN"), session.gUserId);
}

void rebuildProBalances(Session& session, const CalcRequest& request)
{
    if (session.gProCalc != QLatin1String("Y")) return;
    const BalanceOptions o = request.balance();
    if (session.gDbMode == QLatin1String("COM")) {
        DRCR_COM_PRO(session, o);
        return;
    }
    DRCRCODE_PRO(session, o);
    DRCRCODE_MARGIN_PRO(session, o);
    DRCRCODE_REAL_PRO(session, o);
}

TrialOptions CalcRequest::trialOptions() const
{
    TrialOptions o;
    o.balance = balance();
    o.currMarginDate = currMarginDate;
    o.comMarginDate = comMarginDate;
    o.marginType = marginType;
    o.marginFileType = marginFileType;
    o.bankBook = kavro;
    o.newFormat20200601 = newFormat20200601;
    o.stockRplgExchWise = stockRplgExchWise;
    o.beforeJune2020 = beforeJune2020;
    o.secCodeCc = settings.secCodeCc;
    o.secCodeCm = settings.secCodeCm;
    // As loaded: with no PARA row both are empty, so the real-date tables count.
    o.bankPostingDate = settings.bankPostingDate;
    o.clientPostingDate = settings.clientPostingDate;
    return o;
}

std::vector<TrialRow> calcTrialLines(Session& session, const CalcRequest& request)
{
    std::vector<TrialRow> out;
    for (const TrialLine& l : CalcTrialBalance(session, request.trialOptions()))
        out.push_back({l.gr, l.code, l.name, l.amount(), l.ord});
    return out;
}

std::vector<TrialRow> calcData(Session& session, const CalcRequest& request)
{
    rebuildProBalances(session, request);
    return calcTrialLines(session, request);
}

namespace trial_store {

// Largest amount NUMBER(14,2) holds.
constexpr double kAmountLimit = 1e12;

void checkLine(const TrialRow& line, int gridRow)
{
    if (const auto column = overWide(kTrialList, {{QStringLiteral("CODE"), line.code},
                                                  {QStringLiteral("DETAIL"), line.gr},
                                                  {QStringLiteral("NAME"), line.name}}))
        throw kit::Refusal(QStringLiteral("Row %1: the %2 \"%3\" is too long to be saved.")
                          .arg(gridRow)
                          .arg(*column, *column == QLatin1String("CODE")     ? line.code
                                        : *column == QLatin1String("DETAIL") ? line.gr
                                                                              : line.name));
    if (!(std::abs(line.amt) < kAmountLimit))
        throw kit::Refusal(QStringLiteral("Row %1: the amount %2 is too large to be saved.").arg(gridRow).arg(amountText(line.amt)));
}

}  // namespace trial_store

qint64 saveTrialLines(Session& session, const QDate& date, const std::vector<TrialRow>& lines)
{
    if (!date.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].gr.isEmpty()) trial_store::checkLine(lines[i], kFirstLineRow + int(i));
    ensureTable(session, kTrialList);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("TRIAL_LIST"));
    Transaction tx(db);
    qint64 changed = RowReplace(session, {QStringLiteral("Save"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
    auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("DETAIL"),
                                        QStringLiteral("NAME"), QStringLiteral("AMT"), QStringLiteral("RWNM"),
                                        QStringLiteral("ORD")});
    for (size_t i = 0; i < lines.size(); ++i) {
        const TrialRow& l = lines[i];
        if (l.gr.isEmpty()) continue;
        insert->add({date, l.code, l.gr, l.name, Decimal8::fromDouble(l.amt, 2).toDouble(), qint64(kFirstLineRow) + qint64(i), l.ord});
    }
    changed += insert->finish();
    tx.commit();
    return changed;
}

std::vector<TrialRow> savedTrialLines(Session& session, const QDate& date)
{
    ensureTable(session, kTrialList);
    std::vector<TrialRow> out;
    Result r = session.db().query(QStringLiteral("SELECT DETAIL, CODE, NAME, AMT, ORD FROM %1 WHERE WDATE = :D ORDER BY RWNM")
                                      .arg(session.table(QStringLiteral("TRIAL_LIST"))),
                                  {{QStringLiteral("D"), date}});
    while (r.next()) {
        const Row& row = r.row();
        TrialRow l;
        l.gr = row.text(0);
        l.code = row.isNull(1) ? QStringLiteral("#") : row.text(1);
        l.name = row.text(2);
        l.amt = row.num(3);
        l.ord = row.i64(4);
        out.push_back(l);
    }
    return out;
}

CalcRequest openingRequest(const Session& session, const SupervisionSettings& settings)
{
    CalcRequest r;
    r.proClient = settings.proClient;
    r.marginType = settings.marginType;
    r.marginFileType = settings.marginFileType;
    r.kavro = session.companyLike(QStringLiteral("KAVRO"));
    r.tvn = session.companyLike(QStringLiteral("TORV"));
    r.settings = settings;
    return r;
}

SavedDay calcAndSaveDay(Session& session, const CalcRequest& boxes, const QDate& day)
{
    if (!day.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    if (!session.may(Right::Add, QLatin1String(kSupervisionReportMenu)))
        throw kit::Refusal(QStringLiteral("You have no rights to add on the \"Vevevedd SuperVision Report\": %1 was not calculated.")
                               .arg(runDateText(day)));
    if (kavroDateLocked(session, day)) throw kit::Refusal(QStringLiteral("Data is Locked for this date! Contact ADMIN to Release Lock "));
    CalcRequest r = boxes;
    r.asOnDate = day;
    const MarginDates dates = marginDatesFor(session, day);
    r.marginDate = dates.margin;
    r.currMarginDate = dates.curr;
    r.comMarginDate = dates.com;
    r.beforeJune2020 = dates.beforeJune2020;
    SavedDay out;
    out.lines = calcData(session, r);
    saveTrialLines(session, day, out.lines);
    out.statement = buildStatement(session, day);
    return out;
}

SavedDay calcAndSaveDay(Session& session, const SupervisionSettings& settings, const QDate& day)
{
    return calcAndSaveDay(session, openingRequest(session, settings), day);
}

BuildDay calcAndSaveBuild(Session& session)
{
    if (!session.may(Right::Add, QLatin1String(kSupervisionReportMenu))) return {};
    // The statement screen's opening steps, once, when the first day is built.
    auto boxes = std::make_shared<std::optional<CalcRequest>>();
    return [&session, boxes](const QDate& day) {
        if (!*boxes) {
            prepareSupervisionTables(session);
            LoadFinancialYear(session);
            LoadSeparateDatabases(session);
            *boxes = openingRequest(session, loadSupervisionSettings(session));
        }
        calcAndSaveDay(session, **boxes, day);
    };
}

bool anyAmount(const std::vector<TrialRow>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const TrialRow& l) { return wholePaise(l.amt) != 0; });
}

}  // namespace tamvex::supv
