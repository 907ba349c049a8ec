#include "gst/numbering/GstNumberList.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "gst/numbering/GstNumbering.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::gst {

namespace {

const QString kGstListColumns = QStringLiteral("P.SETTNO, P.WDATE, P.PARTY_CD, P.NARR, P.DEBIT, P.CREDIT, P.BILLNO, P.VALUE_DATE,"
                                        " P.ETAX_CLIENT, P.CLIENT_STATECD, P.DEALING_STATECD, P.GSTBILLNO, P.GSTNO, P.CONTROLNO");

QString gstListAmount(const Row& r, int i) { return r.isNull(i) ? QString() : amountText(r.num(i)); }
QString gstListDay(const Row& r, int i) { return r.isNull(i) ? QString() : kit::dateText(r.date(i)); }

std::vector<QStringList> gstListRows(Session& session, const QString& sql, const Binds& binds)
{
    std::vector<QStringList> out;
    Result r = session.db().query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        const QString sett = x.text(0);
        out.push_back({sett.isEmpty() ? QStringLiteral("N") : sett, gstListDay(x, 1), x.text(2), x.text(3).left(50), gstListAmount(x, 4),
                       gstListAmount(x, 5), x.text(6), gstListDay(x, 7), x.text(8), x.text(9), x.text(10), x.text(11),
                       x.isNull(12) ? QString() : x.text(12)});
    }
    return out;
}

Binds gstListRange(const GstNumberingOptions& o) { return {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}}; }

// The main and currency conditions of a posting type (alias P).
std::pair<QString, QString> gstListConditions(Session& session, const GstNumberingOptions& o)
{
    const auto both = [](const QString& c) { return std::make_pair(c, c); };
    switch (o.type) {
    case GstPostingType::Combine: return both(combineBills(o.includeFinBills));
    case GstPostingType::ExpBill:
        return {session.gDbMode == QLatin1String("CAP") ? QStringLiteral("SUBSTR(NVL(P.BILLNO, '*'), 1, 3) IN ('FEX', 'OPE')")
                                                        : QStringLiteral("SUBSTR(NVL(P.BILLNO, '*'), 1, 6) = 'DLYEXP'"),
                QStringLiteral("SUBSTR(NVL(P.BILLNO, '*'), 1, 6) IN ('DLYEXP', 'OPTEXP')")};
    case GstPostingType::NhSett:
        return both(QStringLiteral("SUBSTR(NVL(P.SETTNO, 'N'), 1, 2) IN ('NH', 'BH', 'NE', 'BE', 'NA', 'BA')"));
    case GstPostingType::BillsCom: return both(QStringLiteral("SUBSTR(NVL(P.BILLNO, '*'), 1, 3) = 'DLY'"));
    case GstPostingType::BillsClTrade: return both(QStringLiteral("SUBSTR(NVL(P.BILLNO, '*'), 1, 6) = 'DLYMTM'"));
    case GstPostingType::NzSett: return both(QStringLiteral("SUBSTR(NVL(P.SETTNO, 'N'), 1, 2) IN ('NZ', 'BZ')"));
    case GstPostingType::FoCurrCust:
        return {QStringLiteral("P.TRN_TYPE = 'C' AND P.SCRIPCD = 'F&O'"), QStringLiteral("P.TRN_TYPE = 'C' AND P.SCRIPCD = 'CDS'")};
    case GstPostingType::Nint: return both(QStringLiteral("SUBSTR(NVL(P.SETTNO, 'N'), 1, 4) = 'NINT'"));
    case GstPostingType::Other:
    case GstPostingType::Separate: break;
    }
    return {};
}

}  // namespace

QStringList gstListHeadings()
{
    return {"Exchange", "Date",      "Client Code", "NARR",      "DEBIT",     "CREDIT", "BILLNO",
            "VALUE DATE", "ETAX_CLIENT", "C. STATE", "D. STATE", "GSTBILLNO", "GSTNO"};
}

std::vector<QStringList> SHOWDATA(Session& session, const GstNumberingOptions& options)
{
    Binds binds = gstListRange(options);
    const QString bills = schemeBills(options.scheme, binds);
    if (bills.isEmpty()) throw kit::Refusal(QStringLiteral("Please Select Posting Type"));
    return gstListRows(session,
                    QStringLiteral("SELECT %1 FROM %2 P WHERE P.VALUE_DATE BETWEEN :F AND :T AND %3"
                                   " ORDER BY P.VALUE_DATE, NVL(P.EXCHANGE, P.SETTNO), P.CONTROLNO, NVL(P.ETAX_CLIENT, P.PARTY_CD)")
                        .arg(kGstListColumns, session.table(QStringLiteral("PARTYTRN")), bills),
                    binds);
}

std::vector<QStringList> SHOWDATA_COMBINE(Session& session, const GstNumberingOptions& options)
{
    const auto [mainRows, currRows] = gstListConditions(session, options);
    const QString part = QStringLiteral("SELECT %1 FROM %2 P WHERE P.VALUE_DATE BETWEEN :F AND :T AND %3");
    QString sql = part.arg(kGstListColumns, session.table(QStringLiteral("PARTYTRN")), mainRows);
    if (!options.currLink.isEmpty())
        sql += QStringLiteral(" UNION ALL ") +
               part.arg(kGstListColumns, session.table(QStringLiteral("PARTYTRN"), options.currLink, options.currOwner), currRows);
    return gstListRows(session,
                    QStringLiteral("SELECT * FROM (%1) L ORDER BY L.VALUE_DATE, NVL(L.ETAX_CLIENT, L.PARTY_CD), L.CONTROLNO").arg(sql),
                    gstListRange(options));
}

}  // namespace tamvex::gst
