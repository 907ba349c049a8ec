#include "gains/older/OlderSummaryFill.h"

#include "core/schema/work_tables/WorkTables.h"
#include "core/session/Session.h"
#include "gains/older/LongTermTables.h"
#include "gains/older/ScripRows.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

OlderSummaryFill fillOlderSummary(Session& session, const OlderFillOptions& options)
{
    const auto text = olderNumberText;
    Db& db = session.db();
    ensureLongTermTables(db);
    ensureTempTable(db, kLongTermTempM);

    const QString client = options.client.toUpper();
    Binds binds;
    QString byClient;
    if (!client.isEmpty()) {
        byClient = QStringLiteral(" AND L.TRN_CLIENTCD = :CLIENT");
        binds.push_back({QStringLiteral("CLIENT"), client});
    }
    const QString shareMst = session.table(QStringLiteral("SHAREMST"));
    const auto selection = [&](const QString& condition) {
        return QStringLiteral("SELECT L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_DATE, L.TRN_SDATE, L.DAYS, L.BROKTYPE,"
                              " L.TRANS_FLAG, SUM(L.TRN_QTY) AS QTY, SUM(L.TRN_QTY * L.TRN_MKTRATE) AS VALUE_A,"
                              " SUM(L.TRN_BALQTY * L.BADLA_RATE) AS VALUE_B"
                              " FROM %1 L JOIN %2 S ON L.TRN_SCRIP = S.SH_CODE WHERE %3%4"
                              " GROUP BY L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_DATE, L.TRN_SDATE, L.DAYS,"
                              " L.BROKTYPE, L.TRANS_FLAG")
            .arg(QString::fromLatin1(kLongTermTempM.name), shareMst, condition, byClient);
    };
    // The rest of the order only makes it total.
    Result rs = db.query(QStringLiteral("SELECT * FROM (%1 UNION ALL %2) G ORDER BY TRN_CLIENTCD, TRN_SCRIP,"
                                        " TRN_DATE NULLS LAST, NVL(QTY, 0) DESC, TRN_SDATE, DAYS, BROKTYPE, TRANS_FLAG,"
                                        " SH_NAME")
                             .arg(selection(QStringLiteral("L.TRN_QTY > 0")),
                                  selection(QStringLiteral("L.BROKTYPE = 'DL' AND L.TRANS_FLAG IS NULL AND L.TRN_QTY < 0"))),
                         binds);

    OlderSummaryFill out;
    OlderRunTotals run;
    OlderScripParcels parcels;
    OlderScripStock stock;

    const auto closeScrip = [&](bool last) {
        if (!stock.value.isZero()) {
            const Decimal8 value = halfEven(stock.value, 2);
            const Decimal8 qty = halfEven(stock.qty, 0);
            const QString rate = !qty.isZero() ? text(value.dividedBy(qty, Decimal8::kPlaces))
                                 : last      ? text(stock.value)
                                             : text(value);
            out.grid2.push_back(FillRow{{{}, {}, {}, {}, text(last ? stock.qty : qty), rate, text(value)}, true});
            stock = {};
        }
        if (auto cells = parcels.close(run, last)) out.grid1.push_back(FillRow{std::move(*cells), true});
    };

    const auto each = [&](const Row& r) {
        // An empty flag counts as "X"; an empty type as "N" against "DL" or "M", "A" against "NN".
        const QString flag = r.isNull("TRANS_FLAG") ? QStringLiteral("X") : r.text("TRANS_FLAG");
        const QString type = r.text("BROKTYPE");
        const bool jobbing = type == QLatin1String("NN");
        const Decimal8 qty = Decimal8::fromDouble(r.num("QTY"));
        const Decimal8 valueA = Decimal8::fromDouble(r.num("VALUE_A"));
        const Decimal8 valueB = Decimal8::fromDouble(r.num("VALUE_B"));
        const QStringList lead = {r.text("TRN_CLIENTCD"), r.text("TRN_SCRIP"), r.text("SH_NAME")};

        if (flag == QLatin1String("M") && qty.sign() > 0 && (type == QLatin1String("DL") || jobbing)) {
            const Decimal8 p = halfEven(valueB, 2);
            const Decimal8 s = halfEven(valueA, 2);
            const qint64 days = r.i64("DAYS");
            const OlderTerm term = jobbing ? OlderTerm::Jobbing : days >= 365 ? OlderTerm::Long : OlderTerm::Short;
            QStringList cells = lead;
            cells << olderDateText(r.date("TRN_SDATE")) << olderDateText(r.date("TRN_DATE")) << text(qty) << text(valueB)
                  << text(valueA) << olderProfitCells(term, s - p) << QString::number(days);
            out.grid1.push_back(FillRow{cells});
            parcels.add(run, term, qty, p, s);
        } else if (type != QLatin1String("M") && !jobbing) {
            const Decimal8 value = halfEven(valueA, 2);
            QStringList cells = lead;
            cells << olderDateText(r.date("TRN_DATE")) << text(qty)
                  << (qty.isZero() ? QString() : text(valueA.dividedBy(qty, Decimal8::kPlaces))) << text(value);
            out.grid2.push_back(FillRow{cells});
            stock.add(run, qty, value);
        } else {
            out.grid2.push_back(FillRow{QStringList(7, QString())});
        }
    };
    if (eachRowByScrip(rs, each, closeScrip)) {
        out.figures = run.figures();
        out.figuresWritten = true;
    }
    return out;
}

}  // namespace tamvex::gains
