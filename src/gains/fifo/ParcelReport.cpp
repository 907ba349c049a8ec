#include "gains/fifo/ParcelReport.h"

#include <QHash>
#include <cmath>

#include "core/schema/work_tables/WorkTables.h"
#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "gains/FifoTables.h"
#include "gains/older/LongTermTables.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::gains {

namespace {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

QString dateText(const QDate& d) { return d.isValid() ? d.toString(kDateFormat) : QString(); }

// The texts of the few dates a report shows, made once each.
class DateTexts {
public:
    const QString& operator()(const QDate& d)
    {
        auto it = texts_.find(d.toJulianDay());
        if (it == texts_.end()) it = texts_.insert(d.toJulianDay(), dateText(d));
        return *it;
    }

private:
    QHash<qint64, QString> texts_;
};

// A whole number (the quantities) without the round trip through text.
Decimal8 dec(const Row& row, int i)
{
    const double v = row.num(i);
    if (std::abs(v) < 1e15 && std::trunc(v) == v) return Decimal8(qint64(v));
    return Decimal8::fromDouble(v);
}

// value / qty to 4 decimals; 0 without a quantity.
Decimal8 rateOf(const Decimal8& value, const Decimal8& qty) { return qty.isZero() ? Decimal8() : value.dividedBy(qty, 4); }

// One group of the work table's rows.
struct Group {
    QString client, scrip, name;
    QDate purDate, saleDate;
    Decimal8 purQty, purValue, saleQty, saleValue;
    Decimal8 purExact, saleExact;  // the values before rounding, for the rates
    std::optional<qint64> days;
    QString brokType;
};

// Hands each group to `each` as it is read, in the report's order.
template <class Each>
void readGroups(Session& session, const ParcelReportOptions& o, Each&& each)
{
    QString where;
    Binds binds;
    if (!o.client.trimmed().isEmpty()) {
        where = QStringLiteral(" AND L.TRN_CLIENTCD = :CLIENT");
        binds.push_back({QStringLiteral("CLIENT"), o.client.trimmed().toUpper()});
    }
    if (!o.showNegativeStock) where += QStringLiteral(" AND L.TRN_SDATE IS NOT NULL");
    const QString sql = QStringLiteral(
                            "SELECT L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_SDATE, L.TRN_DATE, SUM(L.TRN_BALQTY),"
                            " SUM(L.TRN_BALQTY * L.BADLA_RATE), SUM(L.TRN_QTY), SUM(L.TRN_QTY * L.TRN_MKTRATE), L.DAYS,"
                            " L.BROKTYPE FROM %1 L LEFT JOIN %2 S ON S.SH_CODE = L.TRN_SCRIP WHERE 1 = 1%3"
                            " GROUP BY L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_DATE, L.TRN_SDATE, L.DAYS, L.BROKTYPE,"
                            " L.TRANS_FLAG"
                            " ORDER BY L.TRN_CLIENTCD, L.TRN_SCRIP, L.TRN_DATE NULLS LAST, NVL(SUM(L.TRN_BALQTY), 0) DESC,"
                            " L.TRN_SDATE NULLS LAST, L.DAYS NULLS LAST, L.BROKTYPE NULLS LAST, L.TRANS_FLAG NULLS LAST")
                            .arg(QString::fromLatin1(kLongTermTempM.name), session.table(QStringLiteral("SHAREMST")), where);
    for (Result r = session.db().query(sql, binds); r.next();) {
        const Row& row = r.row();
        Group g;
        g.client = row.text(0);
        g.scrip = row.text(1);
        g.name = row.text(2);
        g.purDate = row.date(3);
        g.saleDate = row.date(4);
        // Values to the paisa as they are read, so that every sum and profit adds up as shown.
        g.purQty = dec(row, 5);
        g.purExact = dec(row, 6);
        g.purValue = g.purExact.rounded(2);
        g.saleQty = dec(row, 7);
        g.saleExact = dec(row, 8);
        g.saleValue = g.saleExact.rounded(2);
        if (!row.isNull(9)) g.days = row.i64(9);
        g.brokType = row.text(10);
        each(g);
    }
}

// The running totals of one client's scrip.
struct ScripTotals {
    bool realised = false;  // a parcel was listed
    Decimal8 qty, purValue, saleValue, jobbing, longTerm, shortTerm;
    Decimal8 openQty, openValue, openExact;
};

}  // namespace

