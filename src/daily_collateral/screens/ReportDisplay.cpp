#include "daily_collateral/screens/ReportDisplay.h"

#include <charconv>
#include <cmath>

#include "core/session/Session.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/screens/ReportDateEntry.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

// One grid cell: a column of the query, or a text the screen holds.
struct DisplayCell {
    QString sql;    // expression over R (the report row) and P (the client master)
    QString text;   // used when sql is empty
};

const QString kDisplayCommodityExchanges = QStringLiteral("'MCX', 'NCDEX', 'ICEX', 'NCOM', 'BCOM'");
// A custodial participant's F&O row.
const QString kDisplayCpRow = QStringLiteral("(P.CPCODE IS NOT NULL AND R.EXCH = 'FO')");
// The TM's retained cash of a non-CP row: A12 less what was placed, never below 0.
const QString kDisplayRetainedCash = QStringLiteral("GREATEST(NVL(R.A12, 0) - (NVL(R.A46, 0) + NVL(R.A48, 0)), 0)");

DisplayCell displayColumn(const QString& sql) { return {sql, {}}; }
DisplayCell displayCpCase(const QString& onCp, const QString& other)
{
    return displayColumn(QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(kDisplayCpRow, onCp, other));
}

enum class DisplayFirmRule { Plain, Ilvar, Jaxmor };

// A value's text appended to the row, whole numbers without a text of their own.
void appendDisplayValue(QString& line, const Row& row, int i)
{
    const QVariant& v = row.value(i);
    qint64 whole = 0;
    if (v.typeId() == QMetaType::LongLong) {
        whole = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double && std::abs(v.toDouble()) < 1e15 && v.toDouble() == std::trunc(v.toDouble())) {
        whole = qint64(v.toDouble());
    } else {
        if (v.typeId() == QMetaType::QString) line += v.toString();
        else line += row.text(i);
        return;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    line += QLatin1StringView(digits, end - digits);
}

std::vector<DisplayCell> displayCellsOf(const ShowRequest& r, ReportListing listing, DisplayFirmRule firm)
{
    const int lastField = r.screen == ReportScreen::Daily51 ? 51 : 65;
    std::vector<DisplayCell> c;
    c.push_back(displayColumn(QStringLiteral("R.WDATE")));
    if (listing == ReportListing::ClearingMember) c.push_back({{}, r.tmPan});
    else c.push_back(displayColumn(QStringLiteral("R.CMPAN")));
    if (listing == ReportListing::Commodity) c.push_back({{}, r.tmPan});
    else if (firm == DisplayFirmRule::Jaxmor) c.push_back(displayCpCase(QStringLiteral("NULL"), QStringLiteral("R.TMPAN")));
    else c.push_back(displayColumn(QStringLiteral("R.TMPAN")));
    if (firm == DisplayFirmRule::Plain) c.push_back(displayColumn(QStringLiteral("R.CPCODE")));
    else c.push_back(displayCpCase(QStringLiteral("P.CPCODE"), QStringLiteral("NULL")));
    if (firm == DisplayFirmRule::Plain) c.push_back(displayColumn(QStringLiteral("R.CPPAN")));
    else c.push_back(displayCpCase(QStringLiteral("P.ITAXNO"), QStringLiteral("R.CPPAN")));
    if (firm == DisplayFirmRule::Plain) c.push_back(displayColumn(QStringLiteral("R.CLPAN")));
    else c.push_back(displayCpCase(QStringLiteral("NULL"), QStringLiteral("R.CLPAN")));
    c.push_back(displayColumn(QStringLiteral("R.ACTYPE")));
    // Segment: "CO" for the commodity exchanges when the Segment box filters (always on
    // Report New), "CO" on every row of the commodity listing.
    if (listing == ReportListing::Commodity) c.push_back({{}, QStringLiteral("CO")});
    else if (listing == ReportListing::Final && (r.screen == ReportScreen::ReportNew || !r.segments.isEmpty()))
        c.push_back(displayColumn(QStringLiteral("CASE WHEN R.EXCH IN (%1) THEN 'CO' ELSE R.EXCH END").arg(kDisplayCommodityExchanges)));
    else c.push_back(displayColumn(QStringLiteral("R.EXCH")));
    // UCC code: empty on the TM's own rows of the final listing (Jaxmor keeps them) and on CP rows.
    if (listing != ReportListing::Final) c.push_back(displayColumn(QStringLiteral("R.UCC_CODE")));
    else if (firm == DisplayFirmRule::Jaxmor) c.push_back(displayCpCase(QStringLiteral("NULL"), QStringLiteral("R.UCC_CODE")));
    else if (firm == DisplayFirmRule::Ilvar)
        c.push_back(displayColumn(QStringLiteral("CASE WHEN R.ACTYPE = 'P' OR %1 THEN NULL ELSE R.UCC_CODE END").arg(kDisplayCpRow)));
    else c.push_back(displayColumn(QStringLiteral("CASE WHEN R.ACTYPE = 'P' THEN NULL ELSE R.UCC_CODE END")));

    for (int n = 10; n <= lastField; ++n) {
        const QString field = QStringLiteral("R.") + reportField(n);
        if (firm == DisplayFirmRule::Ilvar && n == 22) c.push_back(displayCpCase(QStringLiteral("0"), kDisplayRetainedCash));
        else if (firm == DisplayFirmRule::Ilvar && n == 30) c.push_back(displayCpCase(QStringLiteral("R.A12"), field));
        else if (firm == DisplayFirmRule::Ilvar && n == 38) c.push_back(displayCpCase(kDisplayRetainedCash, field));
        else if (firm == DisplayFirmRule::Ilvar && n == 52) c.push_back({{}, QStringLiteral("NON MTF")});
        else if (firm == DisplayFirmRule::Jaxmor && n == 22) c.push_back(displayCpCase(QStringLiteral("0"), field));
        else if (firm == DisplayFirmRule::Jaxmor && n == 30)
            c.push_back(displayCpCase(QStringLiteral("NVL(R.A46, 0) + NVL(R.A47, 0) + NVL(R.A48, 0)"), field));
        else c.push_back(displayColumn(field));
    }
    return c;
}

QString displayListingTable(const ShowRequest& r, ReportListing listing)
{
    if (listing == ReportListing::ClearingMember && r.newBox) return QString::fromLatin1(kEnDailyReport.name);
    if (listing == ReportListing::Final) return QString::fromLatin1(kEnDailyReportFinal.name);
    return QString::fromLatin1(kEnDailyRep.name);
}

}  // namespace

