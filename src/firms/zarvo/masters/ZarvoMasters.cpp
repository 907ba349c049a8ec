#include "firms/zarvo/masters/ZarvoMasters.h"

#include <optional>
#include <set>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::masters {

const OwnTable kZrvDailyDeposit90{"ZRV_DAILYDEPOSIT90", "CODE VARCHAR2(10), PERCENTAGE NUMBER, MTM_CONSIDER VARCHAR2(10)",
                                  {{"ZRV_DAILYDEPOSIT90_IX1", "CODE"}}, "the Percentage Master"};
const OwnTable kMarginPosition{
    "MARGIN_POSITION",
    "WDATE DATE, SEGMENT VARCHAR2(10), CASH NUMBER, FD NUMBER, BG NUMBER, GSEC NUMBER, MF NUMBER, SEC NUMBER,"
    " TM_DEPOSIT NUMBER, TOTAL_BASE NUMBER, CASH_ADD NUMBER, FD_ADD NUMBER, BG_ADD NUMBER, GSEC_ADD NUMBER, MF_ADD NUMBER,"
    " SEC_ADD NUMBER, TM_DEPOSIT_ADD NUMBER, TOTAL_ADD NUMBER, MARGIN_UTILIZED NUMBER, PER_MARGIN NUMBER, TURNOVER NUMBER,"
    " PAYIN_PAYOUT NUMBER, ALLO_PRO NUMBER, ALLO_CLI NUMBER, POOL NUMBER",
    {{"MARGIN_POSITION_IX1", "WDATE"}},
    "the Margin Position register"};

namespace {

const QString kSysadm = QStringLiteral("SYSADM");

QString sysTable(const OwnTable& t) { return kSysadm + QLatin1Char('.') + QString::fromLatin1(t.name); }

void refuse(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

// A typed number: empty is no value; otherwise it must read as a plain number.
bool typedNumber(const QString& text, QVariant& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = QVariant();
        return true;
    }
    double v = 0;
    if (!readPlainNumber(t, v)) return false;
    out = v;
    return true;
}

QStringList marginColumns()
{
    QStringList c;
    for (const OwnColumn& col : layoutColumns(kMarginPosition.layout)) c << col.name;
    return c;
}

}  // namespace

std::vector<PercentRow> percentageRows(Session& session, const QString& code, const QString& branch)
{
    Db& db = session.db();
    ensureTable(db, kSysadm, kZrvDailyDeposit90);
    Catalog catalog(db);
    QString members = QStringLiteral("SELECT CLIENTID FROM SYSADM.TMMASTER WHERE EXCHANGE IN ('B', 'NFO') AND CLIENTID IS NOT NULL");
    for (const char* schema : {"CURR", "COMM"})
        if (catalog.tableExists(QString::fromLatin1(schema), QStringLiteral("TMMASTER")))
            members += QStringLiteral(" UNION SELECT CLIENTID FROM %1.TMMASTER WHERE CLIENTID IS NOT NULL").arg(QLatin1String(schema));
    QString where;
    Binds binds;
    if (!code.isEmpty()) {
        where += QStringLiteral(" AND P.PAR_CODE = :C");
        binds.push_back({QStringLiteral("C"), code});
    }
    if (!branch.isEmpty()) {
        where += QStringLiteral(" AND P.BRANCHIND = :B");
        binds.push_back({QStringLiteral("B"), branch});
    }
    // One row per client even if an older save left two.
    const QString stored = QStringLiteral("(SELECT CODE, MAX(PERCENTAGE) AS PERCENTAGE, MAX(MTM_CONSIDER) AS MTM_CONSIDER, COUNT(*) AS N"
                                          " FROM %1 GROUP BY CODE)")
                               .arg(sysTable(kZrvDailyDeposit90));
    std::vector<PercentRow> out;
    Result rs = db.query(QStringLiteral("SELECT P.BRANCHIND, P.PAR_CODE, P.PAR_NAME, P.SHORTNM, P.UCICATG, P.ACSTATUS, Z.PERCENTAGE,"
                                        " Z.MTM_CONSIDER, Z.N FROM SYSADM.PARTYMST P LEFT JOIN %1 Z ON Z.CODE = P.PAR_CODE"
                                        " WHERE P.SHORTNM IS NOT NULL AND (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL)"
                                        " AND SUBSTR(P.ACTIVEFLAG, 3, 1) = '1' AND P.PAR_CODE NOT IN (%2)%3"
                                        " ORDER BY P.BRANCHIND NULLS LAST, P.PAR_CODE")
                             .arg(stored, members, where),
                         binds);
    while (rs.next()) {
        const Row& r = rs.row();
        PercentRow p;
        p.branch = r.text(0);
        p.code = r.text(1);
        p.name = r.text(2);
        p.exch = QStringLiteral("FO");
        p.shortName = r.text(3);
        p.category = r.text(4);
        p.acStatus = r.text(5);
        p.percentage = r.isNull(6) ? QStringLiteral("100") : r.text(6);
        p.mtm = r.isNull(7) ? QStringLiteral("Y") : r.text(7);
        p.stored = !r.isNull(8);
        out.push_back(p);
    }
    return out;
}

