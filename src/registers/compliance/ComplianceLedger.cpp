#include "registers/compliance/ComplianceLedger.h"

#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "margin/pcr/PcrTables.h"
#include "platform/ui/Report.h"

namespace tamvex::registers {

namespace {

const char* const kTotalMargin = "(NVL(INITMARGIN, 0) + NVL(MTMVALUE, 0))";

// The ledger's query; the report's net value takes MTMVALUE off once more, and its
// "Margin Only" tests INITMARGIN alone.
Result ledgerRows(Session& session, const ComplianceOptions& o, bool forReport)
{
    ensureTable(session, margin::kDorvaPcr);
    const QString margin = QString::fromLatin1(kTotalMargin);
    QString net = QStringLiteral("NSEBAL + FOBAL + HOLDINGVAL + SEC_VALUE - %1 + NVL(SECURITYBAL, 0)").arg(margin);
    if (forReport) net += QStringLiteral(" - NVL(MTMVALUE, 0)");
    Binds binds{{"DFROM", kit::boxDate(o.fromText)}, {"DTO", kit::boxDate(o.toText)}};
    QString where = QStringLiteral("TDATE >= :DFROM AND TDATE <= :DTO");
    if (!o.client.trimmed().isEmpty()) {
        where += QStringLiteral(" AND CODE = :CLIENT");
        binds.push_back({"CLIENT", o.client});
    }
    if (o.marginOnly) where += forReport ? QStringLiteral(" AND NVL(INITMARGIN, 0) <> 0") : QStringLiteral(" AND %1 <> 0").arg(margin);
    const QString sql = QStringLiteral("SELECT CODE, SUBSTR(NAME, 1, 35) AS NAME, TDATE, HOLDINGVAL, ROUND(%1, 2) AS INITMARGIN,"
                                       " MTMVALUE, ROUND(NSEBAL + FOBAL, 2) AS FINBAL, SEC_VALUE, ROUND(%2, 2) AS NETVALUE,"
                                       " NVL(SECURITYBAL, 0) AS SECURITYBAL FROM %3 WHERE %4 ORDER BY CODE, TDATE")
                            .arg(margin, net, session.table(QString::fromLatin1(margin::kDorvaPcr.name)), where);
    return session.con1->query(sql, binds);
}

std::optional<double> nullableAmount(const Row& r, const char* column)
{
    const QString c = QString::fromLatin1(column);
    if (r.isNull(c)) return std::nullopt;
    return r.num(c);
}

}  // namespace

std::vector<ComplianceLine> complianceLines(Session& session, const ComplianceOptions& o)
{
    std::vector<ComplianceLine> out;
    Result rs = ledgerRows(session, o, false);
    while (rs.next()) {
        const Row& r = rs.row();
        ComplianceLine l;
        l.code = r.text(QStringLiteral("CODE"));
        l.name = r.text(QStringLiteral("NAME"));
        l.date = r.date(QStringLiteral("TDATE"));
        l.holding = nullableAmount(r, "HOLDINGVAL");
        l.totalMargin = nullableAmount(r, "INITMARGIN");
        l.finBal = nullableAmount(r, "FINBAL");
        l.secValue = nullableAmount(r, "SEC_VALUE");
        l.secBal = nullableAmount(r, "SECURITYBAL");
        l.net = nullableAmount(r, "NETVALUE");
        out.push_back(std::move(l));
    }
    return out;
}

Report complianceReport(Session& session, const ComplianceOptions& o)
{
    Result rs = ledgerRows(session, o, true);
    Report r;
    r.title = QStringLiteral("Compliance Ledger");
    r.printerName = kit::reportPrinter(session, QStringLiteral("Compliance_LedgerRP"));
    r.headerLines = {session.gCompanyName, QStringLiteral("From %1 To %2").arg(o.fromText, o.toText)};
    r.paper.landscape = true;
    r.grandTotal = false;
    const auto money = [](const char* field, const char* caption) {
        return ReportColumn{.field = QString::fromLatin1(field), .caption = QString::fromLatin1(caption), .width = 15,
                            .alignment = Qt::AlignRight, .format = QStringLiteral("0.00")};
    };
    r.columns = {
        {.field = QStringLiteral("CODE"), .caption = QStringLiteral("Code"), .width = 10},
        {.field = QStringLiteral("NAME"), .caption = QStringLiteral("Name"), .width = 30},
        {.field = QStringLiteral("TDATE"), .caption = QStringLiteral("Date"), .width = 10, .format = QStringLiteral("dd-MM-yyyy")},
        money("HOLDINGVAL", "Holding Value"),
        money("INITMARGIN", "Total Margin"),
        money("MTMVALUE", "MTM Value"),
        money("FINBAL", "Financial Bal"),
        money("SEC_VALUE", "Security Value"),
        money("SECURITYBAL", "Security Bal"),
        money("NETVALUE", "Short/Access"),
    };
    r.setData(rs);
    return r;
}

QString exportComplianceLedger(Session& session, const ComplianceOptions& o)
{
    const Report r = complianceReport(session, o);
    return o.pdf ? kit::exportReportPdfOfRows(session, r) : kit::exportReportTextOfRows(session, r, 15);
}

}  // namespace tamvex::registers
