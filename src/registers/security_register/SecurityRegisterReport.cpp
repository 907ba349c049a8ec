#include "registers/security_register/SecurityRegisterReport.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex::registers {

namespace {

QString pair(const char* label, const QString& value) { return QString::fromLatin1(label) + QStringLiteral(" : ") + value; }

QStringList headerLines(const Session& s, const QString& fromText, const QString& toText)
{
    const QString gap = QStringLiteral("   ");
    return {s.gCompanyName,
            QStringList{s.gCompanyAdd1, s.gCompanyAdd2, s.gCompanyAdd3, s.gCompanyAdd4}.join(QLatin1Char(',')),
            QStringLiteral("From ") + fromText + QStringLiteral(" To ") + toText,
            QStringList{pair("Comp.Off.Name", s.gComplianceOfficerName), pair("Comp.Off.No.", s.gComplianceOfficerPhone),
                        pair("Comp.Off.Email", s.gComplianceOfficerEmail)}
                .join(gap),
            QStringList{pair("Grievance Email", s.gGrievanceEmail), pair("CIN No.", s.gCinNo)}.join(gap),
            QStringLiteral("SEBI Registration No.") + gap +
                QStringList{pair("NSE CM", s.gSebiRegNse), pair("NSE FO", s.gSebiRegFo), pair("BSE CM", s.gSebiRegBse)}.join(gap),
            QStringList{pair("BSE FO", s.gSebiRegBseFo), pair("MCX CM", s.gSebiRegMcx), pair("MCX FO", s.gSebiRegMcxFo)}.join(gap)};
}

}  // namespace

SecurityRegisterReportHead securityRegisterReportHead(Session& session, RegisterGrouping grouping, const QString& fromText,
                                                      const QString& toText)
{
    const bool clientScrip = grouping == RegisterGrouping::ClientScrip;
    SecurityRegisterReportHead head;
    head.printerName = kit::reportPrinter(session, clientScrip ? QStringLiteral("SecurityRegRP") : QStringLiteral("SecurityRegRP_Scrip"));
    head.headerLines = headerLines(session, fromText, toText);
    return head;
}

Report securityRegisterReport(Session& session, std::vector<SecurityRegisterRow> rows, RegisterGrouping grouping,
                              const QString& fromText, const QString& toText)
{
    return securityRegisterReport(securityRegisterReportHead(session, grouping, fromText, toText), std::move(rows), grouping);
}

Report securityRegisterReport(const SecurityRegisterReportHead& head, std::vector<SecurityRegisterRow> rows,
                              RegisterGrouping grouping)
{
    const bool clientScrip = grouping == RegisterGrouping::ClientScrip;
    if (!clientScrip)  // by scrip, then client; the register's own order within
        std::stable_sort(rows.begin(), rows.end(), [](const SecurityRegisterRow& a, const SecurityRegisterRow& b) {
            return std::tie(a.SH_NAME, a.clientcd) < std::tie(b.SH_NAME, b.clientcd);
        });
    const bool valued = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.INCLVAL == QLatin1String("Y"); });

    Report r;
    r.title = QStringLiteral("Register of Securities");
    r.printerName = head.printerName;
    r.headerLines = head.headerLines;
    r.paper.landscape = true;
    r.grandTotal = false;
    const ReportGroup client{.field = QStringLiteral("CLIENTCD"), .caption = QStringLiteral("Client"),
                             .headerBlock = {QStringLiteral("Client : {CLIENTCD}  {PAR_NAME}")}};
    const ReportGroup scrip{.field = QStringLiteral("SH_NAME"), .caption = QStringLiteral("Scrip"),
                            .headerBlock = {QStringLiteral("Scrip : {SH_NAME}  {ISINCODE}")}};
    r.groups = clientScrip ? std::vector<ReportGroup>{client, scrip} : std::vector<ReportGroup>{scrip, client};
    r.columns = {
        {.field = QStringLiteral("DDATE"), .caption = QStringLiteral("Date of Receipt/ Delivery"), .width = 25,
         .format = QStringLiteral("dd-MM-yyyy")},
        {.field = QStringLiteral("FROMTO"), .caption = QStringLiteral("From whom received / to whom delivered"), .width = 38},
        {.field = QStringLiteral("STATUS"), .caption = QStringLiteral("Purpose"), .width = 15},
        {.field = QStringLiteral("SETTNO"), .caption = QStringLiteral("Settlement"), .width = 11},
        {.field = QStringLiteral("CREDIT"), .caption = QStringLiteral("Qty Received"), .width = 13, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0"), .total = true},
        {.field = QStringLiteral("DEBIT"), .caption = QStringLiteral("Qty Delivered"), .width = 13, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0"), .total = true},
        {.field = QStringLiteral("BALANCE"), .caption = QStringLiteral("Balance Qty"), .width = 13, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0"), .aggregate = ReportAggregate::SumOfLast},
    };
    if (valued) {
        r.columns.push_back({.field = QStringLiteral("RATE"), .caption = QStringLiteral("Rate"), .width = 10,
                             .alignment = Qt::AlignRight, .format = QStringLiteral("0.00")});
        r.columns.push_back({.field = QStringLiteral("VALUE"), .caption = QStringLiteral("Value"), .width = 14,
                             .alignment = Qt::AlignRight, .format = QStringLiteral("0.00"), .aggregate = ReportAggregate::SumOfLast});
        r.columns.push_back({.field = QStringLiteral("HAIRCUT"), .caption = QStringLiteral("After haircut"), .width = 14,
                             .alignment = Qt::AlignRight, .format = QStringLiteral("0.00"), .aggregate = ReportAggregate::SumOfLast});
    }
    r.columns.push_back({.field = QStringLiteral("REMARKS"), .caption = QStringLiteral("Remarks"), .width = 10});

    // Row by row into the report's own compact store, each source row let go once taken (a
    // pool account's register can hold most of the firm's rows).
    r.beginData({QStringLiteral("CLIENTCD"), QStringLiteral("PAR_NAME"), QStringLiteral("SH_NAME"), QStringLiteral("ISINCODE"),
                 QStringLiteral("DDATE"), QStringLiteral("FROMTO"), QStringLiteral("STATUS"), QStringLiteral("SETTNO"),
                 QStringLiteral("CREDIT"), QStringLiteral("DEBIT"), QStringLiteral("BALANCE"), QStringLiteral("RATE"),
                 QStringLiteral("VALUE"), QStringLiteral("HAIRCUT"), QStringLiteral("REMARKS")});
    double balance = 0;
    QString outer, inner;
    QVariantList values;
    for (size_t i = 0; i < rows.size(); ++i) {
        SecurityRegisterRow& x = rows[i];
        if (i == 0 || x.clientcd != outer || x.SH_NAME != inner) balance = 0;
        outer = x.clientcd;
        inner = x.SH_NAME;
        balance += x.Credit - x.Debit;
        const double value = balance * x.Rate;
        values = {x.clientcd, x.par_name, x.SH_NAME, x.ISINCODE, x.DDATE, x.clientdp + QLatin1Char('-') + x.ACNO, x.status,
                  x.SETTNO, x.Credit, x.Debit, balance, x.Rate, value, value * (1 - x.VAR / 100), QString()};
        r.appendRow(values);
        x = SecurityRegisterRow{};
    }
    return r;
}

}  // namespace tamvex::registers