ReportGridRow::ReportGridRow(const QStringList& cells, bool bold) : bold(bold)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0) text += QLatin1Char('\t');
        const qsizetype at = text.size();
        text += cells[i];
        for (qsizetype k = at; k < text.size(); ++k)
            if (text[k] == QLatin1Char('\t')) text[k] = QLatin1Char(' ');
    }
}

QStringList ReportGridRow::cells() const { return text.split(QLatin1Char('\t')); }

const QStringList& parcelHeadings()
{
    static const QStringList h = {QStringLiteral("Client code"), QStringLiteral("Scrip code"), QStringLiteral("Scrip Name"),
                                  QStringLiteral("Pur. Date"),   QStringLiteral("Sale Date"),  QStringLiteral("Qty"),
                                  QStringLiteral("Pur.Value"),   QStringLiteral("Sale Value"), QStringLiteral("P/L-Jobbing"),
                                  QStringLiteral("P/L-Long"),    QStringLiteral("P/L-Short"),  QStringLiteral("Days")};
    return h;
}

const QStringList& stockHeadings()
{
    static const QStringList h = {QStringLiteral("Client code"), QStringLiteral("Scrip code"), QStringLiteral("Scrip Name"),
                                  QStringLiteral("Pur. Date"),   QStringLiteral("Pur. Qty"),   QStringLiteral("Pur. Rate"),
                                  QStringLiteral("Pur.Value")};
    return h;
}

void ensureFifoTables(Session& session)
{
    ensureTempTable(session.db(), kLongTermTempM);
    ensureTable(session, kLongTermTempMtf);
}

ParcelReport buildParcelReport(Session& session, const ParcelReportOptions& o)
{
    ensureTempTable(session.db(), kLongTermTempM);
    ensureLongTermTables(session.db());

    ParcelReport rep;
    rep.title = session.gCompanyName;
    rep.period = QStringLiteral("Date Fr : ") + dateText(o.from) + QStringLiteral(" to ") + dateText(o.to);
    Decimal8 grandPur, grandSale;
    DateTexts dates;
    ScripTotals t;
    // A scrip's totals close when the scrip or the client changes.
    const auto close = [&] {
        if (t.realised) {
            rep.parcels.push_back({{QString(), QString(), QStringLiteral("Scrip Total"), QString(), QString(), t.qty.toText(),
                                    t.purValue.toText(), t.saleValue.toText(), t.jobbing.toText(), t.longTerm.toText(),
                                    t.shortTerm.toText(), QString()},
                                   true});
            grandPur += t.purValue;
            grandSale += t.saleValue;
            rep.jobbing += t.jobbing;
            rep.longTerm += t.longTerm;
            rep.shortTerm += t.shortTerm;
        }
        if (t.openQty.sign() > 0) {
            rep.stock.push_back({{QString(), QString(), QString(), QString(), t.openQty.toText(),
                                  rateOf(t.openExact, t.openQty).toText(), t.openValue.toText()},
                                 false});
            rep.stockValuation += t.openValue;
        }
        t = {};
    };
    bool any = false;
    QString client, scrip;  // of the previous group
    readGroups(session, o, [&](const Group& g) {
        if (any && (g.scrip != scrip || g.client != client)) close();
        any = true;
        client = g.client;
        scrip = g.scrip;
        if (g.purDate.isValid() && g.saleDate.isValid()) {
            const Decimal8 profit = g.saleValue - g.purValue;
            Decimal8 jobbing, longTerm, shortTerm;
            qint64 days = 0;
            if (g.brokType == QLatin1String("NN")) {
                jobbing = profit;
            } else {
                days = g.days.value_or(0);
                (days > 365 ? longTerm : shortTerm) = profit;
            }
            rep.parcels.push_back({{g.client, g.scrip, g.name, dates(g.purDate), dates(g.saleDate), g.purQty.toText(),
                                    g.purValue.toText(), g.saleValue.toText(), jobbing.toText(), longTerm.toText(),
                                    shortTerm.toText(), QString::number(days)},
                                   false});
            t.realised = true;
            t.qty += g.purQty;
            t.purValue += g.purValue;
            t.saleValue += g.saleValue;
            t.jobbing += jobbing;
            t.longTerm += longTerm;
            t.shortTerm += shortTerm;
            return;
        }
        // A purchase still held, or (when asked for) a sale that no purchase covered.
        const bool held = g.purDate.isValid();
        const Decimal8 qty = g.purQty - g.saleQty;
        const Decimal8 value = held ? g.purValue : g.saleValue;
        const Decimal8 exact = held ? g.purExact : g.saleExact;
        rep.stock.push_back({{g.client, g.scrip, g.name, dates(held ? g.purDate : g.saleDate), qty.toText(),
                              rateOf(exact, held ? g.purQty : g.saleQty).toText(), value.toText()},
                             false});
        if (held) {
            t.openQty += qty;
            t.openValue += value;
            t.openExact += exact;
        }
    });
    if (any) close();
    rep.parcels.push_back({{QStringLiteral("Total"), QString(), QString(), QString(), QString(), QString(), grandPur.toText(),
                            grandSale.toText(), rep.jobbing.toText(), rep.longTerm.toText(), rep.shortTerm.toText(), QString()},
                           true});
    if (rep.stockValuation.sign() > 0)
        rep.stock.push_back(
            {{QStringLiteral("Total"), QString(), QString(), QString(), QString(), QString(), rep.stockValuation.toText()}, true});
    rep.taxes = fifoTaxes(session, o.client, o.from, o.to);
    return rep;
}