bool savePercentages(Session& session, const std::vector<PercentEntry>& entries)
{
    Db& db = session.db();
    ensureTable(db, kSysadm, kZrvDailyDeposit90);
    std::vector<QVariant> values;
    for (const PercentEntry& e : entries) {
        QVariant v;
        if (!typedNumber(e.percentage, v))
            return refuse(session, QStringLiteral("Perc% of %1 is not a number: \"%2\"").arg(e.code, e.percentage)), false;
        if (const std::optional<QString> wide = overWide(kZrvDailyDeposit90, {{QStringLiteral("CODE"), e.code}, {QStringLiteral("MTM_CONSIDER"), e.mtm}}))
            return refuse(session, QStringLiteral("%1 of %2 is too long.").arg(*wide, e.code)), false;
        values.push_back(v);
    }
    const QString table = sysTable(kZrvDailyDeposit90);
    {
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("Save"), QStringLiteral("the percentage master")}).lock(table, QString());
        for (size_t i = 0; i < entries.size(); ++i) {
            const PercentEntry& e = entries[i];
            const Binds b{{QStringLiteral("C"), e.code}, {QStringLiteral("P"), values[i]},
                          {QStringLiteral("M"), e.mtm.isEmpty() ? QVariant() : QVariant(e.mtm)}};
            if (db.exec(QStringLiteral("UPDATE %1 SET PERCENTAGE = :P, MTM_CONSIDER = :M WHERE CODE = :C").arg(table), b) == 0)
                db.exec(QStringLiteral("INSERT INTO %1 (CODE, PERCENTAGE, MTM_CONSIDER) VALUES (:C, :P, :M)").arg(table), b);
        }
        tx.commit();
    }
    session.ui().message(QStringLiteral("Successfully Update"), QStringLiteral("Message"), Icon::Information);
    return true;
}

QString percentageFileName(const QString& code)
{
    return safeFileName(QStringLiteral("Percentage_") + QString(code).remove(QLatin1Char('-')) + QStringLiteral(".xlsx"));
}

const QStringList& marginCaptions()
{
    static const QStringList c{"Date", "Segment", "Cash", "FD", "BG", "G-SEC", "MF", "SECURITIES", "TM DEPOSIT", "TOTAL BASE CAPITAL",
                               "CASH", "FD", "BG", "G-SEC", "MF", "SECURITIES", "TM DEPOSIT", "TOTAL", "MARGIN UTILIZED", "% MARGIN",
                               "TURNOVER", "PAY-IN / PAY-OUT", "ALLOCATION PRO", "ALLOCATION CLI", "POOL"};
    return c;
}

