#include "daily_margin/statements/ReportingFiles.h"

#include <cmath>
#include <functional>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "core/lookups/MasterLookups.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"

namespace tamvex::dmargin {

const OwnColumns kFoMarginMcAllocation{"FOMARGIN_MC", "INTRADAYSHORTALLO NUMBER(15,2), EODALLO NUMBER(15,2)"};
const OwnColumns kFoMarginNcReport{
    "FOMARGIN_NC",
    "T_IMPSA NUMBER(15,2), T_EOD NUMBER(15,2), T_PSA NUMBER(15,2), EXCESS_ICCL NUMBER(15,2), EXCESS_MCXCCL NUMBER(15,2),"
    " EXCESS_NCL NUMBER(15,2), EXCESS_OTHCL NUMBER(15,2), DELAY_PAR NUMBER(15,2), TRADE_WR_CODE NUMBER(15,2),"
    " TOT_EOD_S NUMBER(15,2), TOT_PSA_S NUMBER(15,2)"};

namespace reporting_file {

// SQL's rules for empty values: any empty operand gives empty; a comparison with one fails.
Amount plus(const Amount& a, const Amount& b) { return a && b ? Amount(*a + *b) : std::nullopt; }
Amount minus(const Amount& a, const Amount& b) { return a && b ? Amount(*a - *b) : std::nullopt; }
Amount larger(const Amount& a, const Amount& b) { return a && b ? Amount(std::max(*a, *b)) : std::nullopt; }
bool below(const Amount& a, const Amount& b) { return a && b && *a < *b; }
bool atLeast(const Amount& a, const Amount& b) { return a && b && *a >= *b; }
Amount orZero(const Amount& a) { return a ? a : Amount(Decimal8(0)); }

const char* const kNcdexTitles[] = {"Trade Date",
                                    "Trading Member ID",
                                    "Client Id",
                                    "Initial Mrgin (Initial + Extreme Loss)",
                                    "Peak Initial Mrgin",
                                    "Other Mrgns",
                                    "MTM (Gain/Loss)",
                                    "Upfront initial Mrgn Collected",
                                    "Peak Initial Mrgn Collected",
                                    "Other Margins Collected by T+2",
                                    "MTM (Gains)/ Loss Collected By T+2",
                                    "Shortfall in Initial Mrgn",
                                    "Shortfall in Peak Mrgn",
                                    "Shortfall in Other Mrgn",
                                    "Shortfall in MTM (Gain)/Loss",
                                    "Initial Margin at Peak Short Allocation (IM-PSA)",
                                    "Collateral Value at EOD",
                                    "Collateral Value at Peak Short Allocation (PSA)",
                                    "Excess Collateral With Other CCs (ICCL)",
                                    "Excess Collateral With Other CCs (MCXCCL)",
                                    "Excess Collateral With Other CCs (NCL)",
                                    "Excess Collateral With Other CCs (Others)",
                                    "Delay In Processing Allocation Request",
                                    "Trade In Wrong Client Code",
                                    "Total Shortfall (EOD Short Allocation)",
                                    "Total Shortfall (Peak Short Allocation)"};

// The deposit row's columns, then the partner's.
const char* const kDepositColumns =
    "M.WDATE, M.ACTUALCODE, M.SPANMARGIN, M.MTMVALUE, M.DEPOSIT_FINAL, M.MTMLOSS, M.TOTALMGN, M.DELVMGN, M.VAR_ELM,"
    " M.PEAK, M.PEAK_DEPOSIT, M.SHORT_PEAK, M.ACTYPE";
enum Col { WDATE, CODE, SPAN, MTMVALUE, DEPOSIT, MTMLOSS, TOTALMGN, DELVMGN, VAR_ELM, PEAK, PEAK_DEPOSIT, SHORT_PEAK, ACTYPE, PARTNER };
const char* const kWithRequirement = " AND NVL(M.PEAK, 0) + NVL(M.TOTALMGN, 0) <> 0";
const char* const kMcxPartner = ", F.INTRADAYSHORTALLO, F.EODALLO";
const char* const kNcdexPartner =
    ", F.T_IMPSA, F.T_EOD, F.T_PSA, F.EXCESS_ICCL, F.EXCESS_MCXCCL, F.EXCESS_NCL, F.EXCESS_OTHCL, F.DELAY_PAR,"
    " F.TRADE_WR_CODE, F.TOT_EOD_S, F.TOT_PSA_S";

// A stored amount of whole paise is read as its paise: the same value fromDouble gives (its
// 15 digits are the paise), without printing the double. Whole rupees read as a double are exact.
Amount amount(const Fields& r, int i)
{
    if (r.isNull(i)) return std::nullopt;
    const double v = r.num(i);
    const double paise = std::round(v * 100);
    if (std::fabs(paise) < 1e15 && paise / 100 == v) return Decimal8::fromUnits(__int128(qint64(paise)) * 1000000);
    return Decimal8::fromDouble(v);
}

QString fixed2(const Amount& a) { return a ? a->toText(2) : QString(); }

// An amount with two decimals, as fixed2 writes it, appended to a line.
struct Fixed2 {
    Amount a;
};
void append(QString& out, const Fixed2& f)
{
    if (f.a) f.a->appendText(out, 2);
}
QString plain(const Amount& a) { return a ? a->toText() : QString(); }

// "14-Jun-2024", in English whatever the workstation's language.
QString englishDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

// One row's values, by the names the layouts use, each read when its layout asks.
struct RowValues {
    // `withReport`: the collected and shortfall amounts too (the commodity layouts').
    RowValues(const Fields& r, bool earlierScreen, bool withReport)
        : row(r), report(withReport ? reportingAmounts(at(SPAN), delvMgn(), mtmLoss(), deposit(), earlierScreen) : ReportingAmounts{})
    {
    }
    Amount at(int i) const { return amount(row, i); }
    QString code() const { return row.text(CODE); }
    Amount margin() const { return orZero(at(SPAN)); }
    Amount mtmValue() const { return orZero(at(MTMVALUE)); }
    Amount deposit() const { return at(DEPOSIT); }
    Amount mtmLoss() const { return at(MTMLOSS); }
    Amount totalMgn() const { return at(TOTALMGN); }
    Amount delvMgn() const { return at(DELVMGN); }
    Amount varElm() const { return at(VAR_ELM); }
    Amount totalVar() const { return *orZero(delvMgn()) + *orZero(mtmLoss()) + *orZero(varElm()); }
    Amount peakMgn() const { return orZero(at(PEAK)); }
    Amount peakC() const { return orZero(at(PEAK_DEPOSIT)); }
    Amount peakS() const { return orZero(at(SHORT_PEAK))->abs(); }
    QString acType() const { return row.isNull(ACTYPE) ? QStringLiteral("C") : row.text(ACTYPE); }
    Amount partner(int i) const { return at(PARTNER + i); }
    // The deposit, 0 when below 0.
    Amount depositNotNegative() const
    {
        const Amount d = deposit();
        return d && *d < Decimal8(0) ? Amount(Decimal8(0)) : d;
    }

