#include "firms/zarvo/stock/StockList.h"

#include <utility>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "firms/zarvo/stock/DailyHoldings.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::stock {

const OwnTable kStockList{"STOCKLIST_ZRV",
                          "WDATE DATE, CODE VARCHAR2(20), SCRIPCD VARCHAR2(20), SH_NAME VARCHAR2(50), RATE NUMBER, VAR NUMBER,"
                          " STOCK NUMBER, STOCKVAL NUMBER(14,2), TYPE VARCHAR2(30), ISIN VARCHAR2(50)",
                          {{"STOCKLIST_ZRV_IX1", "WDATE, CODE"}},
                          "Stock Report New (Show)"};

namespace {

// The columns of a movement row.
struct ListCol {
    enum : int { Code, Scrip, Segment, ExchangeNew, CountingDay, Change, Name, Isin, Type };
};

// Writes each holding's row of each day, valued at the day's rate (none: rate 0, `noRateVar`).
void storeStockList(Db& db, const QString& table, const std::vector<std::pair<QDate, QDate>>& days, const std::vector<Row>& moves,
                    const DayRates& rates, const Decimal8& noRateVar)
{
    DayFold fold(moves, ListCol::CountingDay, days.front().first, int(days.size()));
    // The text of each holding's code, scrip, name, type and ISIN, and its rates.
    struct Holding {
        QByteArray text[5];
        bool null[5] = {};
        const std::vector<const DayRate*>* rates = nullptr;
        Decimal8 qty;  // the sum of its last row, and its text
        QByteArray qtyText;
    };
    std::vector<Holding> holdings(size_t(fold.holdings()));
    for (int n = 0; n < fold.holdings(); ++n) {
        const Row& h = fold.holding(n);
        Holding& x = holdings[size_t(n)];
        x.rates = rates.of(h.text(ListCol::Scrip));
        int i = 0;
        for (const int c : {ListCol::Code, ListCol::Scrip, ListCol::Name, ListCol::Type, ListCol::Isin}) {
            x.null[i] = h.isNull(c);
            x.text[i++] = h.text(c).toUtf8();
        }
    }
    auto insert = db.bulkInsert(table, {"WDATE", "CODE", "SCRIPCD", "SH_NAME", "RATE", "VAR", "STOCK", "STOCKVAL", "TYPE", "ISIN"});
    std::vector<QByteArray> dayText;
    for (const auto& d : days) dayText.push_back(d.first.toString(Qt::ISODate).toLatin1());
    const Decimal8 hundred(100);
    const DayRate none{Decimal8(), noRateVar, QByteArrayLiteral("0"), noRateVar.toText().toLatin1()};
    fold.run([&](int n, int day, const Decimal8& qty) {
        Holding& h = holdings[size_t(n)];
        const auto field = [&](int i) { return h.null[i] ? BulkField{} : BulkField{BulkField::Text, h.text[i].constData(), h.text[i].size()}; };
        if (h.qtyText.isEmpty() || h.qty != qty) {
            h.qty = qty;
            h.qtyText = qty.toText().toLatin1();
        }
        const DayRate* r = h.rates ? (*h.rates)[size_t(day)] : nullptr;
        if (!r) r = &none;
        const QByteArray value = (qty * r->rate * r->var).dividedBy(hundred, 2).toText(2).toLatin1();
        const QByteArray& dt = dayText[size_t(day)];
        const BulkField row[] = {{BulkField::Plain, dt.constData(), dt.size()},
                                 field(0),
                                 field(1),
                                 field(2),
                                 {BulkField::Plain, r->rateText.constData(), r->rateText.size()},
                                 {BulkField::Plain, r->varText.constData(), r->varText.size()},
                                 {BulkField::Plain, h.qtyText.constData(), h.qtyText.size()},
                                 {BulkField::Plain, value.constData(), value.size()},
                                 field(3),
                                 field(4)};
        insert->addFields(row, 10);
    });
    insert->finish();
}

}  // namespace

