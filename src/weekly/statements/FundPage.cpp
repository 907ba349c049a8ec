#include "weekly/statements/FundPage.h"

#include "weekly/statements/PageFrame.h"
#include "weekly/statements/PageTables.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

namespace fund_page {

const char* const kHeadings[] = {"Unique Client Code (UCC)", "Back Office Client Code", "Client Name", "Client PAN",
                                 "Transaction Date", "Settlement Date", "Clearing Corporation\n/\nClearing Member",
                                 "Segment Type", "Settlement No.", "Bill\n/\nChq No.", "Transaction Type",
                                 "Particulars\n/\nNarration", "Voucher No.", "Debit (Rs.)", "Credit (Rs.)", "Balance (Rs.)"};

QString commasToBlanks(QString text) { return text.replace(QLatin1Char(','), QLatin1Char(' ')); }

// One table with its Grand Total row.
void appendTable(QString& p, const StatementClient& c, const std::vector<FundLine>& lines, bool commodity, bool pending)
{
    p += tableStart();
    QString row = QStringLiteral("<tr>");
    for (const char* h : kHeadings) appendHeading(row, QString::fromLatin1(h));
    p += row + QLatin1String("</tr>\n");
    // The capital-market page centres columns 7 to 13; the commodity page aligns them right.
    const Align middle = commodity ? Align::Right : Align::Center;
    double debit = 0, credit = 0, balance = 0;
    for (const FundLine& l : lines) {
        row = QStringLiteral("<tr>");
        appendCell(row, c.ucc, Align::Left);
        appendCell(row, c.code, Align::Left);
        appendCell(row, c.name, Align::Left);
        appendCell(row, c.pan, Align::Right);
        appendCell(row, l.valueDate, Align::Right);
        appendCell(row, l.wdate, Align::Right);
        appendCell(row, l.exch, commodity ? Align::Right : Align::Center);
        appendCell(row, commodity && pending ? QStringLiteral("COM") : l.segment, middle);
        appendCell(row, !commodity && l.settNo.isEmpty() ? QStringLiteral("-") : l.settNo, middle);
        appendCell(row, l.billNo, middle);
        appendCell(row, l.trType, middle);
        appendCell(row, commodity && !pending ? l.narr : commasToBlanks(l.narr), middle);
        appendCell(row, l.billNo, middle);
        appendCell(row, plainAmount(l.debit, 2), Align::Right);
        appendCell(row, plainAmount(l.credit, 2), Align::Right);
        appendCell(row, plainAmount(l.balance, 2), Align::Right);
        p += row + QLatin1String("</tr>\n");
        debit += l.debit;
        credit += l.credit;
        balance = l.balance;
    }
    const QString total = QStringLiteral("<td align=\"right\" style=\"background-color:#CBECFC;\">");
    p += QLatin1String("<tr><td colspan=\"4\" style=\"background-color:#CBECFC;\"><b>Grand Total</b></td>");
    for (int i = 5; i <= 13; ++i) p += total + QLatin1String("</td>");
    for (double v : {debit, credit, balance}) p += total + QLatin1String("<b>") + plainAmount(v, 2) + QLatin1String("</b></td>");
    p += QLatin1String("</tr>\n</table>\n");
}

}  // namespace fund_page

QString fundPageName(const StatementOptions& o, const QString& code, bool commodity)
{
    return QStringLiteral("Fin_") + folderDate(o.to) + QLatin1Char('_') + code +
           (commodity ? QStringLiteral("_COM.html") : QStringLiteral(".html"));
}

QString fundPageText(const HeaderSources& h, const StatementClient& c, const StatementOptions& o, const FundPage& page)
{
    const QDate clear = o.clearDate.isValid() ? o.clearDate : o.to;
    QString p = pageStart(h, c,
                          QStringLiteral("Statement of Accounts of Funds for the period from ") + shownDate(o.from) +
                              QStringLiteral(" to ") + shownDate(o.to) + QStringLiteral(" (Monday to Saturday)"),
                          QStringLiteral("Statement of Account reflecting Clear Balance as on the last date of statement: ") +
                              shownDate(clear));
    fund_page::appendTable(p, c, page.statement, h.commodity, false);
    p += caption(QStringLiteral("Pending Obligations/Uncleared cheques as on ") + shownDate(o.to) +
                 QStringLiteral(" (as on Saturday):"));
    fund_page::appendTable(p, c, page.pending, h.commodity, true);
    if (page.fdrBalance) {
        p += QLatin1String(kEmptyLine);
        p += QStringLiteral("<div style=\"width:100%; float:right; text-align:left;\"><span style=\"color:#000; padding:3px;\">"
                            "FDR Balance Rs : ") +
             plainAmount(*page.fdrBalance, 2) + QStringLiteral("</span><br><br></div>\n");
    }
    return p + pageEnd();
}

}  // namespace tamvex::statements