bool isIlvar(const Session& session) { return session.companyLike(QStringLiteral("ILV")); }
bool isJaxmor(const Session& session) { return session.companyLike(QStringLiteral("JAXM")); }

ReportListing listingFor(const Session& session, ReportScreen screen)
{
    if (screen == ReportScreen::ReportNew) return ReportListing::Final;
    if (isClearingMemberFirm(session, screen)) return ReportListing::ClearingMember;
    if (session.gDbMode == QLatin1String("COM")) return ReportListing::Commodity;
    return ReportListing::Final;
}

namespace {

DisplayFirmRule firmRuleOf(Session& session, const ShowRequest& r, ReportListing listing)
{
    if (listing == ReportListing::Final && r.screen == ReportScreen::Daily51 && isJaxmor(session)) return DisplayFirmRule::Jaxmor;
    if (listing == ReportListing::Final && r.screen != ReportScreen::ReportNew && isIlvar(session)) return DisplayFirmRule::Ilvar;
    return DisplayFirmRule::Plain;
}

// " FROM <table> R ... WHERE ..." of the date's listed rows.
QString listedRows(Session& session, const ShowRequest& r, ReportListing listing, DisplayFirmRule firm, Binds& binds)
{
    QString sql = QStringLiteral(" FROM %1 R").arg(session.table(displayListingTable(r, listing)));
    if (firm != DisplayFirmRule::Plain)
        sql += QStringLiteral(" JOIN %1 P ON P.PAR_CODE = R.PAR_CODE").arg(session.table(QStringLiteral("PARTYMST")));
    sql += QStringLiteral(" WHERE R.WDATE = :D");
    binds.push_back({QStringLiteral("D"), r.date});
    const QStringList segments = commaList(r.segments);
    if (!segments.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < segments.size(); ++i) {
            marks << QStringLiteral(":S%1").arg(i);
            binds.push_back({QStringLiteral("S%1").arg(i), segments[i]});
        }
        sql += QStringLiteral(" AND R.EXCH IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    return sql;
}

}  // namespace

qint64 countReportRows(Session& session, const ShowRequest& r)
{
    const ReportListing listing = listingFor(session, r.screen);
    Binds binds;
    const QString from = listedRows(session, r, listing, firmRuleOf(session, r, listing), binds);
    return session.db().scalar(QStringLiteral("SELECT COUNT(*)") + from, binds).toLongLong();
}

qint64 listReportRows(Session& session, const ShowRequest& r, const RowSink& addRow)
{
    const ReportListing listing = listingFor(session, r.screen);
    const DisplayFirmRule firm = firmRuleOf(session, r, listing);
    const std::vector<DisplayCell> cells = displayCellsOf(r, listing, firm);

    QStringList select;
    for (const DisplayCell& c : cells)
        if (!c.sql.isEmpty()) select << c.sql;
    Binds binds;
    QString sql = QStringLiteral("SELECT %1").arg(select.join(QStringLiteral(", "))) + listedRows(session, r, listing, firm, binds);
    // By client, in the order of the date's index (so SQLite sorts only a client's own rows),
    // then by segment, account type and MTF indicator: the same order whatever plan wrote them.
    sql += QStringLiteral(" ORDER BY R.PAR_CODE, R.EXCH NULLS LAST, R.ACTYPE NULLS LAST, R.A52 NULLS LAST");

    qint64 count = 0;
    Result rs = session.db().query(sql, binds);
    QString line;
    QDate lastDate;
    QString lastDateText;
    while (rs.next()) {
        const Row& row = rs.row();
        line.resize(0);
        int q = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) line += QLatin1Char('\t');
            if (cells[i].sql.isEmpty()) {
                line += cells[i].text;
            } else if (q == 0) {  // WDATE: the same on every row
                const QDate date = row.date(q++);
                if (date != lastDate) lastDateText = dateBoxText(lastDate = date);
                line += lastDateText;
            } else {
                appendDisplayValue(line, row, q++);
            }
        }
        addRow(line);
        ++count;
    }
    return count;
}

}  // namespace tamvex::daily