    const Fields& row;
    ReportingAmounts report;
};

// A line's fields joined by commas, into `text` (emptied first, its room kept).
struct Fields {
    explicit Fields(QString& out) : text(out) { text.resize(0); }
    template <typename Field>
    Fields& operator<<(const Field& field)
    {
        if (!first) text += QLatin1Char(',');
        append(text, field);
        first = false;
        return *this;
    }
    static void append(QString& out, const QString& field) { out += field; }
    static void append(QString& out, const Fixed2& field) { reporting_file::append(out, field); }
    QString& text;
    bool first = true;
};

// The line of `v` into `out`; `dateText` is englishDate of the row's date.
void line(QString& out, const RowValues& v, ReportingLayout layout, const QString& memberId, const QString& dateText)
{
    const QString zero = QStringLiteral("0.00");
    Fields f(out);
    switch (layout) {
    case ReportingLayout::NfoNcom:
        f << dateText << v.code() << Fixed2{v.margin()} << zero << Fixed2{v.mtmValue()} << Fixed2{v.delvMgn()} << Fixed2{v.mtmLoss()}
          << Fixed2{v.totalMgn()} << Fixed2{v.peakMgn()} << v.acType() << Fixed2{v.depositNotNegative()} << Fixed2{v.peakC()};
        return;
    case ReportingLayout::Nse:
        f << dateText << v.code() << Fixed2{v.varElm()} << Fixed2{v.margin()} << Fixed2{v.delvMgn()} << Fixed2{v.mtmLoss()}
          << Fixed2{v.totalVar()} << Fixed2{v.totalMgn()} << Fixed2{v.peakMgn()} << v.acType() << Fixed2{v.depositNotNegative()}
          << Fixed2{v.peakC()};
        return;
    case ReportingLayout::Nsesx:
        f << dateText << v.code() << Fixed2{v.margin()} << zero << Fixed2{v.mtmValue()} << Fixed2{v.mtmLoss()} << Fixed2{v.totalMgn()}
          << Fixed2{v.peakMgn()} << v.acType() << Fixed2{v.deposit()} << Fixed2{v.peakC()};
        return;
    case ReportingLayout::Mcx:
        f << dateText.toUpper().remove(QLatin1Char('-')) << memberId << v.code() << fixed2(v.margin()) << fixed2(v.delvMgn())
          << fixed2(v.mtmLoss()) << QString() << QString() << plain(v.report.mtmC) << plain(v.report.initC) << plain(v.report.othC)
          << QStringLiteral("100") << plain(v.peakMgn()) << plain(v.peakC()) << plain(v.peakS()) << plain(v.partner(0))
          << plain(v.partner(1)) << QString() << QString();
        return;
    case ReportingLayout::Ncdex: {
        const ReportingAmounts& a = v.report;
        QStringList q;
        q << QLatin1Char('\'') + dateText.toUpper() << QLatin1Char('\'') + memberId << QLatin1Char('\'') + v.code()
          << fixed2(v.margin()) << fixed2(v.peakMgn()) << fixed2(v.delvMgn()) << fixed2(v.mtmLoss()) << fixed2(a.initD) << plain(v.peakC())
          << fixed2(a.othD) << fixed2(a.mtmD) << fixed2(a.initD) << plain(v.peakS()) << fixed2(a.othD) << fixed2(a.mtmD);
        for (int i = 0; i < 11; ++i) q << (i == 8 ? plain(v.partner(i)) : fixed2(v.partner(i)));
        for (QString& field : q) field = QLatin1Char('"') + field + QLatin1Char('"');
        out = q.mid(0, 15).join(QLatin1Char(',')) + QStringLiteral(", ") + q.mid(15).join(QLatin1Char(','));
        return;
    }
    case ReportingLayout::None:
        break;
    }
    out.clear();
}

QString ncdexHeader()
{
    QStringList titles;
    for (const char* t : kNcdexTitles) titles << QLatin1Char('"') + QLatin1String(t) + QLatin1Char('"');
    return titles.join(QLatin1Char(','));
}

}  // namespace reporting_file

ReportingLayout reportingLayout(const QString& exchange, bool earlierScreen)
{
    if (earlierScreen && exchange == QLatin1String("NCOM")) return ReportingLayout::None;
    static const std::pair<const char*, ReportingLayout> kLayouts[] = {
        {"NFO", ReportingLayout::NfoNcom}, {"NCOM", ReportingLayout::NfoNcom}, {"NSE", ReportingLayout::Nse},
        {"NSESX", ReportingLayout::Nsesx}, {"MCX", ReportingLayout::Mcx},     {"NCDEX", ReportingLayout::Ncdex}};
    for (const auto& [name, layout] : kLayouts)
        if (exchange == QLatin1String(name)) return layout;
    return ReportingLayout::None;
}

ReportingAmounts reportingAmounts(const Amount& s, const Amount& d, const Amount& l, const Amount& p, bool earlierScreen)
{
    using namespace reporting_file;
    const Amount lPlus = l ? Amount(std::max(*l, Decimal8(0))) : std::nullopt;
    const Amount sd = plus(s, d), sdl = plus(sd, lPlus);
    ReportingAmounts a;
    const Amount over = minus(p, sdl);
    if (atLeast(p, s) && over && *over > Decimal8(0))
        a.initC = plus(s, over);
    else if (atLeast(p, s))
        a.initC = s;
    else
        a.initC = minus(s, p);
    a.initD = a.initC;
    a.othC = below(p, s) ? Amount(Decimal8(0)) : below(p, sd) ? orZero(minus(sd, p)) : orZero(d);
    a.mtmC = below(p, sd) ? Amount(Decimal8(0)) : below(p, sdl) ? orZero(minus(sdl, p)) : orZero(lPlus);
    a.othD = below(p, sd) ? orZero(larger(minus(p, sd), d)) : orZero(d);
    a.mtmD = below(p, sdl) ? orZero(larger(minus(p, sdl), l)) : orZero(lPlus);
    if (earlierScreen) {
        // Against S + D + L, the loss or profit as it stands.
        const Amount sdlAsIs = plus(sd, l);
        a.initC = atLeast(p, s) ? s : minus(s, p);
        a.initD = atLeast(p, s) ? s : minus(p, s);
        a.mtmC = below(p, sd) ? Amount(Decimal8(0)) : below(p, sdlAsIs) ? orZero(minus(sdlAsIs, p)) : orZero(lPlus);
        a.mtmD = below(p, sdlAsIs) ? orZero(larger(minus(p, sdlAsIs), l)) : orZero(lPlus);
    }
    return a;
}

namespace reporting_file {

// Each line of the file in order (the NCDEX header before the first row's) handed to `take`;
// the lines handed.
int eachReportingLine(Session& s, const ReportingFileOptions& o, const std::function<void(const QString&)>& take)
{
    const ReportingLayout layout = reportingLayout(o.exchange, o.earlierScreen);
    if (layout == ReportingLayout::None) return 0;
    ensureTable(s.db(), QStringLiteral("SYSADM"), kMarginDeposit);
    const bool commodity = layout == ReportingLayout::Mcx || layout == ReportingLayout::Ncdex;
    QString memberId;
    QString sql;
    if (commodity) {
        memberId = s.gMemberId = GetTradingMemberId(s, o.exchange);
        if (memberId.isEmpty())
            throw kit::Refusal(QStringLiteral("The trading member id (NSETRDID) of %1 is missing in the commodity parameters (PARA of %2).")
                                    .arg(o.exchange, s.gComDbUser));
        const OwnColumns& partner = layout == ReportingLayout::Mcx ? kFoMarginMcAllocation : kFoMarginNcReport;
        ensureColumns(s.db(), s.gComDbUser, partner);
        sql = QStringLiteral("SELECT %1%2 FROM SYSADM.MARGIN_DEPOSIT M JOIN %3 F ON F.WDATE = :D AND F.EXCHANGE = :E"
                             " AND NVL(F.TR_CODE, F.CODE) = M.ACTUALCODE WHERE M.WDATE = :D AND NVL(M.EXCH, 'NFO') = :E%4"
                             " ORDER BY M.ACTUALCODE, M.CLIENTCD")
                  .arg(QLatin1String(kDepositColumns), QLatin1String(layout == ReportingLayout::Mcx ? kMcxPartner : kNcdexPartner),
                       s.table(QLatin1String(partner.table), QString(), s.gComDbUser),
                       o.earlierScreen ? QLatin1String(kWithRequirement) : QLatin1String());
    } else {
        sql = QStringLiteral("SELECT %1 FROM SYSADM.MARGIN_DEPOSIT M WHERE M.WDATE = :D AND NVL(M.EXCH, 'NFO') = :E%2"
                             " ORDER BY M.ACTUALCODE, M.CLIENTCD")
                  .arg(QLatin1String(kDepositColumns), QLatin1String(kWithRequirement));
    }
    int lines = 0;
    const QString dateText = englishDate(o.day);  // every row is of the day
    QString text;
    Result rows = s.db().query(sql, {{QStringLiteral("D"), o.day}, {QStringLiteral("E"), o.exchange}});
    // Read in place: no row of values is made.
    while (rows.step()) {
        const RowValues v(rows.fields(), o.earlierScreen, commodity);
        if (lines == 0 && layout == ReportingLayout::Ncdex) {
            take(ncdexHeader());
            ++lines;
        }
        line(text, v, layout, memberId, dateText);
        take(text);
        ++lines;
    }
    return lines;
}

}  // namespace reporting_file

QStringList reportingFileLines(Session& s, const ReportingFileOptions& o)
{
    QStringList lines;
    reporting_file::eachReportingLine(s, o, [&](const QString& text) { lines << text; });
    return lines;
}

QString reportingFilePath(Session& s, const QString& boxText)
{
    static const QRegularExpression kWindowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    static const QRegularExpression kSeparator(QStringLiteral("[\\\\/]"));
    const QString text = boxText.trimmed();
    const QString name = text.mid(text.lastIndexOf(kSeparator) + 1);
    if (name.isEmpty()) return {};
    if (kWindowsPath.match(text).hasMatch()) return safeFilePath(s.programFolder(), name);
    const QFileInfo info(text);
    if (info.isAbsolute()) return safeFilePath(info.path(), name);
    return safeFilePath(s.programFolder(), text);
}

namespace {

// The reporting files' text: Windows-1252, CR LF.
void beginReportingFile(std::optional<TextFile>& file, const QString& path) { file.emplace(path, Encoding::Windows1252, LineEnd::CrLf); }

}  // namespace

void writeReportingFile(const QString& path, const QStringList& lines)
{
    std::optional<TextFile> file;
    beginReportingFile(file, path);
    file->writeLines(lines);
    file->commit();
}

int MARGIN_EXP(Session& s, const ReportingFileOptions& o)
{
    // Each line goes to the file as it is made; the file is begun at the first.
    std::optional<TextFile> file;
    const int lines = reporting_file::eachReportingLine(s, o, [&](const QString& text) {
        if (!file) beginReportingFile(file, o.path);
        file->writeLine(text);
    });
    if (file) file->commit();
    return lines;
}

}  // namespace tamvex::dmargin
