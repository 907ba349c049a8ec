#include "gains/capgain/LongGrid.h"

#include <QDir>
#include <QLocale>
#include <QSet>
#include <map>
#include <stdexcept>

#include "core/schema/work_tables/WorkTables.h"
#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "gains/FirmArrangement.h"
#include "gains/capgain/StatementBlocks.h"
#include "gains/capgain/firm/FirmStatement.h"
#include "platform/db/Dialect.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/NewFiles.h"

namespace tamvex::gains {

namespace {

constexpr int kLastCol = kStatementLastCol;
const QString kWork = QString::fromLatin1(kLongTermTempM.name);

QDate periodDate(const QString& text)
{
    const QDate d = kit::boxDate(text.trimmed());
    if (!d.isValid()) throw std::invalid_argument("Invalid Date");
    return d;
}

// Divisor of an average: the sum, or 1 where it is 0.
QString divisor(const QString& sum) { return QStringLiteral("(CASE WHEN %1 = 0 THEN 1 ELSE %1 END)").arg(sum); }

QString average(const QString& qty, const QString& rate)
{
    return QStringLiteral("ROUND(SUM(%1 * %2) * 1.0 / %3, 2)").arg(qty, rate, divisor(QStringLiteral("SUM(%1)").arg(qty)));
}

// One part of the statement query: its rows and its four value columns at `first` (0, 4, 8
// or 12 of the fifteen), the other columns 0.
QString statementPart(const QString& where, const QString& bdate, const QString& sdate, int first, const QStringList& values,
                      bool dateWise, bool oneClient)
{
    static const char* const names[] = {"QTY_J",   "BUY_J",   "SALE_J",   "PL_J",   "QTY_SRT",  "BUY_SRT", "SALE_SRT", "PL_SRT",
                                        "QTY_LNG", "BUY_LNG", "SALE_LNG", "PL_LNG", "QTY",      "BY_AVG",  "VALUE"};
    QStringList cols;
    for (int i = 0; i < 15; ++i) {
        const int k = i - first;
        cols << (k >= 0 && k < values.size() ? values[k] : QStringLiteral("0")) + QStringLiteral(" AS ") + QLatin1String(names[i]);
    }
    const QString dates = dateWise ? QStringLiteral("%1 AS BDATE, %2 AS SDATE").arg(bdate, sdate)
                                   : QStringLiteral("NULL AS BDATE, NULL AS SDATE");
    QString group = QStringLiteral("TRN_CLIENTCD, TRN_SCRIP");
    if (dateWise) group += QStringLiteral(", %1, %2").arg(bdate, sdate);
    return QStringLiteral("SELECT TRN_CLIENTCD AS CODE, TRN_SCRIP, %1, %2 FROM %3 WHERE %4%5 GROUP BY %6")
        .arg(dates, cols.join(QStringLiteral(", ")), kWork, where,
             oneClient ? QStringLiteral(" AND TRN_CLIENTCD = :CLIENT") : QString(), group);
}

QStringList termColumns()
{
    return {QStringLiteral("SUM(TRN_BALQTY)"), average(QStringLiteral("TRN_BALQTY"), QStringLiteral("BADLA_RATE")),
            average(QStringLiteral("ABS(TRN_QTY)"), QStringLiteral("TRN_MKTRATE")),
            QStringLiteral("SUM(ABS(TRN_QTY) * TRN_MKTRATE) - SUM(TRN_BALQTY * BADLA_RATE)")};
}

QString dateText(const Row& r, const char* col, const QString& format = {})
{
    if (r.isNull(col)) return {};
    const QDate d = r.date(col);
    return format.isEmpty() ? QLocale().toString(d, QLocale::ShortFormat) : d.toString(format);
}

QString fixedOf(const Row& r, const char* col) { return fixedText(r.num(col)); }
QString plainOf(const Row& r, const char* col) { return r.isNull(col) ? QStringLiteral("0") : plainText(r.num(col)); }

// The rows of a query, by client code in the order read.
std::map<QString, std::vector<Row>> byClient(std::vector<Row> rows, const char* col)
{
    std::map<QString, std::vector<Row>> out;
    for (Row& r : rows) out[r.text(col)].push_back(std::move(r));
    return out;
}

// Charges of DELV100 in the grid's column order (columns 1 to 16 of the expenses row).
const char* const kCharges[] = {"STAX",      "NSETAX",   "STAMPDUTY", "SEBITAX", "STTAMT", "OTHCHRG", "TAX1", "TAX2",
                                "TAX3",      "DEMATCHRG", "SBC_STAX", "KKC_STAX", "CGST",  "SGST",    "IGST", "UTT"};
const char* const kChargeCaptions[] = {"Stax", "Turn.Tax.", "Stamp", "SEBI", "STT",  "Other", "Tax1", "Tax2",  "Tax3",
                                       "Demat", "SBC",      "KKC",   "CGST", "SGST", "IGST",  "UTT",  "Total Expenses"};

// What the statements of one Show read, for the statement's client or every client of the
// work table, read once.
struct StatementData {
    std::vector<Row> rows;                            // the statement query, in its order
    std::map<QString, std::vector<Row>> stock, suspense;
    std::map<QString, Row> charges;
};

// With `batch` (an empty client box) the charges are those of the clients in it, whether
// the work table has rows of them or not.
StatementData readStatement(Session& session, const LongGridOptions& o, const QDate& from, const QDate& to,
                            const QSet<QString>* batch = nullptr)
{
    Db& db = *session.con1;
    ensureTempTable(db, kLongTermTempM);
    StatementData data;
    const QString client = o.client.trimmed();
    const bool one = !client.isEmpty();
    const StatementQuery q = LongdtStr(session, o, client);
    data.rows = db.rows(q.sql, q.binds);

    const QString clients = one ? QStringLiteral(" AND L.TRN_CLIENTCD = :CLIENT") : QString();
    Binds binds;
    if (one) binds.push_back({QStringLiteral("CLIENT"), client});
    // One closing rate per scrip at the NSE settlement (the latest RDATE), one clearing rate at
    // the BSE one; looked up per scrip row, by the settlement and scrip indexes.
    Binds stockBinds = binds;
    stockBinds.push_back({QStringLiteral("NSE"), o.nseSettlement.trimmed()});
    stockBinds.push_back({QStringLiteral("BSE"), o.bseSettlement.trimmed()});
    const QString stock = QStringLiteral(
        "SELECT G.TRN_CLIENTCD, G.SH_NAME, G.TRN_SDATE, G.QTY, G.RATE,"
        " NVL((SELECT R.CLOS FROM %5 R WHERE R.RATE_SETTNO = :NSE AND R.RATE_CODE = G.SH_CODE"
        " ORDER BY R.RDATE DESC NULLS LAST, R.CLOS DESC NULLS LAST LIMIT 1),"
        " NVL((SELECT C.CLG_RATE FROM %6 C WHERE C.CLG_SETTNO = :BSE AND C.CLG_SCRIPCD = G.SH_CODE"
        " ORDER BY C.CDATE DESC NULLS LAST, C.CLG_RATE DESC NULLS LAST LIMIT 1), 0)) AS CLOSE_RATE FROM ("
        "SELECT L.TRN_CLIENTCD, S.SH_NAME, L.TRN_SDATE, S.SH_CODE, SUM(L.TRN_BALQTY) AS QTY,"
        " ROUND(SUM(L.TRN_BALQTY * L.BADLA_RATE) * 1.0 / %1, 2) AS RATE"
        " FROM %2 L JOIN %3 S ON L.TRN_SCRIP = S.SH_CODE"
        " WHERE L.BROKTYPE = 'DL' AND L.TRANS_FLAG = 'D'%4"
        " GROUP BY L.TRN_CLIENTCD, S.SH_NAME, L.TRN_SDATE, S.SH_CODE) G"
        " ORDER BY G.TRN_CLIENTCD, G.SH_NAME NULLS LAST, G.TRN_SDATE NULLS LAST, G.SH_CODE")
                              .arg(divisor(QStringLiteral("SUM(L.TRN_BALQTY)")), kWork, session.table(QStringLiteral("SHAREMST")),
                                   clients, session.table(QStringLiteral("RATEFILE")), session.table(QStringLiteral("CLGRATE")));
    data.stock = byClient(db.rows(stock, stockBinds), "TRN_CLIENTCD");
    const QString suspense = QStringLiteral(
        "SELECT L.TRN_CLIENTCD, S.SH_NAME, L.TRN_DATE, SUM(0 - L.TRN_QTY) AS QTY"
        " FROM %1 L JOIN %2 S ON L.TRN_SCRIP = S.SH_CODE"
        " WHERE L.BROKTYPE = 'DL' AND L.TRANS_FLAG IS NULL%3"
        " GROUP BY L.TRN_CLIENTCD, S.SH_NAME, L.TRN_DATE, S.SH_CODE"
        " ORDER BY L.TRN_CLIENTCD, S.SH_NAME NULLS LAST, L.TRN_DATE NULLS LAST, S.SH_CODE")
                                 .arg(kWork, session.table(QStringLiteral("SHAREMST")), clients);
    data.suspense = byClient(db.rows(suspense, binds), "TRN_CLIENTCD");

    QStringList sums{QStringLiteral("SUM(NVL(DBROK, 0)) AS DBROK")};
    for (const char* c : kCharges) sums << QStringLiteral("SUM(NVL(%1, 0)) AS %1").arg(QLatin1String(c));
    Binds chargeBinds = binds;
    chargeBinds.push_back({QStringLiteral("DFROM"), from});
    chargeBinds.push_back({QStringLiteral("DTO"), to});
    QString which = QStringLiteral(" AND CLIENTCD = :CLIENT");
    if (!one) which = batch ? QString() : QStringLiteral(" AND CLIENTCD IN (SELECT TRN_CLIENTCD FROM %1)").arg(kWork);
    const QString charges =
        QStringLiteral("SELECT CLIENTCD, %1 FROM %2 WHERE DELVDATE >= :DFROM AND DELVDATE <= :DTO%3 GROUP BY CLIENTCD")
            .arg(sums.join(QStringLiteral(", ")), session.table(QStringLiteral("DELV100")), which);
    for (Result r = db.query(charges, chargeBinds); r.next();) {
        const QString code = r.row().text("CLIENTCD");
        if (!batch || batch->contains(code)) data.charges.emplace(code, r.row());
    }
    return data;
}

// The realised block of one client's rows and its closing totals row; the statement's
// realised totals ("P/L Jobb", "Short Term Gain", "Long Term Gain") go to `realised`.
void writeRealised(StatementWriter& w, const std::vector<Row>& rows, bool dateWise, ColumnTotals& realised)
{
    ColumnTotals group({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    const auto writeRow = [&](const Row& r) {
        w.background(1, kLastCol, colour::kCyan);
        w.text(1, r.text("SH_NAME"));
        w.text(2, dateText(r, "BDATE"));
        w.text(3, dateText(r, "SDATE"));
        w.text(4, plainOf(r, "QTY_JOBB"));
        w.text(5, fixedOf(r, "BUY_JOBB"));
        w.text(6, fixedOf(r, "SALE_JOBB"));
        w.text(7, fixedOf(r, "PL_JOBB"));
        w.text(8, plainOf(r, "QTY_SHORT"));
        w.text(9, fixedOf(r, "BUY_SHORT"));
        w.text(10, fixedOf(r, "SALE_SHORT"));
        w.text(11, fixedOf(r, "PL_SHORT"));
        w.text(12, plainOf(r, "QTY_LONG"));
        w.text(13, fixedOf(r, "BUY_LONG"));
        w.text(14, fixedOf(r, "SALE_LONG"));
        w.text(15, fixedOf(r, "PL_LONG"));
        w.text(16, plainOf(r, "QTY"));
        w.text(17, fixedOf(r, "BUY_AVG"));
        w.text(18, fixedOf(r, "VALUE"));
        for (int c : {4, 7, 8, 11, 12, 15, 16, 18}) group.add(c, w.read(c));
        for (int c : {7, 11, 15}) realised.add(c, w.read(c));
    };
    // Between groups every column's total (0 where nothing is added), at the end only those
    // added; quantities whole, amounts to two decimals as in the rows.
    const auto total = [&](int c) {
        if (c == 4 || c == 8 || c == 12 || c == 16) w.plain(c, group.total(c));
        else w.fixed(c, group.total(c));
    };
    const auto writeTotals = [&](bool last) {
        if (!last) {
            for (int c = 4; c <= 18; ++c) total(c);
            group.clear();
            return;
        }
        for (int c : {4, 7, 8, 11, 12, 15, 16, 18}) total(c);
    };
    writeClientGroups(w, rows, dateWise, writeRow, writeTotals);
}

// The stock and suspense blocks of one client; their totals go to `unreal` (columns 7 to 9).
void writeStock(StatementWriter& w, const std::vector<Row>& stock, const std::vector<Row>& suspense, const QDate& to,
                ColumnTotals& unreal)
{
    const TotalledSection stockSection{
        QStringLiteral("Stock Detail"),
        {QStringLiteral("Scrip Name"), QStringLiteral("Date"), QStringLiteral("Qty"), QStringLiteral("Mkt Rate"),
         QStringLiteral("Days"), QStringLiteral("Close Rate"), QStringLiteral("UnReal.Short P/L"),
         QStringLiteral("UnReal.Long P/L"), QStringLiteral("UnReal.Total P/L")},
        colour::kLightYellow,
        {3, 7, 8, 9},
        QStringLiteral("** Stock Summary Totals"),
        2,
        {7, 8, 9}};
    const ColumnTotals totals = writeTotalledSection(w, stockSection, stock.size(), [&](std::size_t i) {
        const Row& r = stock[i];
        w.text(1, r.text("SH_NAME"));
        w.text(2, dateText(r, "TRN_SDATE", QStringLiteral("dd-MM-yyyy")));
        w.text(3, plainOf(r, "QTY"));
        w.text(4, fixedOf(r, "RATE"));
        const qint64 days = r.isNull("TRN_SDATE") ? 0 : r.date("TRN_SDATE").daysTo(to);
        w.text(5, QString::number(days));
        w.text(6, fixedOf(r, "CLOSE_RATE"));
        const Decimal8 qty = Decimal8::fromDouble(r.num("QTY"));
        const QString pl = fixedText(qty * Decimal8::fromDouble(r.num("CLOSE_RATE")) - qty * Decimal8::fromDouble(r.num("RATE")));
        // A parcel held 365 days or more is long term, as the realised parcels are.
        w.text(7, days < 365 ? pl : fixedText(Decimal8()));
        w.text(8, days >= 365 ? pl : fixedText(Decimal8()));
        w.fixed(9, w.read(7) + w.read(8));
    });
    for (int c : {7, 8, 9}) unreal.add(c, totals.total(c));

    const TotalledSection suspenseSection{QStringLiteral("Suspense Stock Detail"),
                                          {QStringLiteral("Scrip Name"), QStringLiteral("Date"), QStringLiteral("Qty")},
                                          colour::kLavender,
                                          {3},
                                          QStringLiteral("** Suspense Stock Summary Totals")};
    writeTotalledSection(w, suspenseSection, suspense.size(), [&](std::size_t i) {
        const Row& r = suspense[i];
        w.text(1, r.text("SH_NAME"));
        w.text(2, dateText(r, "TRN_DATE", QStringLiteral("dd-MM-yyyy")));
        w.text(3, plainOf(r, "QTY"));
    });
}

void writeSummary(StatementWriter& w, const ColumnTotals& realised, const ColumnTotals& unreal, const Row* charges)
{
    w.step(2);
    w.bold(1, kLastCol);
    w.text(1, QStringLiteral("** Summary"));
    w.step();
    w.bold(1, kLastCol);
    const char* const captions[] = {"T. P/L Jobb", "T. Short Gain", "T. Long Gain", "T. UnReal.Short P/L",
                                    "T. UnReal.Long P/L", "T. UnReal.P/L"};
    for (int c = 1; c <= 6; ++c) w.text(c, QLatin1String(captions[c - 1]));
    w.step();
    w.background(1, 6, colour::kLightGreen);
    w.fixed(1, realised.total(7));
    w.fixed(2, realised.total(11));
    w.fixed(3, realised.total(15));
    w.fixed(4, unreal.total(7));
    w.fixed(5, unreal.total(8));
    w.fixed(6, unreal.total(9));

    w.step(2);
    w.text(1, QStringLiteral("Brok#(Brokerage Already Add in Above Transations)"));
    w.addRow();
    w.bold(1, kLastCol);
    const auto amount = [&](const char* col) { return charges ? Decimal8::fromDouble(charges->num(col)) : Decimal8(); };
    w.step();
    w.background(1, 1, colour::kLightBlue);
    w.fixed(1, amount("DBROK"));
    w.step();
    for (int c = 1; c <= 17; ++c) w.text(c, QLatin1String(kChargeCaptions[c - 1]));
    w.bold(1, kLastCol);
    w.step();
    w.background(1, 17, colour::kPeach);
    Decimal8 total;
    for (int c = 1; c <= 16; ++c) {
        const Decimal8 v = amount(kCharges[c - 1]);
        w.fixed(c, v);
        total += v;
    }
    w.fixed(17, total);
    w.step();
}

}  // namespace

QString closingRates(const Session& session)
{
    return QStringLiteral("(SELECT RATE_CODE, CLOS FROM (SELECT RATE_CODE, CLOS, ROW_NUMBER() OVER (PARTITION BY RATE_CODE"
                          " ORDER BY RDATE DESC NULLS LAST, CLOS DESC NULLS LAST) AS RN FROM %1 WHERE RATE_SETTNO = :NSE) RR"
                          " WHERE RN = 1)")
        .arg(session.table(QStringLiteral("RATEFILE")));
}

QString clearingRates(const Session& session)
{
    return QStringLiteral("(SELECT CLG_SCRIPCD, CLG_RATE FROM (SELECT CLG_SCRIPCD, CLG_RATE, ROW_NUMBER() OVER (PARTITION BY"
                          " CLG_SCRIPCD ORDER BY CDATE DESC NULLS LAST, CLG_RATE DESC NULLS LAST) AS RN FROM %1"
                          " WHERE CLG_SETTNO = :BSE) CC WHERE RN = 1)")
        .arg(session.table(QStringLiteral("CLGRATE")));
}

QStringList reportTypes()
{
    return {QStringLiteral("All"), QStringLiteral("Jobbing"), QStringLiteral("Short"), QStringLiteral("Long")};
}

QString showsettno_NEW(Session& session, const QString& exchange, const QString& date)
{
    const QDate d = kit::boxDate(date.trimmed());
    if (!d.isValid()) return {};
    QString table, dateCol, settCol;
    if (exchange == QLatin1String("NSE")) {
        table = QStringLiteral("RATEFILE"), dateCol = QStringLiteral("RDATE"), settCol = QStringLiteral("RATE_SETTNO");
    } else if (exchange == QLatin1String("BSE")) {
        table = QStringLiteral("CLGRATE"), dateCol = QStringLiteral("CDATE"), settCol = QStringLiteral("CLG_SETTNO");
    } else {
        return {};
    }
    // Of the settlements starting on the latest day, the greatest number, so both engines agree.
    const QVariant v = session.con1->scalar(
        QStringLiteral("SELECT R.%1 FROM %2 R JOIN %3 S ON R.%4 = S.PERIODFROM WHERE S.PERIODFROM < :D"
                       " ORDER BY S.PERIODFROM DESC, R.%1 DESC NULLS LAST LIMIT 1")
            .arg(settCol, session.table(table), session.table(QStringLiteral("SETTFILE")), dateCol),
        {{QStringLiteral("D"), d}});
    return v.isNull() ? QString() : v.toString();
}

LongGridInput gridShowInput(Session& session, const QString& client, const QString& from, const QString& to, FifoRate rate)
{
    return {client, from, to, rate, showsettno_NEW(session, QStringLiteral("NSE"), to),
            showsettno_NEW(session, QStringLiteral("BSE"), to)};
}

StatementQuery LongdtStr(const Session& session, const LongGridOptions& o, const QString& client)
{
    const bool dw = o.dateWise, one = !client.isEmpty();
    const QString job = statementPart(
        QStringLiteral("BROKTYPE = 'NN'"), QStringLiteral("TRN_SDATE"), QStringLiteral("TRN_DATE"), 0,
        {QStringLiteral("SUM(TRN_BALQTY)"), average(QStringLiteral("ABS(TRN_BALQTY)"), QStringLiteral("BADLA_RATE")),
         average(QStringLiteral("TRN_QTY"), QStringLiteral("TRN_MKTRATE")),
         QStringLiteral("SUM(ABS(TRN_QTY) * TRN_MKTRATE) - SUM(TRN_BALQTY * BADLA_RATE)")},
        dw, one);
    const QString shortTerm =
        statementPart(QStringLiteral("BROKTYPE = 'DL' AND TRANS_FLAG = 'M' AND DAYS < 365"), QStringLiteral("TRN_SDATE"),
                      QStringLiteral("TRN_DATE"), 4, termColumns(), dw, one);
    const QString longTerm =
        statementPart(QStringLiteral("BROKTYPE = 'DL' AND TRANS_FLAG = 'M' AND DAYS >= 365"), QStringLiteral("TRN_SDATE"),
                      QStringLiteral("TRN_DATE"), 8, termColumns(), dw, one);
    const QString stock = statementPart(
        QStringLiteral("BROKTYPE = 'DL' AND TRANS_FLAG = 'D'"), QStringLiteral("TRN_SDATE"), QStringLiteral("TRN_DATE"), 12,
        {QStringLiteral("SUM(TRN_BALQTY)"), average(QStringLiteral("TRN_BALQTY"), QStringLiteral("BADLA_RATE")),
         QStringLiteral("SUM(TRN_BALQTY * BADLA_RATE)")},
        dw, one);
    const QString unmatched = statementPart(
        QStringLiteral("BROKTYPE = 'DL' AND TRANS_FLAG IS NULL"), QStringLiteral("TRN_DATE"), QStringLiteral("TRN_SDATE"), 12,
        {QStringLiteral("SUM(TRN_QTY)"), average(QStringLiteral("TRN_QTY"), QStringLiteral("TRN_MKTRATE")),
         QStringLiteral("SUM(TRN_QTY * TRN_MKTRATE)")},
        dw, one);
    QStringList parts;
    if (o.reportType == QLatin1String("All")) parts = {job, shortTerm, longTerm, stock, unmatched};
    else if (o.reportType == QLatin1String("Jobbing")) parts = {job};
    else if (o.reportType == QLatin1String("Short")) parts = {shortTerm};
    else if (o.reportType == QLatin1String("Long")) parts = {longTerm};
    else throw std::invalid_argument("Invalid Report Type");
    const QString dates = dw ? QStringLiteral("P.BDATE, P.SDATE") : QStringLiteral("NULL AS BDATE, NULL AS SDATE");
    const QString sql =
        QStringLiteral(
            "SELECT P.CODE, S.SH_NAME, %1, SUM(P.QTY_J) AS QTY_JOBB, SUM(P.BUY_J) AS BUY_JOBB, ABS(SUM(P.SALE_J)) AS SALE_JOBB,"
            " SUM(P.PL_J) AS PL_JOBB, SUM(P.QTY_SRT) AS QTY_SHORT, SUM(P.BUY_SRT) AS BUY_SHORT,"
            " ABS(SUM(P.SALE_SRT)) AS SALE_SHORT, SUM(P.PL_SRT) AS PL_SHORT, SUM(P.QTY_LNG) AS QTY_LONG,"
            " SUM(P.BUY_LNG) AS BUY_LONG, ABS(SUM(P.SALE_LNG)) AS SALE_LONG, SUM(P.PL_LNG) AS PL_LONG, SUM(P.QTY) AS QTY,"
            " SUM(P.BY_AVG) AS BUY_AVG, SUM(P.VALUE) AS VALUE"
            " FROM (%2) P JOIN %3 S ON P.TRN_SCRIP = S.SH_CODE GROUP BY P.CODE, S.SH_NAME%4 ORDER BY P.CODE, S.SH_NAME%5")
            .arg(dates, parts.join(QStringLiteral(" UNION ALL ")), session.table(QStringLiteral("SHAREMST")),
                 dw ? QStringLiteral(", P.BDATE, P.SDATE") : QString(),
                 dw ? QStringLiteral(", P.BDATE NULLS LAST, P.SDATE NULLS LAST") : QString());
    Binds binds;
    if (one) binds.push_back({QStringLiteral("CLIENT"), client});
    return {sql, binds};
}

StatementQuery LongdtStr_New(Session& session, const QString& client)
{
    const FirmArrangement firm = firmArrangement(*session.con1, client);
    const Engine e = session.con1->engine();
    const QString gain = QStringLiteral("CASE WHEN TERM = '%1' AND KIND = '%2' THEN ROUND(SELLVALUE - PURVALUE, 2) ELSE 0 END");
    const QString sql =
        QStringLiteral(
            "WITH %1, "
            "JOB_LINES AS (SELECT TRN_SCRIP AS SCRIP, TRN_DATE AS BDATE, TRN_CLIENTCD AS CODE, TRN_BALQTY AS BQTY,"
            " BADLA_RATE AS BRATE, TRN_BALQTY * BADLA_RATE AS PURVALUE, TRN_QTY AS SQTY, TRN_MKTRATE AS SRATE,"
            " TRN_QTY * TRN_MKTRATE AS SELLVALUE, TRN_SDATE AS SDATE, %2 AS DAYS, 'ST' AS TERM, 'JOB' AS KIND, 0 AS MRATE"
            " FROM %3 WHERE BROKTYPE <> 'DL' AND FLG1 = 'O'), "
            "JOB_VALUES AS (SELECT SCRIP, BDATE, CODE, BQTY, BRATE, ROUND(PURVALUE, 2) AS PURVALUE, SDATE, SQTY, SRATE,"
            " ROUND(SELLVALUE, 2) AS SELLVALUE, SELLVALUE AS SELLVALUE_EXACT, DAYS, %4 AS SPECULATION, %5 AS SHORTTERM,"
            " %6 AS LONGTERM, MRATE FROM JOB_LINES) "
            "SELECT V.SCRIP, S.SH_NAME, V.CODE, V.BDATE, V.BQTY, V.BRATE, V.PURVALUE, V.SDATE, V.SQTY, V.SRATE, V.SELLVALUE,"
            " V.DAYS, V.SPECULATION, V.SHORTTERM, V.LONGTERM,"
            " CASE WHEN V.LONGTERM <> 0 AND V.MRATE > V.BRATE THEN ROUND(V.SELLVALUE_EXACT - V.MRATE * V.BQTY, 2)"
            " ELSE V.LONGTERM END AS LONGTERM1,"
            " CASE WHEN V.LONGTERM <> 0 THEN V.MRATE ELSE 0 END AS MRATE, P.PAR_NAME, P.ITAXNO"
            " FROM JOB_VALUES V JOIN %7 P ON P.PAR_CODE = V.CODE LEFT JOIN %8 S ON S.SH_CODE = V.SCRIP"
            " ORDER BY S.SH_NAME NULLS LAST, V.BDATE, V.SDATE, V.BRATE, V.SRATE, P.PAR_NAME, P.ITAXNO")
            .arg(firm.sql, dialect::daysBetween(e, QStringLiteral("TRN_SDATE"), QStringLiteral("TRN_DATE")),
                 QString::fromLatin1(kFirmRows), gain.arg(QStringLiteral("ST"), QStringLiteral("JOB")),
                 gain.arg(QStringLiteral("ST"), QStringLiteral("SQ")), gain.arg(QStringLiteral("LT"), QStringLiteral("SQ")),
                 session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("SHAREMST")));
    return {sql, firm.binds};
}

StatementSheet GridHeader(const Session& session, const LongGridOptions& o, HeaderLayout layout)
{
    StatementSheet sheet;
    sheet.setCols(kLastCol + 1);
    sheet.setRows(6);
    sheet.fixedRows = 5;
    for (int r = 0; r <= 3; ++r) sheet.merges.push_back({r, 1, r, kLastCol});
    for (int r = 0; r <= 4; ++r)
        for (int c = 1; c <= kLastCol; ++c) sheet.cell(r, c).bold = true;
    for (int c = 1; c <= kLastCol; ++c) sheet.cell(0, c).alignment = Qt::AlignCenter;
    sheet.cell(0, 1).text = session.gCompanyName;
    sheet.cell(1, 1).text = o.dateWise ? QStringLiteral("Report Type (Date Wise) - ") + o.reportType
                                       : QStringLiteral("Report Type - (%1) DateFrom-%2 DateTo-%3").arg(o.reportType, o.from, o.to);
    sheet.cell(2, 1).text = QStringLiteral("Long Term/Short Term Grid");
    static const char* const headings[2][18] = {
        {"Scrip Name", "Buy Date", "Sale Date", "Qty Jobb.", "Buy Jobb.", "Sale Jobb.", "P/L Jobb", "Qty Short Term",
         "Buy Short Term", "Sale Short Term", "Short Term Gain", "Qty Long Term", "Buy Long Term", "Sale Long Term",
         "Long Term Gain", "Qty", "Buy Avg.", "Value"},
        {"Scrip Code", "Scrip Name", "BDate", "BQty", "BRate", "PurValue", "Sdate", "SQty", "SRate", "SellValue", "Days",
         "Speculation", "Short Term", "Long Term1 (GrandFathering Report)", "Rate 31JAN2018",
         "Long Term (As Purchase Price)", "", ""},
    };
    if (layout != HeaderLayout::Pelko)
        for (int c = 1; c <= kLastCol; ++c)
            sheet.cell(4, c).text = QLatin1String(headings[layout == HeaderLayout::Vandu ? 1 : 0][c - 1]);
    sheet.widths = {10, 150, 90, 90, 70, 90, 90, 90, 90, 90, 90, 90, 0, 0, 90, 90, 90, 90, 90};
    return sheet;
}

StatementLayout statementLayout(const Session& session)
{
    if (session.companyLike(QStringLiteral("VANDU"))) return StatementLayout::Vandu;
    if (session.companyLike(QStringLiteral("XAN123")) || session.companyLike(QStringLiteral("PELKO"))) return StatementLayout::Pelko;
    return StatementLayout::Default;
}

namespace {

StatementSheet firmStatement(Session& session, const LongGridOptions& options, StatementLayout layout)
{
    return layout == StatementLayout::Vandu ? LONG_VANDU(session, options) : LONG_PELKO(session, options);
}

}  // namespace

StatementSheet showStatement(Session& session, const LongGridOptions& options)
{
    const StatementLayout layout = statementLayout(session);
    if (layout != StatementLayout::Default) return firmStatement(session, options, layout);
    return defaultStatement(session, options);
}

namespace {

// The statements of `statements` (client and its rows of the statement query), one below the
// other, under the headings.
StatementSheet writeStatements(const Session& session, const LongGridOptions& options, const QDate& to,
                               const StatementData& data, const std::vector<std::pair<QString, const std::vector<Row>*>>& statements)
{
    StatementSheet sheet = GridHeader(session, options);
    static const std::vector<Row> none;
    const auto rowsOf = [](const std::map<QString, std::vector<Row>>& m, const QString& client) -> const std::vector<Row>& {
        const auto it = m.find(client);
        return it == m.end() ? none : it->second;
    };
    StatementWriter w(sheet);
    w.setRow(5);
    for (size_t i = 0; i < statements.size(); ++i) {
        const QString& client = statements[i].first;
        if (i > 0) w.step();
        ColumnTotals realised({7, 11, 15});
        ColumnTotals unreal({7, 8, 9});
        writeRealised(w, *statements[i].second, options.dateWise, realised);
        writeStock(w, rowsOf(data.stock, client), rowsOf(data.suspense, client), to, unreal);
        const auto charges = data.charges.find(client);
        writeSummary(w, realised, unreal, charges == data.charges.end() ? nullptr : &charges->second);
    }
    for (int c = 2; c <= kLastCol; ++c) {
        sheet.autoFitCols.push_back(c);
        sheet.colAlignment[size_t(c)] = Qt::AlignRight | Qt::AlignVCenter;
    }
    return sheet;
}

}  // namespace

StatementSheet defaultStatement(Session& session, const LongGridOptions& options)
{
    const QDate from = periodDate(options.from), to = periodDate(options.to);
    const StatementData data = readStatement(session, options, from, to);

    // The statements: the client typed, else every client of the query in its order (one
    // statement without a client when it returned nothing).
    std::vector<std::pair<QString, std::vector<Row>>> statements;
    if (!options.client.trimmed().isEmpty()) {
        statements.emplace_back(options.client.trimmed(), data.rows);
    } else {
        for (const Row& r : data.rows) {
            if (statements.empty() || statements.back().first != r.text("CODE")) statements.emplace_back(r.text("CODE"), std::vector<Row>{});
            statements.back().second.push_back(r);
        }
        if (statements.empty()) statements.emplace_back(QString(), std::vector<Row>{});
    }
    std::vector<std::pair<QString, const std::vector<Row>*>> written;
    for (const auto& [client, rows] : statements) written.emplace_back(client, &rows);
    return writeStatements(session, options, to, data, written);
}

void eachStatement(Session& session, const LongGridOptions& options, const QStringList& clients,
                   const std::function<void(const QString& client, const StatementSheet& sheet)>& each)
{
    const auto oneClient = [&](const QString& client) {
        LongGridOptions o = options;
        o.client = client;
        return o;
    };
    if (statementLayout(session) != StatementLayout::Default) {
        for (const QString& c : clients) each(c, showStatement(session, oneClient(c)));
        return;
    }
    const QDate from = periodDate(options.from), to = periodDate(options.to);
    LongGridOptions all = options;
    all.client.clear();
    QSet<QString> wanted;
    for (const QString& c : clients) wanted.insert(c.trimmed());
    StatementData data = readStatement(session, all, from, to, &wanted);
    const std::map<QString, std::vector<Row>> rows = byClient(std::move(data.rows), "CODE");
    static const std::vector<Row> none;
    for (const QString& c : clients) {
        const QString client = c.trimmed();
        const auto it = rows.find(client);
        each(c, writeStatements(session, oneClient(c), to, data, {{client, it == rows.end() ? &none : &it->second}}));
    }
}

QStringList branchClients(Session& session, const QString& branch)
{
    QStringList out;
    for (const Row& r : session.con1->rows(
             QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE IS NOT NULL AND GROUPCODE = 'Sundry Debtors/Creditors'"
                            " AND NVL(BRANCHIND, 'HO') = :BRANCH ORDER BY PAR_CODE")
                 .arg(session.table(QStringLiteral("PARTYMST"))),
             {{QStringLiteral("BRANCH"), branch}}))
        out << r.text(0);
    return out;
}

QString exportPath(Session& session, const QString& client)
{
    const QString folder = QDir(session.programFolder()).filePath(QStringLiteral("LONGTERM"));
    makePrivateFolder(folder);
    return safeFilePath(folder, client + QStringLiteral("_LongTermShortTerm.xlsx"));
}

}  // namespace tamvex::gains
