// TDS vouchers: for every coded line a pair of PARTYTRN rows, the TDS account credited and the
// deductee debited with the tax, one bill number per deductee ("TDS-<code>-<ddmmyyyy>") and one
// CONTROLNO for the whole save. Vouchers are only added. The TDS report lists the deductee legs.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::tds {

struct TdsAccount {
    QString name;
    double rate = 0;  // TDSPER, 0 when empty
};

// The account whose PAR_CODE is `code` (upper case) and whose name is not empty.
std::optional<TdsAccount> tdsAccount(Session& session, const QString& code);

// The tax of a payment at a rate in percent, in whole rupees, halves away from zero.
double tdsTax(double payment, double rate);

struct TdsLine {
    QString code;  // empty: the line is skipped
    QString name;
    QString narr;
    double amount = 0;
    double tax = 0;
};

// A grid cell that must hold an amount (`caption` "Amount" or "TDS Amt"): a kit::Refusal naming
// the row and the cell ("Row 2, Amount: "abc" is not a number") when blank or not an amount.
double tdsCellAmount(int row, const QString& caption, const QString& text);

// Grid row `row` as its cells read: a row without a code is an empty line (not posted); a
// coded row's Amount and TDS Amt are read by tdsCellAmount.
TdsLine tdsGridLine(int row, const QString& code, const QString& name, const QString& narr, const QString& amount,
                    const QString& tax);

// The TDS% box: none when blank; a kit::Refusal ("TDS Voucher, TDS%: "abc" is not a number")
// when it holds no number.
std::optional<double> tdsRate(const QString& rateText);

struct TdsVoucher {
    QString voucherDate;  // dd-mm-yyyy
    QString account;      // the TDS account's code
    QString rateText;     // the rate box: empty or not a number refuses the save
    std::vector<TdsLine> lines;  // line i is grid row i + 1
};

// Why the voucher cannot be saved (message, title), or nullopt. A coded line whose tax is
// 0.00 refuses the whole save: no voucher of 0.00 is posted.
struct TdsRefusal {
    QString message;
    QString title;
};
std::optional<TdsRefusal> tdsRefusal(Session& session, const TdsVoucher& voucher);

// Posts the voucher in one transaction, one CONTROLNO for all its pairs; returns the pairs
// written. Refused input throws.
qint64 postTdsVoucher(Session& session, const TdsVoucher& voucher);

struct TdsReportRow {
    QString pan, name;
    double payment = 0;
    QDate date;
    QString section;
    std::optional<double> rate;  // empty when the payment is 0
    double tax = 0;
    QString party, billNo, controlCode;
};

// The section code in a TDS account's name: "TDS PAYABLE-194H-COMMISSION" -> "194H".
QString tdsSectionCode(const QString& accountName);

// The deductee legs (CHQNO beginning "TDS", no credit) dated from..to, both included; an
// invalid date lists nothing.
std::vector<TdsReportRow> tdsReport(Session& session, const QDate& from, const QDate& to);

}  // namespace tamvex::tds
