#include "daily_collateral/client_eod/results/ResultViews.h"

#include <QDir>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "platform/db/PlannerSettings.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"

namespace tamvex::daily {

namespace {

QString tableOf(Session& s, const OwnTable& t)
{
    ensureTable(s, t);
    return s.table(QString::fromLatin1(t.name));
}

// One source of CLIENT_COLL: its client column and, per output column (A_<seg> allocation,
// R_<seg> requirement, CLR_BAL, DEPO, C_<seg> cash), what it gives; the rest count 0.
struct CollSource {
    QString code;
    std::map<QString, QString> give;
    QString from;  // "<table> WHERE ..."
};

QStringList collColumns()
{
    QStringList out;
    for (const QString& s : eodSegments()) out << QStringLiteral("A_") + s;
    out << QStringLiteral("CLR_BAL") << QStringLiteral("DEPO");
    for (const QString& s : eodSegments()) out << QStringLiteral("R_") + s;
    for (const QString& s : eodSegments()) out << QStringLiteral("C_") + s;
    return out;
}

QString sourceSelect(const CollSource& src)
{
    QStringList cells{src.code + QStringLiteral(" CODE")};
    for (const QString& c : collColumns()) {
        const auto it = src.give.find(c);
        cells << (it == src.give.end() ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(it->second)) + QLatin1Char(' ') + c;
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(cells.join(QStringLiteral(", ")), src.from);
}

CollSource allocationSource(Session& s, const OwnTable& table, bool requirements)
{
    CollSource src{QStringLiteral("CLIENTCD"), {}, tableOf(s, table) + QStringLiteral(" WHERE WDATE = :D")};
    for (const QString& seg : eodSegments()) {
        src.give[QStringLiteral("A_") + seg] = seg + QStringLiteral("_A");
        if (requirements) src.give[QStringLiteral("R_") + seg] = (seg == QLatin1String("FO") ? QStringLiteral("NFO") : seg) + QStringLiteral("_D");
    }
    return src;
}

const char* const kEpi =
    "CASE WHEN E.EPI IS NULL THEN 0 WHEN S.SHORT_ALLO IS NULL THEN NULL WHEN S.SHORT_ALLO < E.EPI THEN S.SHORT_ALLO ELSE E.EPI END";

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString twoDecimals(const Row& r, int i) { return r.isNull(i) ? QString() : tamvex::amountText(r.num(i)); }

QString writeSaFile(const std::vector<Row>& rows, const QString& path)
{
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    for (const Row& r : rows) {
        QStringList fields{r.text(0), r.text(1), r.text(2)};
        for (int i = 3; i <= 9; ++i) fields << twoDecimals(r, i);
        fields << r.text(10) << r.text(11);
        file.writeLine(fields.join(QLatin1Char(',')));
    }
    file.commit();
    return path;
}

QString writeWorkbook(const QStringList& columns, const std::vector<Row>& rows, const QString& path)
{
    WorkbookWriter book(path);
    book.addSheet(QStringLiteral("Sheet1"));
    std::vector<bool> numeric(columns.size(), false);
    for (const Row& r : rows)
        for (int i = 0; i < r.size(); ++i) {
            const QVariant& v = r.value(i);
            if (!v.isNull() && !dateOf(v) && v.typeId() != QMetaType::QString) numeric[i] = true;
        }
    for (int i = 0; i < columns.size(); ++i)
        if (numeric[i]) book.setColumnFormat(i + 1, QStringLiteral("0.00"));
    QVariantList header;
    for (const QString& c : columns) header << c;
    book.writeRow(header, true);
    QVariantList values;
    for (const Row& r : rows) {
        values.clear();
        for (int i = 0; i < r.size(); ++i) {
            const QVariant& v = r.value(i);
            if (v.isNull()) values << QVariant();
            else if (const auto d = dateOf(v)) values << *d;
            else if (numeric[i]) values << r.num(i);
            else values << r.text(i);
        }
        book.writeRow(values);
    }
    book.close();
    return path;
}

}  // namespace

EodView eodViewOf(const ResultViewOptions& o)
{
    if (o.saFile) return EodView::Sa;
    if (o.notFund) return EodView::Fund;
    if (o.shortage) return EodView::Shortage;
    if (o.balance) return EodView::Balance;
    return o.nmass ? EodView::Nmass : EodView::ClientColl;
}

qint64 rebuildClientColl(Session& s, RowReplace& replace, const ResultViewOptions& o)
{
    const QString coll = tableOf(s, clientColl());
    std::vector<CollSource> sources;
    CollSource mrg = allocationSource(s, allocationCollMrg(), true);
    mrg.give[QStringLiteral("CLR_BAL")] = QStringLiteral("CLR_BAL");
    mrg.give[QStringLiteral("DEPO")] = QStringLiteral("DEPO");
    sources.push_back(mrg);
    sources.push_back(allocationSource(s, allocationCollMrg1(), false));
    CollSource cash{QStringLiteral("CODE"), {}, tableOf(s, kCollMargin) + QStringLiteral(" WHERE WDATE = :D AND CODE IS NOT NULL")};
    for (const QString& seg : eodSegments())
        cash.give[QStringLiteral("C_") + seg] = QStringLiteral("CASE WHEN SEGMENT = '%1' THEN CASH END").arg(seg);
    sources.push_back(cash);
    sources.push_back(allocationSource(s, allocationCollPro(), true));
    sources.push_back(allocationSource(s, allocationCollPro1(), false));
    Binds binds{{QStringLiteral("D"), o.date}};
    if (o.bod && o.previousBill.isValid()) {
        sources.push_back({QStringLiteral("CLIENTCD"),
                           {{QStringLiteral("A_CM"), QStringLiteral("TO_NUMBER(MINIMRG) + NVL(TO_NUMBER(ADLMRG), 0)")}},
                           tableOf(s, kMarginClmg02) + QStringLiteral(" WHERE MARGIN_DATE = :PB AND NET_QTY > 0")});
        binds.push_back({QStringLiteral("PB"), o.previousBill});
    }
    QStringList parts;
    for (const CollSource& src : sources) parts << sourceSelect(src);

    QStringList into{QStringLiteral("WDATE"), QStringLiteral("CODE")}, sums{QStringLiteral(":D"), QStringLiteral("CODE")};
    for (const QString& seg : eodSegments()) {
        into << seg;
        sums << QStringLiteral("ROUND(SUM(A_%1), 2)").arg(seg);
    }
    into << QStringLiteral("CLR_BAL") << QStringLiteral("DEPO");
    sums << QStringLiteral("ROUND(SUM(CLR_BAL), 2)") << QStringLiteral("ROUND(SUM(DEPO), 2)");
    for (const QString& seg : eodSegments()) {
        into << seg + QStringLiteral("_NET");
        sums << QStringLiteral("ROUND(SUM(A_%1) - SUM(R_%1), 2)").arg(seg);
    }
    for (const QString& seg : eodSegments()) {
        into << seg + QStringLiteral("_CASH");
        sums << QStringLiteral("ROUND(SUM(C_%1), 2)").arg(seg);
    }

    replace.replaceDate(coll, QStringLiteral("WDATE"), o.date);
    const qint64 rows =
        s.db().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) U WHERE CODE IS NOT NULL GROUP BY CODE")
                        .arg(coll, into.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL "))),
                    binds);
    // The listing and the export read the date's rows next: plan them for their real number.
    refreshStatistics(s.db(), coll, {QStringLiteral("WDATE"), QStringLiteral("CODE")});
    return rows;
}

qint64 rebuildColrepFinal(Session& s, RowReplace& replace, const QDate& date)
{
    const QString final_ = tableOf(s, kEnColrepFinal);
    const QString cap = QStringLiteral(
        "CASE WHEN A.COL_REP > 0 THEN LEAST(A.COL_REP, GREATEST(NVL(A.CASH, 0) + NVL(A.NONCASH, 0) - NVL(A.TOTAL_MARGIN, 0), 0))"
        " ELSE A.COL_REP END");
    replace.replaceDate(final_, QStringLiteral("WDATE"), date);
    return s.db().exec(
        QStringLiteral("INSERT INTO %1 (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS, ACTUAL_CASH_ALLOCATED,"
                       " COL_REP, UD_VALUE, UD) SELECT A.WDATE, A.CODE, A.SEGMENT, A.CASH, A.NONCASH, A.TOTAL_MARGIN, A.CASH_SEC,"
                       " A.OPTLOSS, A.ACTUAL_CASH_ALLOCATED, ROUND(%4, 2), ROUND(A.ACTUAL_CASH_ALLOCATED - (%4), 2),"
                       " CASE WHEN A.COL_REP > 0 THEN 'D' WHEN A.COL_REP < 0 THEN 'U' ELSE 'NA' END FROM %2 A WHERE A.WDATE = :D"
                       " AND A.CODE IN (SELECT NVL(P.SHORTNM, P.PAR_CODE) FROM %3 P WHERE P.CPCODE IS NULL)")
            .arg(final_, tableOf(s, kEnColrepAllo), s.table(QStringLiteral("PARTYMST")), cap),
        {{QStringLiteral("D"), date}});
}

EodQuery eodViewQuery(Session& s, const ResultViewOptions& o)
{
    EodQuery q{{}, {{QStringLiteral("D"), o.date}}};
    switch (eodViewOf(o)) {
    case EodView::Sa:
        return showdata_SA(s, o.date);
    case EodView::Fund:
        return showdata_FUND(s, o.date);
    case EodView::Shortage:
        q.sql = QStringLiteral("SELECT WDATE, CODE, MARGIN, RPLG, TOTAL TOT_BAL, MARGIN_SHORTAGE FROM %1"
                               " WHERE WDATE = :D AND MARGIN_SHORTAGE < 0 ORDER BY CODE")
                    .arg(tableOf(s, kEnCollNetbal));
        break;
    case EodView::Balance:
        q.sql = QStringLiteral("SELECT WDATE, CODE, MARGIN, RPLG, BAL FINBAL, EPI, PLG_RPLG, CUSA, TOTAL TOT_BAL, CLR_BAL, MARGIN_REQ,"
                               " NET_DEPO, MARGIN_SHORTAGE FROM %1 WHERE WDATE = :D ORDER BY CODE")
                    .arg(tableOf(s, kEnCollNetbal));
        break;
    case EodView::Nmass:
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D ORDER BY CODE, SEGMENT").arg(tableOf(s, kEnColrepFinal));
        break;
    case EodView::ClientColl:
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D ORDER BY CODE").arg(tableOf(s, clientColl()));
        break;
    }
    return q;
}

EodQuery showdata_p(Session& s, const ResultViewOptions& o)
{
    if (!o.date.isValid()) throw DbError(QStringLiteral("Invalid Date"));
    // Made sure of before the transaction: the rebuild only deletes and inserts.
    for (const OwnTable* t : {&clientColl(), &kEnColrepFinal, &kEnColrepAllo, &kCollMargin, &kMarginClmg02, &kEnCollNetbal,
                              &allocationCollMrg(), &allocationCollMrg1(), &allocationCollPro(), &allocationCollPro1()})
        ensureTable(s, *t);
    Transaction tx(s.db());
    RowReplace replace(s, {QStringLiteral("Show"), runDateText(o.date)});
    if (o.nmass) rebuildColrepFinal(s, replace, o.date);
    else rebuildClientColl(s, replace, o);
    tx.commit();
    return eodViewQuery(s, o);
}

EodQuery showdata_SA(Session& s, const QDate& date)
{
    EodQuery q{{}, {{QStringLiteral("D"), date}}};
    q.sql = QStringLiteral(
                "SELECT * FROM (SELECT TO_CHAR(S.WDATE, 'DD-MON-YY') WDATE, S.SN_NO, S.CODE, S.MIN_MRG, S.TOTAL_CASH, S.TOTOAL_NONCASH,"
                " S.EXCESS_COLL, S.TOT_VAL, S.SHORT_ALLO, %3 E, '02' E1, CAST(NULL AS VARCHAR(1)) E2 FROM %1 S"
                " LEFT JOIN (SELECT SUBSTR(PARTY_CD, 3) CLIENTCD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) EPI FROM %2"
                " WHERE WDATE <= :D AND PARTY_CD LIKE 'E-%' GROUP BY PARTY_CD HAVING SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) <> 0) E"
                " ON E.CLIENTCD = S.CODE WHERE S.WDATE = :D) X WHERE E <> 0 ORDER BY SN_NO, CODE")
                .arg(tableOf(s, kEnSa), s.table(QStringLiteral("PARTYTRN")), QString::fromLatin1(kEpi));
    return q;
}

EodQuery showdata_FUND(Session& s, const QDate& date)
{
    ensureTable(s, kUccCode);
    EodQuery q{{}, {{QStringLiteral("D"), date}}};
    q.sql = QStringLiteral(
                "SELECT M.SHORTNM, M.WDATE, M.DEPO_REM, U.EXCH, U.SEG FROM %1 M JOIN %2 U ON U.TDATE = M.WDATE AND U.CODE = M.SHORTNM"
                " AND U.ACTIVE NOT IN ('C', 'N') WHERE M.WDATE = :D AND M.DEPO_REM <> 0 AND M.SHORTNM IS NOT NULL"
                " ORDER BY M.SHORTNM, U.EXCH, U.SEG")
                .arg(tableOf(s, allocationCollMrg1()), s.table(QString::fromLatin1(kUccCode.name)));
    return q;
}

QString eodViewName(const ResultViewOptions& o)
{
    QString view;
    switch (eodViewOf(o)) {
    case EodView::Sa: view = QStringLiteral("the SA file"); break;
    case EodView::Fund: view = QStringLiteral("the undistributed deposits"); break;
    case EodView::Shortage: view = QStringLiteral("the shortage report"); break;
    case EodView::Balance: view = QStringLiteral("the balance report"); break;
    case EodView::Nmass: view = QStringLiteral("the NMASS collateral"); break;
    case EodView::ClientColl: view = QStringLiteral("the client collateral"); break;
    }
    return view + QStringLiteral(" of ") + dateText(o.date);
}

EodQuery showEodView(Session& s, const ResultViewOptions& o)
{
    const EodView view = eodViewOf(o);
    const EodQuery q = view == EodView::Sa ? showdata_SA(s, o.date) : view == EodView::Fund ? showdata_FUND(s, o.date) : showdata_p(s, o);
    viewHasRows(s, q, eodViewName(o));
    return q;
}

QString saFileName(const QDate& date) { return QStringLiteral("C_SA_TM_") + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_01.csv"); }

QString eodWorkbookName(const QDate& date) { return QStringLiteral("Margin_") + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xlsx"); }

std::optional<QString> exportEodView(Session& s, const ResultViewOptions& o, const QString& folder)
{
    const EodQuery q = eodViewQuery(s, o);
    QStringList columns;
    std::vector<Row> rows;
    {
        Result rs = s.db().query(q.sql, q.binds);
        columns = rs.columns();
        while (rs.next()) rows.push_back(rs.row());
    }
    const bool sa = eodViewOf(o) == EodView::Sa;
    if (rows.empty()) {
        tellNoDataToExport(s.ui(), eodViewName(o));
        return std::nullopt;
    }
    if (sa) return writeSaFile(rows, safeFilePath(folder, saFileName(o.date)));
    return writeWorkbook(columns, rows, safeFilePath(folder, eodWorkbookName(o.date)));
}

}  // namespace tamvex::daily