std::vector<QStringList> marginRows(Session& session, const QDate& date)
{
    Db& db = session.db();
    ensureTable(db, kSysadm, kMarginPosition);
    std::vector<QStringList> out;
    if (!date.isValid()) return out;
    Result rs = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D ORDER BY SEGMENT")
                             .arg(marginColumns().join(QStringLiteral(", ")), sysTable(kMarginPosition)),
                         {{QStringLiteral("D"), date}});
    while (rs.next()) {
        const Row& r = rs.row();
        QStringList cells{r.date(0).toString(QStringLiteral("dd-MM-yyyy")), r.text(1)};
        for (int i = 2; i < r.size(); ++i) cells << (r.isNull(i) ? QString() : plainNumberText(r.num(i)));
        out.push_back(cells);
    }
    return out;
}

bool saveMarginPosition(Session& session, const QDate& date, const std::vector<QStringList>& rows)
{
    Db& db = session.db();
    ensureTable(db, kSysadm, kMarginPosition);
    const QStringList& captions = marginCaptions();
    std::vector<QVariantList> values;
    std::set<QDate> dates;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        bool any = false;
        for (const QString& c : cells) any = any || !c.trimmed().isEmpty();
        if (!any) continue;
        const QString where = QStringLiteral("Row %1: ").arg(r + 1);
        const QDate d = QDate::fromString(cells.value(0).trimmed(), QStringLiteral("dd-MM-yyyy"));
        if (!d.isValid()) return refuse(session, where + QStringLiteral("the Date \"%1\" is not a dd-mm-yyyy date.").arg(cells.value(0))), false;
        const QString segment = cells.value(1).trimmed();
        if (segment.size() > 10) return refuse(session, where + QStringLiteral("the Segment is longer than 10 characters.")), false;
        QVariantList v{d, segment.isEmpty() ? QVariant() : QVariant(segment)};
        for (int c = 2; c < captions.size(); ++c) {
            QVariant n;
            if (!typedNumber(cells.value(c), n))
                return refuse(session, where + QStringLiteral("%1 \"%2\" is not a number.").arg(captions[c], cells.value(c))), false;
            v << n;
        }
        values.push_back(v);
        dates.insert(d);
    }
    const QString table = sysTable(kMarginPosition);
    {
        Transaction tx(db);
        RowReplace replace(session, {QStringLiteral("Save"), runDateText(date)});
        for (const QDate& d : dates) replace.lock(table, dateKey(d));
        if (date.isValid()) replace.replaceDate(table, QStringLiteral("WDATE"), date);
        const std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, marginColumns());
        for (const QVariantList& v : values) insert->add(v);
        insert->finish();
        tx.commit();
    }
    session.ui().message(QStringLiteral("Successfully Update"), QStringLiteral("Message"), Icon::Information);
    return true;
}

QString marginFileName(const QString& dateText)
{
    return safeFileName(QStringLiteral("MARGIN_POSITION_") + QString(dateText).remove(QLatin1Char('-')) + QStringLiteral(".xlsx"));
}

}  // namespace tamvex::zarvo::masters

#include "platform/io/WorkbookWriter.h"

namespace tamvex::zarvo::masters {

void writeRegisterWorkbook(const QString& path, const std::vector<QStringList>& headings, const std::vector<QStringList>& rows,
                           const std::vector<int>& numberColumns)
{
    WorkbookWriter w(path);
    w.addSheet(QStringLiteral("Sheet1"));
    for (const QStringList& h : headings) {
        QVariantList v;
        for (const QString& t : h) v << t;
        w.writeRow(v, true);
    }
    const std::set<int> numeric(numberColumns.begin(), numberColumns.end());
    for (const QStringList& r : rows) {
        QVariantList v;
        for (int c = 0; c < r.size(); ++c) {
            double n = 0;
            if (numeric.count(c) && readPlainNumber(r[c].trimmed(), n))
                v << n;
            else
                v << r[c];
        }
        w.writeRow(v);
    }
    w.close();
}

}  // namespace tamvex::zarvo::masters
