#include "registers/turnover/TurnoverOneLakh.h"


#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"

namespace tamvex::registers {

namespace {

const char* const kPartyColumns =
    "P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.CITY, P.STATE, P.PINCODE, P.ITAXNO, P.FATHER_NAME";

// The firm's own account codes (STNMAST.ACCODE of the stations "N" and "B").
QStringList ownAccounts(Session& session)
{
    QStringList codes;
    Result rs = session.con1->query(
        QStringLiteral("SELECT ACCODE FROM %1 WHERE STN_CODE IN ('N', 'B') AND ACCODE IS NOT NULL")
            .arg(session.table(QStringLiteral("STNMAST"))));
    while (rs.next()) codes << rs.row().text(0);
    return codes;
}

}  // namespace

std::vector<TurnoverRow> turnoverRows(Session& session, const TurnoverOptions& o)
{
    Binds binds{{"DFROM", o.from}, {"DTO", o.to}};
    QString where = QStringLiteral("T.TRN_MKTRATE <> 0 AND T.TRN_DATE >= :DFROM AND T.TRN_DATE <= :DTO");
    if (!o.allExchanges) {
        where += QStringLiteral(" AND SUBSTR(T.TRN_DELVSETTNO, 1, 1) = :STN");
        binds.push_back({"STN", o.stationCode.trimmed().left(1)});
    }
    const QStringList own = ownAccounts(session);
    for (int i = 0; i < own.size(); ++i) {
        const QString name = QStringLiteral("OWN%1").arg(i);
        where += QStringLiteral(" AND T.TRN_CLIENTCD <> :%1").arg(name);
        binds.push_back({name, own[i]});
    }
    if (!o.branch.trimmed().isEmpty()) {
        where += o.excludeBranch ? QStringLiteral(" AND NVL(P.BRANCHIND, 'HO') <> :BRANCH")
                                 : QStringLiteral(" AND NVL(P.BRANCHIND, 'HO') = :BRANCH");
        binds.push_back({"BRANCH", o.branch.trimmed()});
    }
    const QString sale = QStringLiteral("ROUND(SUM(CASE WHEN T.TRN_QTY < 0 THEN -T.TRN_QTY * T.TRN_MKTRATE ELSE 0 END), 2)");
    const QString purchase = QStringLiteral("ROUND(SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY * T.TRN_MKTRATE ELSE 0 END), 2)");
    const QString byDate = o.consolidated ? QString() : QStringLiteral("T.TRN_DATE, ");
    const QString sql =
        QStringLiteral("SELECT %1T.TRN_CLIENTCD, %2, %3 AS TURN_SALE, %4 AS TURN_PUR,"
                       " ROUND(SUM(T.TRN_QTY * T.TRN_MKTRATE), 2) AS NET_DIFF"
                       " FROM %5 T JOIN %6 P ON T.TRN_CLIENTCD = P.PAR_CODE WHERE %7"
                       " GROUP BY %1T.TRN_CLIENTCD, %2 HAVING %3 >= 100000 OR %4 >= 100000"
                       " ORDER BY T.TRN_CLIENTCD%8")
            .arg(byDate, QString::fromLatin1(kPartyColumns), sale, purchase, session.table(QStringLiteral("TRNMAST")),
                 session.table(QStringLiteral("PARTYMST")), where,
                 o.consolidated ? QString() : QStringLiteral(", T.TRN_DATE"));
    std::vector<TurnoverRow> out;
    Result rs = session.con1->query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        TurnoverRow t;
        if (!o.consolidated) t.tradeDate = r.date(QStringLiteral("TRN_DATE"));
        t.code = r.text(QStringLiteral("TRN_CLIENTCD"));
        t.name = r.text(QStringLiteral("PAR_NAME")).left(35);
        QStringList parts;
        for (const char* c : {"PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4", "CITY", "STATE"}) parts << r.text(QString::fromLatin1(c));
        t.address = parts.join(QLatin1Char(' '));
        t.pincode = r.text(QStringLiteral("PINCODE"));
        t.pan = r.text(QStringLiteral("ITAXNO"));
        t.fatherName = r.text(QStringLiteral("FATHER_NAME"));
        t.sale = r.num(QStringLiteral("TURN_SALE"));
        t.purchase = r.num(QStringLiteral("TURN_PUR"));
        t.netDiff = r.num(QStringLiteral("NET_DIFF"));
        if (t.tradeDate.isValid()) t.billNo = QStringLiteral("DLV/%1-%2").arg(t.code, t.tradeDate.toString(QStringLiteral("ddMM")));
        out.push_back(std::move(t));
    }
    return out;
}

