#include "registers/security_register/SecurityRegisterReport.h"

#include <algorithm>

#include "core/session/Session.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportText.h"
#include "registers/common/ReportOutput.h"

namespace tamvex::registers {

namespace {

const QString kClientBlock = QStringLiteral("Client : {CLIENTCD}  {PAR_NAME}");
const QString kScripBlock = QStringLiteral("Scrip : {SH_NAME}  {ISINCODE}");

int fieldAt(const QStringList& fields, const char* name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString textOf(const QVariantList& row, int i) { return i < 0 || row.value(i).isNull() ? QString() : row.value(i).toString(); }
double numberOf(const QVariantList& row, int i) { return i < 0 || row.value(i).isNull() ? 0.0 : row.value(i).toDouble(); }

ReportColumn quantity(const char* field, const char* caption, ReportAggregate aggregate)
{
    return {.field = QLatin1String(field), .caption = QLatin1String(caption), .width = 14, .alignment = Qt::AlignRight,
            .format = QStringLiteral("0.###"), .aggregate = aggregate};
}

ReportColumn amount(const char* field, const char* caption, ReportAggregate aggregate)
{
    return {.field = QLatin1String(field), .caption = QLatin1String(caption), .width = 16, .alignment = Qt::AlignRight,
            .format = QStringLiteral("0.00"), .aggregate = aggregate};
}

}  // namespace

QStringList securityRegisterHeading(const Session& s, const QDate& from, const QDate& to)
{
    const auto pair = [](const char* label, const QString& value) { return QStringLiteral("%1 : %2").arg(QLatin1String(label), value); };
    const QString gap = QStringLiteral("    ");
    return {
        s.gCompanyName,
        QStringList{s.gCompanyAdd1, s.gCompanyAdd2, s.gCompanyAdd3, s.gCompanyAdd4}.join(QLatin1Char(',')),
        QStringLiteral("From %1 To %2").arg(from.toString(QStringLiteral("dd-MM-yyyy")), to.toString(QStringLiteral("dd-MM-yyyy"))),
        QStringList{pair("Comp.Off.Name", s.gComplianceOfficerName), pair("Comp.Off.No.", s.gComplianceOfficerPhone),
                    pair("Comp.Off.Email", s.gComplianceOfficerEmail)}
            .join(gap),
        QStringList{pair("Grievance Email", s.gGrievanceEmail), pair("CIN No.", s.gCinNo)}.join(gap),
        QStringLiteral("SEBI Registration No.  ") +
            QStringList{pair("NSE CM", s.gSebiRegNse), pair("BSE CM", s.gSebiRegBse), pair("MCX CM", s.gSebiRegMcx),
                        pair("NSE FO", s.gSebiRegFo), pair("BSE FO", s.gSebiRegBseFo), pair("MCX FO", s.gSebiRegMcxFo)}
                .join(gap),
    };
}

Report securityRegisterReport(const QStringList& heading, RegisterLayout layout, const QStringList& fields,
                              std::vector<QVariantList> rows)
{
    const int client = fieldAt(fields, "CLIENTCD"), name = fieldAt(fields, "PAR_NAME"), scrip = fieldAt(fields, "SH_NAME"),
              isin = fieldAt(fields, "ISINCODE"), date = fieldAt(fields, "DDATE"), dp = fieldAt(fields, "CLIENTDP"),
              acno = fieldAt(fields, "ACNO"), status = fieldAt(fields, "STATUS"), settno = fieldAt(fields, "SETTNO"),
              credit = fieldAt(fields, "CREDIT"), debit = fieldAt(fields, "DEBIT"), rate = fieldAt(fields, "RATE"),
              haircut = fieldAt(fields, "VAR"), inclval = fieldAt(fields, "INCLVAL");
    const bool byScrip = layout == RegisterLayout::ScripClient;
    if (byScrip)
        std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& a, const QVariantList& b) {
            const int c = textOf(a, scrip).compare(textOf(b, scrip));
            return c != 0 ? c < 0 : textOf(a, client) < textOf(b, client);
        });
    const bool valued = std::any_of(rows.begin(), rows.end(), [&](const QVariantList& r) { return textOf(r, inclval) == QLatin1String("Y"); });

    QStringList out{"CLIENTCD", "PAR_NAME", "SH_NAME", "ISINCODE", "DDATE", "PARTY", "STATUS", "SETTNO", "CREDIT", "DEBIT",
                    "BALANCE", "REMARKS"};
    if (valued) out << "RATE" << "VALUE" << "HAIRCUT";
    std::vector<QVariantList> data;
    data.reserve(rows.size());
    QString lastClient, lastScrip;
    double balance = 0;
    for (const QVariantList& r : rows) {
        const QString c = textOf(r, client), sh = textOf(r, scrip);
        if (data.empty() || c != lastClient || sh != lastScrip) balance = 0;
        lastClient = c;
        lastScrip = sh;
        const double in = numberOf(r, credit), outQty = numberOf(r, debit);
        balance += in - outQty;
        QVariantList v{c, textOf(r, name), sh, textOf(r, isin), r.value(date),
                       textOf(r, dp) + QLatin1Char('-') + textOf(r, acno), textOf(r, status), textOf(r, settno), in, outQty,
                       balance, QString()};
        if (valued) {
            const double value = balance * numberOf(r, rate);
            v << numberOf(r, rate) << value << value * (1 - numberOf(r, haircut) / 100);
        }
        data.push_back(std::move(v));
    }

    Report report;
    report.title = QStringLiteral("Register of Securities");
    report.headerLines = heading;
    const ReportGroup byClient{.field = QStringLiteral("CLIENTCD"), .caption = QStringLiteral("Client"), .headerBlock = {kClientBlock}};
    const ReportGroup byScripName{.field = QStringLiteral("SH_NAME"), .caption = QStringLiteral("Scrip"), .headerBlock = {kScripBlock}};
    report.groups = byScrip ? std::vector<ReportGroup>{byScripName, byClient} : std::vector<ReportGroup>{byClient, byScripName};
    report.columns = {
        {.field = QStringLiteral("DDATE"), .caption = QStringLiteral("Date of Receipt/ Delivery"), .width = 25,
         .format = QStringLiteral("dd-MM-yyyy")},
        {.field = QStringLiteral("PARTY"), .caption = QStringLiteral("From whom received / to whom delivered"), .width = 38},
        {.field = QStringLiteral("STATUS"), .caption = QStringLiteral("Purpose"), .width = 16},
        {.field = QStringLiteral("SETTNO"), .caption = QStringLiteral("Settlement"), .width = 12},
        quantity("CREDIT", "Qty Received", ReportAggregate::Sum),
        quantity("DEBIT", "Qty Delivered", ReportAggregate::Sum),
        quantity("BALANCE", "Balance Qty", ReportAggregate::SumOfLast),
        {.field = QStringLiteral("REMARKS"), .caption = QStringLiteral("Remarks"), .width = 10},
    };
    if (valued) {
        report.columns.push_back({.field = QStringLiteral("RATE"), .caption = QStringLiteral("Rate"), .width = 12,
                                  .alignment = Qt::AlignRight, .format = QStringLiteral("0.00")});
        report.columns.push_back(amount("VALUE", "Value", ReportAggregate::SumOfLast));
        report.columns.push_back(amount("HAIRCUT", "After haircut", ReportAggregate::SumOfLast));
    }
    report.grandTotal = false;
    report.paper.landscape = true;
    report.setData(std::move(out), std::move(data));
    return report;
}

TextPageSetup securityRegisterTextPage() { return reportTextPage(15); }

}  // namespace tamvex::registers