QDate stockRateDate(Session& s, const QDate& day)
{
    if (!day.isValid()) return {};
    return s.db()
        .scalar(QStringLiteral("SELECT MAX(PERIODFROM) FROM %1 WHERE SETTNO LIKE 'NG%' AND PERIODFROM < :D")
                    .arg(s.table(QStringLiteral("SETTFILE"))),
                {{"D", day}})
        .toDate();
}

StockListRun runStockList(Session& s, const StockListOptions& o)
{
    const QDate f = ToServerDate(s, o.from), t = ToServerDate(s, o.to);
    Db& db = s.db();
    ensureTable(db, QStringLiteral("SYSADM"), kStockList);
    StockListRun run;
    std::vector<std::pair<QDate, QDate>> days;
    for (QDate d = f; d <= t; d = d.addDays(1)) {
        const QDate r = stockRateDate(s, d);
        run.lastRateDate = r.isValid() ? r.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        days.emplace_back(d, r);
    }
    run.days = int(days.size());
    const QString table = sys("STOCKLIST_ZRV");
    if (!days.empty()) {
        Transaction tx(db);
        RowReplace(s, {QStringLiteral("the stock snapshot"), runPeriodText(f, t)})
            .replacePeriod(table, f, t, QStringLiteral("WDATE >= :F AND WDATE <= :T"), {{"F", f}, {"T", t}});
        // Ticked: RATE_VAR_NOELM of either table, else 0; unticked: RATE_VAR of either, else 100.
        const QString var = o.noElmVar ? QStringLiteral("NVL(Z.R_NOELM, NVL(Z.C_NOELM, 0))")
                                       : QStringLiteral("NVL(Z.R_VAR, NVL(Z.C_VAR, 100))");
        const Decimal8 noRateVar(o.noElmVar ? 0 : 100);
        // Each holding's movements by counting day, with its scrip's name and ISIN and its type.
        const std::vector<Row> moves = db.rows(
            QStringLiteral(
                "WITH M AS (SELECT D.CLIENTTO AS CODE, D.SCRIPCD AS SCRIPCD, D.SEGMENT AS SEGMENT, D.EXCHANGE_NEW AS EXCHANGE_NEW,"
                " %1 AS D0, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS Q FROM %2 D JOIN %3 P ON P.PAR_CODE = D.CLIENTTO"
                " WHERE D.TRXTYPE = 'M' AND D.DDATE <= :TODT AND (D.SCROLLNO IS NULL OR D.SCROLLNO NOT LIKE 'PP%')"
                " AND P.GROUPCODE LIKE 'Sundry%' GROUP BY 1, 2, 3, 4, 5)"
                " SELECT M.CODE, M.SCRIPCD, M.SEGMENT, M.EXCHANGE_NEW, M.D0, M.Q, SH.SH_NAME, SH.ISINCODE, %4 AS TYPE"
                " FROM M JOIN %5 SH ON SH.SH_CODE = M.SCRIPCD ORDER BY 1, 2, 3, 4, 5")
                .arg(countingDay(QStringLiteral("D.DDATE")), s.table(QStringLiteral("DEMATLGR_FO")), s.table(QStringLiteral("PARTYMST")),
                     segmentCode(SegmentMap::StockList, QStringLiteral("M")), s.table(QStringLiteral("SHAREMST"))),
            {{"FROMDT", f}, {"TODT", t}});
        const DayRates rates(db, days, s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")),
                             QStringLiteral("SELECT SCRIPCD AS SC FROM %1 WHERE TRXTYPE = 'M'").arg(s.table(QStringLiteral("DEMATLGR_FO"))),
                             QStringLiteral("NVL(Z.CLOS, NVL(Z.CLG_RATE, 0))"), var);
        storeStockList(db, table, days, moves, rates, noRateVar);
        tx.commit();
    }
    Binds binds{{"F", f}, {"T", t}};
    QString where;
    if (!o.client.trimmed().isEmpty()) {
        where += QStringLiteral(" AND CODE = :CODE");
        binds.push_back({QStringLiteral("CODE"), o.client.trimmed()});
    }
    const QString ex = o.exchange.trimmed().toUpper();
    if (ex == QLatin1String("FO")) where += QStringLiteral(" AND TYPE = 'NFO'");
    else if (ex == QLatin1String("COM")) where += QStringLiteral(" AND NVL(TYPE, 'MCX') IN ('MCX', 'NCDEX')");
    else if (ex == QLatin1String("CURR")) where += QStringLiteral(" AND TYPE = 'NSE-SX'");
    const QString recode = QStringLiteral(
        "CASE WHEN EXCHANGE = 'BFO' THEN 'NFO' WHEN EXCHANGE IN ('B', 'N') THEN 'CM' WHEN EXCHANGE IN ('NSE', 'BSE')"
        " THEN 'NSE-SX' ELSE EXCHANGE END");
    run.rows = {
        QStringLiteral(
            "WITH MAP AS (SELECT DISTINCT CLIENTID, MEMBERID, %1 AS EXCH FROM ("
            "SELECT CLIENTID, TMID AS MEMBERID, EXCHANGE FROM %2 UNION ALL SELECT CLIENTID, UCCODE, EXCHANGE FROM %3"
            " UNION ALL SELECT CLIENTID, TMID, EXCHANGE FROM %4 UNION ALL SELECT CLIENTID, CPCODE, EXCHANGE FROM %5"
            " UNION ALL SELECT CLIENTID, TMID, EXCHANGE FROM %6 UNION ALL SELECT CLIENTID, UCCODE, EXCHANGE FROM %7) X),"
            " G AS (SELECT WDATE, CODE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, TYPE, SUM(STOCK) AS STOCK, SUM(STOCKVAL) AS VALUE"
            " FROM %8 WHERE WDATE >= :F AND WDATE <= :T%9 GROUP BY WDATE, CODE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, TYPE)"
            " SELECT G.WDATE, G.CODE, G.SCRIPCD, G.SH_NAME, G.ISIN, G.STOCK, G.RATE, G.VAR, G.VALUE, G.TYPE, MAP.MEMBERID AS TMID"
            " FROM G LEFT JOIN MAP ON MAP.CLIENTID = G.CODE AND MAP.EXCH = G.TYPE ORDER BY G.CODE, G.TYPE, G.ISIN, G.WDATE,"
            " G.SCRIPCD, TMID")
            .arg(recode, sys("TMMASTER"), sys("CUST_CODE"), fixedTable("CURR", "TMMASTER"), fixedTable("CURR", "TM_CUST"),
                 fixedTable("COMM", "TMMASTER"), fixedTable("COMM", "COCUST_CODE"), table, where),
        binds};
    return run;
}

