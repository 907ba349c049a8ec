#include "weekly/funds_securities/sheets/GridLayouts.h"

#include <QStringList>

namespace tamvex::fundsec {

namespace {

bool isCommodityExchange(const QString& exchange)
{
    return exchange == QLatin1String("NCDEX") || exchange == QLatin1String("ICEX") || exchange == QLatin1String("NMCE") ||
           exchange == QLatin1String("MCXCOM");
}

// Writes texts into one row from a column on.
void layoutRow(GridSheet& g, int row, int firstCol, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i) g.set(row, firstCol + i, texts[i]);
}

void layoutFormats(GridSheet& g, std::initializer_list<int> money, std::initializer_list<int> counts)
{
    for (int c : money) g.formats.emplace_back(c, QStringLiteral("0.00"));
    for (int c : counts) g.formats.emplace_back(c, QStringLiteral("0"));
}

GridSheet layoutSheet(int cols, int rows, int fixedRows)
{
    GridSheet g;
    g.setCols(cols);
    g.setRows(rows);
    g.fixedRows = fixedRows;
    return g;
}

GridSheet nseLayout(bool ncom)
{
    GridSheet g = layoutSheet(ncom ? 17 : 14, 3, 3);
    g.headingRow = 2;
    layoutFormats(g, {6, 7}, {8, 9, 10, 11});
    g.set(0, 3, QStringLiteral("No.of records - (Numeric)"));
    g.set(1, 6, QStringLiteral("End of day Fund Balances   "));
    g.set(1, 8, QStringLiteral("End of day securities balance"));
    g.set(1, 10, QStringLiteral("Details of Securities pledged"));
    layoutRow(g, 2, 1,
           {QStringLiteral("Client name"), QStringLiteral("Unique Client Code"), QStringLiteral("Client PAN no. "),
            QStringLiteral("Client Email id"), QStringLiteral("Client mobile number"), QStringLiteral("Fund balance (NSE) (Rs.)"),
            QStringLiteral("Net across Exchanges (Rs.)"), QStringLiteral("Total number of ISINs"),
            QStringLiteral("Total quantity of securities"), QStringLiteral("Total number of ISINs pledged"),
            QStringLiteral("Quantity of securities pledged"), QStringLiteral("Funds raised (Rs.)")});
    const int last = ncom ? 16 : 13;
    if (ncom)
        layoutRow(g, 2, 13,
               {QStringLiteral("End of day Commodities balance and details of pledge"),
                QStringLiteral("Total number commodities Pledge*"), QStringLiteral("Fund Raised-Commodities (Rs.)*")});
    g.set(1, last, QStringLiteral("(DD-MMM-YY)"));
    g.set(2, last, QStringLiteral("Last balance settlement date"));
    return g;
}

GridSheet bseMcxLayout(const QString& exchange, bool ncom)
{
    GridSheet g = layoutSheet(ncom ? 18 : 15, 2, 1);
    g.headingRow = 0;
    layoutFormats(g, {6, 7}, {8, 9, 10, 11});
    const bool mcx = exchange == QLatin1String("MCX");
    layoutRow(g, 0, 1,
           {QStringLiteral("Client Name"), QStringLiteral("CLient Code"), QStringLiteral("Pan No"),
            mcx ? QStringLiteral("Mobile No") : QStringLiteral("Email Id"),
            mcx ? QStringLiteral("Email Id") : QStringLiteral("Mobile No"), QStringLiteral("Fund Balance(%1)").arg(exchange),
            QStringLiteral("Net Across Exchanges"), QStringLiteral("Total No of ISIN"),
            QStringLiteral("Total Quantity of Securities"), QStringLiteral("Total No of ISIN pledged"),
            QStringLiteral("Quantity of securities pledged"), QStringLiteral("Funds raised")});
    if (ncom)
        layoutRow(g, 0, 13,
               {QStringLiteral("Total number of Commodities"), QStringLiteral("Total number commodities Pledge"),
                QStringLiteral("Fund Raised-Commodities (Rs.)")});
    const int date = ncom ? 16 : 13;
    g.set(0, date, QStringLiteral("Last balance settlement date"));
    g.set(1, date, QStringLiteral("(DD-MMM-YY)"));
    g.set(0, date + 1, QStringLiteral("Action"));
    return g;
}

GridSheet commodityMcxLayout()
{
    GridSheet g = layoutSheet(15, 2, 2);
    g.headingRow = 1;
    layoutFormats(g, {4, 5, 9, 12, 13}, {6, 7, 8, 10, 11});
    g.set(0, 4, endOfDayFundBalances());
    g.set(0, 6, QStringLiteral("End of day securities balance"));
    g.set(0, 8, QStringLiteral("Details of Securities pledged"));
    g.set(0, 11, QStringLiteral("End of the day Commodities balance and details of pledge"));
    g.centred.push_back({0, 11, 13});
    layoutRow(g, 1, 1,
           {QStringLiteral("Client Name"), QStringLiteral("Client Code"), QStringLiteral("Pan No"),
            QStringLiteral("Fund Balance(MCX)"), QStringLiteral("Net across Exchanges (Rs.) *"),
            QStringLiteral("Total Number of ISINs *"), QStringLiteral("Total Quantity of Securities *"),
            QStringLiteral("Total Number of ISINs Pledged"), QStringLiteral("Quantity of securities pledged *"),
            QStringLiteral("Funds Raised-Securities (Rs.)*"), QStringLiteral("Total number of Commodities *"),
            QStringLiteral("Total number commodities Pledge *"), QStringLiteral("Fund Raised-Commodities (Rs.)*"),
            QStringLiteral("Last balance settlement date")});
    return g;
}

GridSheet ncdexLayout()
{
    GridSheet g = layoutSheet(15, 1, 1);
    layoutFormats(g, {4, 5, 9, 12, 13}, {6, 7, 8, 10, 11});
    layoutRow(g, 0, 1,
           {QStringLiteral("Client Name"), QStringLiteral("Unique Client Code"), QStringLiteral("Client PAN"),
            QStringLiteral("End of day fund balance as per client ledger-NCDEX (Rs.)"),
            QStringLiteral("End of day net fund receivable/payable(RS.)"),
            QStringLiteral("End of day security balance-total number of ISINs"),
            QStringLiteral("End of day security balance-total quantity of securities"),
            QStringLiteral("Total Number of ISINs pledged"), QStringLiteral("Total Quantity of securities pledged"),
            QStringLiteral("Funds raised from pledging of securities(RS.)"),
            QStringLiteral("End of day commodity balance_no.of commodities"), QStringLiteral("No. of commodities pledged"),
            QStringLiteral("Funds raised from pledging of commodities (RS.)"), QStringLiteral("Last balance settlement date")});
    return g;
}

GridSheet icexLayout()
{
    GridSheet g = layoutSheet(16, 1, 1);
    // The commodity formats go by column number, as in the NCDEX layout.
    layoutFormats(g, {4, 5, 9, 12, 13}, {6, 7, 8, 10, 11});
    layoutRow(g, 0, 1,
           {QStringLiteral("Date"), QStringLiteral("Client Name *"), QStringLiteral("Unique Client Code *"),
            QStringLiteral("Client PAN No *"), QStringLiteral("Fund Balance(ICEX)(Rs.) *"),
            QStringLiteral("Net across Exchanges (Rs.) *"), QStringLiteral("Total Number of ISINs *"),
            QStringLiteral("Total Quantity of Securities *"), QStringLiteral("Total Number of ISINs Pledged*"),
            QStringLiteral("Quantity of securities pledged *"), QStringLiteral("Funds Raised-Securities (Rs.)*"),
            QStringLiteral("Total number of Commodities *"), QStringLiteral("Total number commodities Pledge *"),
            QStringLiteral("Fund Raised-Commodities (Rs.)*"), QStringLiteral("Last balance settlement date(dd/mm/yyyy)")});
    return g;
}

GridSheet isinSheet(const QStringList& headings)
{
    GridSheet g = layoutSheet(int(headings.size()) + 1, 1, 1);
    layoutRow(g, 0, 1, headings);
    return g;
}

}  // namespace

