#include "registers/funding_disclosure/FundingDisclosure.h"

#include <QLocale>
#include <QRegularExpression>
#include <set>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

const TempTable kFundingDates{"FUNDING_DATES", "STARTDATE DATE, WDATE DATE, RS_VALUE NUMBER(14,2)"};

namespace {

// The settlements of the financial year, as the month list and the month choice read them.
constexpr const char* kInFinYear = "PERIODFROM >= :FY1 AND PERIODTO <= :FY2";

Binds finYearBinds(Session& session)
{
    return {{"FY1", session.gFinYearFromDate}, {"FY2", session.gFinYearToDate}};
}

}  // namespace

QString fundingMonthText(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("MMM-yyyy")).toUpper();
}

QStringList fundingMonths(Session& session)
{
    std::set<QDate> months;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT DISTINCT PERIODFROM FROM %1 WHERE %2")
                                              .arg(session.table(QStringLiteral("SETTFILE")), QLatin1String(kInFinYear)),
                                          finYearBinds(session)))
        if (const QDate d = r.date(0); d.isValid()) months.insert(QDate(d.year(), d.month(), 1));
    QStringList out;
    for (const QDate& m : months) out << fundingMonthText(m);
    return out;
}

std::optional<std::pair<QDate, QDate>> fundingMonthRange(Session& session, const QString& month)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]{3})-(\\d{4})$"));
    const auto m = form.match(month.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate first = QLocale(QLocale::English).toDate(m.captured(1).left(1).toUpper() + m.captured(1).mid(1).toLower() +
                                                             QStringLiteral("-") + m.captured(2),
                                                         QStringLiteral("MMM-yyyy"));
    if (!first.isValid()) return std::nullopt;
    Binds binds = finYearBinds(session);
    binds.push_back({"M1", first});
    binds.push_back({"M2", first.addMonths(1).addDays(-1)});
    const auto r = session.db().first(QStringLiteral("SELECT MIN(PERIODFROM), MAX(PERIODFROM) FROM %1"
                                                     " WHERE PERIODFROM BETWEEN :M1 AND :M2 AND %2")
                                          .arg(session.table(QStringLiteral("SETTFILE")), QLatin1String(kInFinYear)),
                                      binds);
    if (!r || r->isNull(0)) return std::nullopt;
    return std::make_pair(r->date(0), r->date(1));
}

PayinRange fundingPayinRange(Session& session, const QDate& from, const QDate& to)
{
    PayinRange p;
    if (!from.isValid() || !to.isValid()) return p;
    const auto r = session.db().first(QStringLiteral("SELECT MIN(PAYINDATE), MAX(PAYINDATE) FROM %1"
                                                     " WHERE SETTNO LIKE 'NG%' AND PERIODFROM >= :F AND PERIODTO <= :T")
                                          .arg(session.table(QStringLiteral("SETTFILE"))),
                                      {{"F", from}, {"T", to}});
    if (r) {
        p.first = r->date(0);
        p.last = r->date(1);
    }
    return p;
}

FundingPeak fundingPeak(Session& session, const QString& exchange, const PayinRange& payin)
{
    FundingPeak f;
    if (!payin.first.isValid() || !payin.last.isValid()) return f;
    Db& db = session.db();
    f.peak = peakOfDailyTotals(db,
                               QStringLiteral("SELECT DELVDATE AS DAY, ROUND(SUM(BILLGROSS), 2) AS TOTAL FROM %1"
                                              " WHERE SETTNO LIKE :X AND DELVDATE BETWEEN :P1 AND :P2 GROUP BY DELVDATE")
                                   .arg(session.table(QStringLiteral("DELV100"))),
                               {{"X", exchange.left(1) + QLatin1Char('%')}, {"P1", payin.first}, {"P2", payin.last}});
    if (!f.peak.day.isValid()) return f;
    if (const auto r = db.first(QStringLiteral("SELECT PERIODFROM FROM %1 WHERE PAYINDATE = :D AND SETTNO LIKE 'NN%'"
                                               " ORDER BY SETTNO LIMIT 1")
                                    .arg(session.table(QStringLiteral("SETTFILE"))),
                                {{"D", f.peak.day}}))
        f.tradeDate = r->date(0);
    ensureTempTable(db, kFundingDates);
    db.exec(QStringLiteral("INSERT INTO %1 (STARTDATE, WDATE, RS_VALUE) VALUES (:S, :W, :V)").arg(QLatin1String(kFundingDates.name)),
            {{"S", f.tradeDate}, {"W", f.peak.day}, {"V", f.peak.total}});
    return f;
}

QString fundingPeakProblem(const QString& exchange, const FundingPeak& peak)
{
    if (!peak.peak.day.isValid())
        return QStringLiteral("No %1 bill pays in within the pay-in range of the NG settlements: there is no peak day.")
            .arg(exchange);
    if (!peak.tradeDate.isValid())
        return QStringLiteral("No NN settlement pays in on the peak day %1: there is no obligation date.")
            .arg(peak.peak.day.toString(QStringLiteral("dd-MM-yyyy")));
    return {};
}

bool fundingFirmVariant(const Session& session)
{
    return session.companyLike(QStringLiteral("NUVEX")) || session.companyLike(QStringLiteral("VAND"));
}

}  // namespace tamvex::registers