Listing memberHoldings(Session& s, const QDate& day)
{
    Q_UNUSED(s);
    const QString seg = segmentCode(SegmentMap::Ledger);
    return {QStringLiteral("SELECT CASE WHEN D.TRX_FLAG = 'N' THEN 'NSDL' ELSE 'CDSL' END AS TYPE, D.CLIENTTO AS CLIENTTO,"
                           " D.ISINCODE AS ISINCODE, D.SCRIPCD AS SCRIPCD, D.TRADING_CODE AS TRADING_CODE, %1 AS SEGMENT,"
                           " SUM(D.DEBIT - D.CREDIT) AS QTY FROM %2 D WHERE D.DDATE <= :D AND D.TRXTYPE = 'M'"
                           " AND (D.TRADING_CODE = 'PRO' OR D.TRADING_CODE IS NULL OR D.TRADING_CODE = D.TM_ID)"
                           " GROUP BY D.CLIENTTO, D.ISINCODE, D.SCRIPCD, D.EXCHANGE_NEW, D.SEGMENT, D.TRX_FLAG, D.TRADING_CODE"
                           " HAVING SUM(D.DEBIT - D.CREDIT) <> 0 ORDER BY 2, 6, 3")
                .arg(seg, sys("DEMATLGR_FO")),
            {{"D", day}}};
}

}  // namespace tamvex::zarvo::stock
