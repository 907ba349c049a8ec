#include "gains/older/OlderParcelFill.h"

#include "core/session/Session.h"
#include "gains/older/LongTermTables.h"
#include "gains/older/ScripRows.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

OlderParcelFill fillOlderParcels(Session& session, const OlderFillOptions& options)
{
    const auto text = olderNumberText;
    Db& db = session.db();
    ensureLongTermTables(db);

    const QString client = options.client.toUpper();
    Binds binds;
    QString where;
    if (!client.isEmpty()) {
        where = QStringLiteral(" WHERE L.TRN_CLIENTCD = :CLIENT");
        binds.push_back({QStringLiteral("CLIENT"), client});
    }
    // Within a day a scrip's purchases come before its sales; the rest only makes the order total.
    Result rs = db.query(QStringLiteral("SELECT L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_SYMBOL, L.TRN_DATE, L.TRN_QTY,"
                                        " L.TRN_MKTRATE, L.TRN_BALQTY, L.BADLA_RATE, L.TRN_SDATE, L.TRANS_FLAG, L.BROKTYPE"
                                        " FROM %1.%2 L JOIN %3 S ON L.TRN_SCRIP = S.SH_CODE%4"
                                        " ORDER BY L.TRN_CLIENTCD, L.TRN_SCRIP, L.TRN_DATE, NVL(L.TRN_QTY, 0) DESC,"
                                        " L.TRN_SDATE, L.TRANS_FLAG, L.BROKTYPE, L.TRN_MKTRATE, L.TRN_BALQTY, L.BADLA_RATE")
                             .arg(longTermSchema(), QString::fromLatin1(kLongTerm.name),
                                  session.table(QStringLiteral("SHAREMST")), where),
                         binds);

    OlderParcelFill out;
    OlderRunTotals run;
    OlderScripParcels parcels;
    OlderScripStock open;

    const auto closeScrip = [&](bool last) {
        if (!open.value.isZero()) {
            const Decimal8 value = halfEven(open.value, 2);
            const Decimal8 qty = halfEven(open.qty, 0);
            const QString rate = qty.isZero() ? text(value) : text(value.dividedBy(qty, Decimal8::kPlaces));
            out.va2.push_back(FillRow{{{}, {}, {}, {}, text(qty), rate, text(value)}, true, 5, 7, kOlderSubtotalColour});
            open = {};
        }
        if (auto cells = parcels.close(run, last))
            out.va1.push_back(FillRow{std::move(*cells), true, 6, 11, kOlderSubtotalColour});
    };

    const auto each = [&](const Row& r) {
        const QString flag = r.text("TRANS_FLAG");
        const QString brokType = r.text("BROKTYPE");
        const Decimal8 qty = Decimal8::fromDouble(r.num("TRN_QTY"), 0);
        const bool rateEmpty = r.isNull("TRN_MKTRATE");
        const Decimal8 rate = Decimal8::fromDouble(r.num("TRN_MKTRATE"), 4);
        const Decimal8 value = rateEmpty ? Decimal8() : qty * rate;
        const QDate date = r.date("TRN_DATE");
        const QStringList lead = {r.text("TRN_CLIENTCD"), r.text("TRN_SCRIP"), r.text("SH_SYMBOL").trimmed(), olderDateText(date)};

        if (qty.sign() > 0 && (flag == QLatin1String("M") || brokType == QLatin1String("NN"))) {
            const Decimal8 saleValue = r.isNull("TRN_BALQTY") ? Decimal8()
                                                               : Decimal8::fromDouble(r.num("TRN_BALQTY"), 0) *
                                                                     Decimal8::fromDouble(r.num("BADLA_RATE"), 4);
            const QDate saleDate = r.date("TRN_SDATE");
            const qint64 days = date.isValid() && saleDate.isValid() ? date.daysTo(saleDate) : 0;
            const OlderTerm term = brokType == QLatin1String("NN") ? OlderTerm::Jobbing
                                   : days >= 365                   ? OlderTerm::Long
                                   : days >= 1                     ? OlderTerm::Short
                                                                   : OlderTerm::None;
            QStringList cells = lead;
            cells << olderDateText(saleDate) << text(qty) << text(halfEven(value, 2)) << text(halfEven(saleValue, 2))
                  << olderProfitCells(term, saleValue - value) << QString::number(days);
            out.va1.push_back(FillRow{cells});
            parcels.add(run, term, qty, value, saleValue);
        } else if (flag != QLatin1String("M") && brokType != QLatin1String("NN")) {
            QStringList cells = lead;
            cells << text(qty) << (rateEmpty ? QString() : text(rate)) << text(halfEven(value, 2));
            out.va2.push_back(FillRow{cells});
            open.add(run, qty, value);
        }
    };
    if (eachRowByScrip(rs, each, closeScrip)) {
        out.figures = run.figures();
        out.figuresWritten = true;
    }
    return out;
}

}  // namespace tamvex::gains