Decimal8 fifoTaxes(Session& session, const QString& client, const QDate& from, const QDate& to)
{
    if (client.trimmed().isEmpty()) return {};
    static const char* const kCharges[] = {"NSETAX", "STAX_NSETAX", "STTAMT",    "STAMPDUTY", "STAX_STAMP",
                                           "OTHCHRG", "STAX_OTH",   "TAX1",      "STAX_TAX1", "TAX2",
                                           "STAX_TAX2", "TAX3",     "STAX_TAX3", "STAX_BROK"};
    QStringList terms;
    for (const char* c : kCharges) terms << QStringLiteral("NVL(%1, 0)").arg(QLatin1String(c));
    const QVariant sum = session.db().scalar(
        QStringLiteral("SELECT SUM(%1) FROM %2 WHERE CLIENTCD = :C AND DELVDATE BETWEEN :F AND :T")
            .arg(terms.join(QStringLiteral(" + ")), session.table(QStringLiteral("DELV100"))),
        {{QStringLiteral("C"), client.trimmed().toUpper()}, {QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    return sum.isNull() ? Decimal8() : Decimal8::fromDouble(sum.toDouble(), 2);
}

QDate fifoPeriodStart(Session& session)
{
    const QDate year = session.gFinYearFromDate.isValid() ? session.gFinYearFromDate : session.today();
    const QVariant first = session.db().scalar(
        QStringLiteral("SELECT MIN(PERIODFROM) FROM %1 WHERE (SETTNO LIKE 'NN%' OR SETTNO LIKE 'NG%') AND PAYINDATE >= :D")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("D"), year}});
    const std::optional<QDate> d = dateOf(first);
    return d && d->isValid() ? *d : year;
}

std::optional<QDate> fifoBoxDate(const QString& text)
{
    const QDate d = kit::boxDate(text);
    if (!d.isValid()) return std::nullopt;
    return d;
}

FifoExportFiles fifoExportFiles(const QString& folder, const QString& client)
{
    const QString base = client.trimmed().isEmpty() ? QStringLiteral("longterm1") : client.trimmed();
    return {safeFilePath(folder, base + QStringLiteral(".xlsx")), safeFilePath(folder, base + QStringLiteral("_stk.xlsx"))};
}

}  // namespace tamvex::gains
