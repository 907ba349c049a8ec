#include "weekly/statements/SecuritiesPage.h"

#include "weekly/statements/PageFrame.h"
#include "weekly/statements/PageTables.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

namespace securities_page {

// The first heading row: the two demat account pairs span two columns each.
const char* const kBefore[] = {"Transaction Date", "Execution Date", "Clearing Corporation\n/\nClearing Member", "Segment Type",
                               "Unique Client Code (UCC)", "Back Office Client Code", "Client Name", "Client PAN"};
const char* const kAfter[] = {"Settlement No.", "ISIN Code", "Scrip Name", "Quantity Delivered (Qty.)",
                              "Quantity Received (Qty.)", "Balance (Qty.)", "Trf. Ref. No.", "Transaction Type", "Purpose"};

// Columns (1-based) aligned right: in the statement table 5 and 15 to 21, in the pending
// table 16 to 21.
bool right(int column, bool pending) { return column >= 16 || (!pending && (column == 5 || column == 15)); }

void appendTable(QString& p, const std::vector<SecuritiesLine>& lines, bool pending, bool commodity)
{
    p += tableStart();
    QString row = QStringLiteral("<tr>");
    for (const char* h : kBefore) appendHeading(row, QString::fromLatin1(h));
    appendHeading(row, QStringLiteral("Member Demat Account No."), 2);
    appendHeading(row, QStringLiteral("Counterparty Demat Account No"), 2);
    for (const char* h : kAfter) appendHeading(row, QString::fromLatin1(h));
    p += row + QLatin1String("</tr>\n");
    // Each account pair: the account the securities left, then the one they entered.
    row = QStringLiteral("<tr>");
    for (int i = 0; i < 8; ++i) appendHeading(row, QString());
    for (int i = 0; i < 2; ++i) {
        appendHeading(row, QStringLiteral("From"));
        appendHeading(row, QStringLiteral("To"));
    }
    for (int i = 0; i < 9; ++i) appendHeading(row, QString());
    p += row + QLatin1String("</tr>\n");
    for (const SecuritiesLine& l : lines) {
        row = QStringLiteral("<tr>");
        for (int i = 0; i < l.size(); ++i)
            appendCell(row, l[i], i == 2 && !commodity ? Align::Center : right(i + 1, pending) ? Align::Right : Align::Left);
        p += row + QLatin1String("</tr>\n");
    }
    p += QLatin1String("</table>\n");
}

}  // namespace securities_page

QString securitiesPageName(const StatementOptions& o, const QString& code, bool commodity)
{
    return QStringLiteral("ROS_") + folderDate(o.to) + QLatin1Char('_') + code +
           (commodity ? QStringLiteral("_COM.html") : QStringLiteral(".html"));
}

QString securitiesPageText(const HeaderSources& h, const StatementClient& c, const StatementOptions& o,
                           const SecuritiesPage& page)
{
    const QDate clear = o.clearDate.isValid() ? o.clearDate : o.to;
    QString p = pageStart(h, c,
                          QStringLiteral("Statement of Accounts of Securities/Commodities for the period from ") +
                              shownDate(o.from) + QStringLiteral(" to ") + shownDate(o.to) +
                              QStringLiteral(" (Monday to Saturday)"),
                          QStringLiteral("Statement of Account reflecting Clear Balance as on the last date of statement : ") +
                              shownDate(clear));
    // The commodity page lists no movements: one empty row in each table, aligned as the
    // statement table's.
    const std::vector<SecuritiesLine> empty(1, SecuritiesLine(21));
    securities_page::appendTable(p, h.commodity ? empty : page.statement, false, h.commodity);
    p += QLatin1String(kEmptyLine);
    p += caption(QStringLiteral("Pending Obligations as on ") + shownDate(o.to) + QStringLiteral(" (as on Saturday) :"));
    p += QLatin1String(kEmptyLine);
    securities_page::appendTable(p, h.commodity ? empty : page.pending, !h.commodity, h.commodity);
    return p + pageEnd();
}

}  // namespace tamvex::statements