QString endOfDayFundBalances() { return QStringLiteral("End of day ") + QChar(0x00A0) + QStringLiteral("Fund Balances"); }

BalanceLayout balanceLayoutOf(const QString& dbMode, const QString& exchange)
{
    if (dbMode == QLatin1String("COM") || isCommodityExchange(exchange)) {
        if (exchange == QLatin1String("NCDEX")) return BalanceLayout::Ncdex;
        if (exchange == QLatin1String("ICEX")) return BalanceLayout::Icex;
        return BalanceLayout::CommodityMcx;
    }
    return exchange == QLatin1String("NSE") ? BalanceLayout::Nse : BalanceLayout::BseMcx;
}

GridSheet balanceLayout(const QString& dbMode, const QString& exchange, bool includeNcom)
{
    switch (balanceLayoutOf(dbMode, exchange)) {
    case BalanceLayout::Nse: return nseLayout(includeNcom);
    case BalanceLayout::BseMcx: return bseMcxLayout(exchange, includeNcom);
    case BalanceLayout::CommodityMcx: return commodityMcxLayout();
    case BalanceLayout::Ncdex: return ncdexLayout();
    case BalanceLayout::Icex: return icexLayout();
    }
    return {};
}

GridSheet isinLayout(const QString& dbMode, const QString& exchange)
{
    const bool com = dbMode == QLatin1String("COM");
    if (exchange == QLatin1String("NCDEX"))
        return isinSheet({QStringLiteral("Client Name"), QStringLiteral("Client ID"), QStringLiteral("Client PAN"),
                          QStringLiteral("ISIN of the security"), QStringLiteral("Security Name"),
                          QStringLiteral("Quantity of securities"), QStringLiteral("Quantity of securities pledged"),
                          QStringLiteral("Funds raised from pledging of securities (Rs.)")});
    if (exchange == QLatin1String("ICEX"))
        return isinSheet({QStringLiteral("Date"), QStringLiteral("Client Code"), QStringLiteral("Type"), QStringLiteral("Symbol"),
                          QStringLiteral("ISIN"), QStringLiteral("Quantity"), QStringLiteral("Value"),
                          QStringLiteral("Quantity Pledged"), QStringLiteral("Value Pledged"),
                          QStringLiteral("Last Balance Settlement date(dd/MM/yyyy)")});
    if (com || isCommodityExchange(exchange)) {
        GridSheet g = isinSheet({QStringLiteral("Client Name"), QStringLiteral("Unique Client Code *"), QStringLiteral("PanNo "),
                                 QStringLiteral("ISINs *"), QStringLiteral("Name of the Securities*"),
                                 QStringLiteral("Quantity of Securities *"), QStringLiteral("Quantity of securities pledged *"),
                                 QStringLiteral("Funds Raised-Securities (Rs.)*")});
        if (com && exchange == QLatin1String("MCX")) {
            // An upper heading row over the securities and the pledge columns.
            g.rows.insert(g.rows.begin(), QStringList(g.cols, QString()));
            g.fixedRows = 2;
            g.headingRow = 1;
            g.set(0, 5, QStringLiteral("End of day securities balance"));
            g.set(0, 7, QStringLiteral("Details of Securities pledged"));
            g.centred.push_back({0, 5, 6});
            g.centred.push_back({0, 7, 8});
        }
        return g;
    }
    if (exchange == QLatin1String("BSE"))
        return isinSheet({QStringLiteral("Unique Client Code"), QStringLiteral("ISINs"), QStringLiteral("Name of the Securities"),
                          QStringLiteral("Quantity of securities ISIN wise "), QStringLiteral("Quantity of securities pledged ISIN wise"),
                          QStringLiteral("Funds Raised from Pledging ISIN wise"), QStringLiteral("Action")});
    if (exchange == QLatin1String("MCX"))
        return isinSheet({QStringLiteral("Client Name"), QStringLiteral("Unique Client Code"), QStringLiteral("Client PAN No."),
                          QStringLiteral("ISIN"), QStringLiteral("Name of the Securities"),
                          QStringLiteral("Quantity of securities ISIN wise "), QStringLiteral("Quantity of securities pledged ISIN wise"),
                          QStringLiteral("Funds Raised from Pledging ISIN wise(Rs.)")});
    return isinSheet({QStringLiteral("Unique Client Code"), QStringLiteral("ISIN"), QStringLiteral("Name of the Securities"),
                      QStringLiteral("Quantity of securities ISIN wise "), QStringLiteral("Quantity of securities pledged ISIN wise"),
                      QStringLiteral("Funds Raised from Pledging ISIN wise(Rs.)")});
}

}  // namespace tamvex::fundsec