Report turnoverReport(Session& session, const TurnoverOptions& o, const std::vector<TurnoverRow>& rows)
{
    Report r;
    r.title = QStringLiteral("TurnOver Report(Above 1 Lac)");
    r.printerName = kit::reportPrinter(session, QStringLiteral("TurnOver_1LRP"));
    r.headerLines = {session.gCompanyName, QStringLiteral("From %1 To %2")
                                               .arg(o.from.toString(QStringLiteral("dd-MM-yyyy")), o.to.toString(QStringLiteral("dd-MM-yyyy")))};
    r.paper.landscape = true;
    const auto money = [](const char* field, const char* caption) {
        return ReportColumn{.field = QString::fromLatin1(field), .caption = QString::fromLatin1(caption), .width = 16,
                            .alignment = Qt::AlignRight, .format = QStringLiteral("0.00"), .total = true};
    };
    r.columns = {
        {.field = QStringLiteral("TRN_DATE"), .caption = QStringLiteral("Trade Date"), .width = 11, .format = QStringLiteral("dd-MM-yyyy")},
        {.field = QStringLiteral("TRN_CLIENTCD"), .caption = QStringLiteral("Code"), .width = 10},
        {.field = QStringLiteral("NAME"), .caption = QStringLiteral("Name"), .width = 30},
        {.field = QStringLiteral("ADDR"), .caption = QStringLiteral("Address"), .width = 32},
        {.field = QStringLiteral("PINCODE"), .caption = QStringLiteral("Pin Code"), .width = 8},
        money("TURN_SALE", "Selling Turnover"),
        money("TURN_PUR", "Buying Turnover"),
        money("NET_DIFF", "Net Diff"),
        {.field = QStringLiteral("ITAXNO"), .caption = QStringLiteral("PAN No"), .width = 10},
        {.field = QStringLiteral("BILLNO"), .caption = QStringLiteral("Ref No"), .width = 16},
        {.field = QStringLiteral("FATHER_NAME"), .caption = QStringLiteral("Father Name"), .width = 20},
    };
    const QStringList fields{QStringLiteral("TRN_CLIENTCD"), QStringLiteral("NAME"), QStringLiteral("ADDR"),
                             QStringLiteral("PINCODE"), QStringLiteral("TURN_SALE"), QStringLiteral("TURN_PUR"),
                             QStringLiteral("NET_DIFF"), QStringLiteral("ITAXNO"), QStringLiteral("TRN_DATE"),
                             QStringLiteral("BILLNO"), QStringLiteral("FATHER_NAME")};
    std::vector<QVariantList> data;
    data.reserve(rows.size());
    for (const TurnoverRow& t : rows)
        data.push_back({t.code, t.name, t.address, t.pincode, t.sale, t.purchase, t.netDiff, t.pan,
                        t.tradeDate.isValid() ? QVariant(t.tradeDate) : QVariant(), t.billNo, t.fatherName});
    r.setData(fields, std::move(data));
    return r;
}

QString exportTurnover(Session& session, const TurnoverOptions& o)
{
    const Report r = turnoverReport(session, o, turnoverRows(session, o));
    return kit::exportReportTextOfRows(session, r, 15);
}

}  // namespace tamvex::registers
