#include "core/rules/DayCoverage.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

const QString kSupervisionData = QStringLiteral("saved supervision data");
const QString kCalcAndSave = QStringLiteral("Calc & Save Data");

DaySource wdate(const char* table) { return {QString::fromLatin1(table), QStringLiteral("WDATE"), {}}; }

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// The days of the range that the layout's week rule keeps; holidays are taken out later.
std::vector<QDate> calendarDays(LayoutDays rule, const QDate& from, const QDate& to)
{
    std::vector<QDate> out;
    if (!from.isValid() || !to.isValid()) return out;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if (rule == LayoutDays::Every || d.dayOfWeek() <= 5) out.push_back(d);
    return out;
}

struct Found {
    QSet<QDate> holidays;
    QSet<QDate> filled;  // days every source has rows of
};

// One statement: the holidays of the range (when the layout skips them) and the days that
// every source table holds. A source table that does not exist fills no day.
Found lookUp(Session& session, const DayCoverageRule& rule, const QDate& from, const QDate& to)
{
    Db& db = session.db();
    Catalog catalog(db);
    bool allTables = !rule.sources.empty();
    QStringList perSource;
    for (const DaySource& s : rule.sources) {
        const QString owner = s.owner.isEmpty() ? session.USER : s.owner;
        if (!catalog.tableExists(owner, s.table)) {
            allTables = false;
            break;
        }
        perSource << QStringLiteral("SELECT %1 AS D FROM %2 WHERE %1 >= :F AND %1 < :U")
                         .arg(Ident(s.dateColumn), s.owner.isEmpty() ? session.table(s.table) : qualified(owner, s.table));
    }
    QStringList parts;
    if (rule.days == LayoutDays::Trading)
        parts << QStringLiteral("SELECT 'H' AS K, HDATE AS D FROM %1 WHERE HDATE >= :F AND HDATE < :U")
                     .arg(session.table(QStringLiteral("HOLIDAY")));
    if (allTables) parts << QStringLiteral("SELECT 'S' AS K, X.D FROM (%1) X").arg(perSource.join(QStringLiteral(" INTERSECT ")));
    Found out;
    if (parts.isEmpty()) return out;
    const Binds binds{{QStringLiteral("F"), from}, {QStringLiteral("U"), to.addDays(1)}};
    for (const Row& r : db.rows(parts.join(QStringLiteral(" UNION ALL ")), binds))
        (r.text(0) == QLatin1String("H") ? out.holidays : out.filled).insert(r.date(1));
    return out;
}

std::vector<QDate> missingOf(Session& session, DayFile file, const std::vector<QDate>& days, bool skipHolidays)
{
    if (days.empty()) return {};
    const DayCoverageRule& rule = dayCoverageRule(file);
    DayCoverageRule asked = rule;
    if (!skipHolidays) asked.days = LayoutDays::Every;
    const auto [first, last] = std::minmax_element(days.begin(), days.end());
    const Found found = lookUp(session, asked, *first, *last);
    std::vector<QDate> out;
    for (const QDate& d : days)
        if (!found.holidays.contains(d) && !found.filled.contains(d)) out.push_back(d);
    return out;
}

// Closes the progress however the build ends.
struct ProgressShown {
    explicit ProgressShown(Ui& ui) : ui_(ui) {}
    ~ProgressShown() { ui_.progressFinish(); }
    Ui& ui_;
};

