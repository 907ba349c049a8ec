// The capital-market trades of one exchange and date range whose value is above a threshold,
// with the client's address and PAN (the transaction details screen).
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::registers {

enum class TradeSide { Buy, Sale, All };

struct TransactionDetailOptions {
    QString exchange = QStringLiteral("NSE");  // "NSE" or "BSE" list; any other text lists nothing
    QString dateFrom, dateTo;                   // dd-mm-yyyy, both inclusive
    QString value = QStringLiteral("100000.00");  // the threshold: a number, or a Refusal
    QString ignoreCode;                         // a client left out
    QString userId;                             // only trades entered under this user id
    TradeSide side = TradeSide::Buy;
    bool operator==(const TransactionDetailOptions&) const = default;
};

struct TransactionDetailLine {
    QString clientCode, clientName;
    QDate tradeDate;
    QString address, pinCode;
    double amount = 0;  // |quantity x market rate|
    QString scripName, pan;
    double quantity = 0;  // |quantity|
};

// Only "NSE" and "BSE" have a listing.
bool transactionExchangeListed(const QString& exchange);

// The threshold a value box gives: "100000.00" is 100000; a blank box or one that is not a
// number is refused (kit::Refusal naming "Value >=").
double transactionThreshold(const QString& valueText);

// Trades whose value is strictly above the threshold, in the database's order. The
// threshold is read (and refused) first, then an empty or unreadable From or To Date is
// refused naming its box.
std::vector<TransactionDetailLine> transactionDetailLines(Session& session, const TransactionDetailOptions& options);

// The station's own account for the picked entry ("NSE": station N, "BSE": station B):
// nullopt when the station has no row (the box keeps its text), empty text when its
// account code is empty. Other entries give empty text.
std::optional<QString> transactionIgnoreCode(Session& session, const QString& exchange);

// "<exchange>_<ddmmyyyy of the from date>_<B|S|A>.xls"
QString transactionExportName(const TransactionDetailOptions& options);

// "dd-MMM-yyyy" with the English month (05-Jan-2024).
QString transactionDateText(const QDate& date);

}  // namespace tamvex::registers