int requireOf(Session& session, DayFile file, const std::function<std::vector<QDate>()>& missingNow, const BuildDay& build)
{
    std::vector<QDate> missing = missingNow();
    if (missing.empty()) return 0;
    const QString text = missingDaysText(file, missing);
    if (!build) throw kit::Refusal(text);
    const DayCoverageRule& rule = dayCoverageRule(file);
    const QString ask = QStringLiteral("%1\n\nBuild %2 now through %3?").arg(text, missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"), rule.run);
    if (session.ui().question(ask) != Answer::Yes) throw kit::Refusal(text);
    int built = 0;
    {
        Ui& ui = session.ui();
        ui.progressStart(QStringLiteral("%1 for %2 days").arg(rule.run).arg(missing.size()), qint64(missing.size()));
        ProgressShown shown(ui);
        for (const QDate& day : missing) {
            build(day);
            ui.progressStep(++built);
        }
    }
    missing = missingNow();
    // The run found nothing to store for those days (no trades, no files of the day...).
    if (!missing.empty()) {
        QStringList days;
        for (const QDate& d : missing) days << dayText(d);
        throw kit::Refusal(QStringLiteral("No %1 for %2: %3 was run for %4 and stored nothing")
                               .arg(rule.what, days.join(QStringLiteral(", ")), rule.run,
                                    missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    }
    return built;
}

}  // namespace

const DayCoverageRule& dayCoverageRule(DayFile file)
{
    // The ledger files take every day the balance tables hold, and Calc & Save Data of a
    // period saves every calendar day of it: a holiday or a week-end day is a day of the file.
    static const DayCoverageRule ledger{{wdate("DRCRCODE"), wdate("DRCRCODE_REAL"), wdate("DRCRCODE_MARGIN"), wdate("TRIAL_LIST")},
                                        LayoutDays::Every,
                                        kSupervisionData,
                                        kCalcAndSave};
    static const DayCoverageRule bank{{wdate("TRIAL_LIST")}, LayoutDays::Trading, kSupervisionData, kCalcAndSave};
    // The file reads one of the four, as its boxes and the posting-date switch choose.
    static const DayCoverageRule funds{{wdate("DRCRCODE"), wdate("DRCRCODE_REAL"), wdate("DRCRCODE_MARGIN"), wdate("DRCRCODE_REAL_MARGIN")},
                                       LayoutDays::Every,
                                       QStringLiteral("client balances"),
                                       QStringLiteral("Calc Data")};
    static const DayCoverageRule real{{wdate("DRCRCODE_REAL")}, LayoutDays::Every, QStringLiteral("client balances by real date"),
                                      QStringLiteral("Calc Data")};
    static const DayCoverageRule isin{{wdate("SECURITY_FUND")}, LayoutDays::Every, QStringLiteral("stored securities balance"),
                                      QStringLiteral("Show of the TM Supervision Report")};
    static const DayCoverageRule daily{{wdate("EN_DAILY_REPORT_FINAL")}, LayoutDays::Trading, QStringLiteral("daily collateral report"),
                                       QStringLiteral("Calc")};
    static const DayCoverageRule assembled{{wdate("EN_DAILY_REP")}, LayoutDays::Trading, QStringLiteral("daily collateral report"),
                                           QStringLiteral("Calc")};
    static const DayCoverageRule allocated{{wdate("EN_DAILY_REPORT")}, LayoutDays::Trading, QStringLiteral("daily collateral report"),
                                           QStringLiteral("Calc")};
    static const DayCoverageRule margin{{{QStringLiteral("MARGIN_DEPOSIT"), QStringLiteral("WDATE"), QStringLiteral("SYSADM")}},
                                        LayoutDays::Every,
                                        QStringLiteral("margin deposits"),
                                        QStringLiteral("Calc")};
    static const DayCoverageRule funding{{{QStringLiteral("FUNDING_DISCLOSURE"), QStringLiteral("TRADE_DATE"), {}}},
                                         LayoutDays::Every,
                                         QStringLiteral("funding disclosure rows"),
                                         QStringLiteral("Calculate")};
    static const DayCoverageRule fundingDetail{{{QStringLiteral("FUNDING_DISCLOSURE"), QStringLiteral("FA_DATE"), {}}},
                                               LayoutDays::Every,
                                               QStringLiteral("funding disclosure rows"),
                                               QStringLiteral("Calculate")};
    switch (file) {
    case DayFile::WeeklyLedger: return ledger;
    case DayFile::WeeklyBank: return bank;
    case DayFile::FundsSecurities: return funds;
    case DayFile::RealBalances: return real;
    case DayFile::IsinDetails: return isin;
    case DayFile::DailyCollateral: return daily;
    case DayFile::DailyAssembled: return assembled;
    case DayFile::DailyAllocated: return allocated;
    case DayFile::MarginReporting: return margin;
    case DayFile::FundingDisclosure: return funding;
    case DayFile::FundingDetail: return fundingDetail;
    }
    return ledger;
}

std::vector<QDate> layoutDays(Session& session, DayFile file, const QDate& from, const QDate& to)
{
    const DayCoverageRule& rule = dayCoverageRule(file);
    std::vector<QDate> days = calendarDays(rule.days, from, to);
    if (rule.days != LayoutDays::Trading || days.empty()) return days;
    QSet<QDate> holidays;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT HDATE FROM %1 WHERE HDATE >= :F AND HDATE < :U")
                                              .arg(session.table(QStringLiteral("HOLIDAY"))),
                                          {{QStringLiteral("F"), from}, {QStringLiteral("U"), to.addDays(1)}}))
        holidays.insert(r.date(0));
    std::erase_if(days, [&](const QDate& d) { return holidays.contains(d); });
    return days;
}

std::vector<QDate> missingDays(Session& session, DayFile file, const QDate& from, const QDate& to)
{
    return missingOf(session, file, calendarDays(dayCoverageRule(file).days, from, to), true);
}

std::vector<QDate> missingDays(Session& session, DayFile file, const std::vector<QDate>& days)
{
    return missingOf(session, file, days, false);
}

QString missingDaysText(DayFile file, const std::vector<QDate>& missing)
{
    if (missing.empty()) return {};
    QStringList days;
    for (const QDate& d : missing) days << dayText(d);
    const DayCoverageRule& rule = dayCoverageRule(file);
    return QStringLiteral("No %1 for %2: run %3 for %4 first")
        .arg(rule.what, days.join(QStringLiteral(", ")), rule.run, missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

int requireDays(Session& session, DayFile file, const QDate& from, const QDate& to, const BuildDay& build)
{
    return requireOf(session, file, [&] { return missingDays(session, file, from, to); }, build);
}

int requireDays(Session& session, DayFile file, const std::vector<QDate>& days, const BuildDay& build)
{
    return requireOf(session, file, [&] { return missingDays(session, file, days); }, build);
}

}  // namespace tamvex
