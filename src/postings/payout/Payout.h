// Payout requests: the day's request file imported into PAYOUT_REPORT (every account registered
// in BANKDETAILS, or nothing), the listing beside the client's CAPPCR balances with the net and
// the payable amount, the stored bank choice, the deletion of unposted requests, and their
// posting as unposted bank-payment vouchers ("BPV") of VOUFILE.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::payout {

// Adds WDATE, POST, AMT_POST, SNO and ROW_ID to PAYOUT_REPORT when missing.
void ensurePayoutColumns(Session& session);

enum class ImportResult { FileMissing, Imported, InvalidAccount, AlreadyImported, Declined, Refused };

// Imports the request file for today in one transaction; every outcome is told through the
// session's Ui. Every field is read to its column before anything is stored; a line that does
// not read, or a file without a data line, is refused naming the file and the line (Refused).
// A file line with the client and S.NO of an earlier line is refused. Requests already imported
// today (same client and S.NO) are never stored again: when the file holds nothing else, it is
// said so (AlreadyImported); otherwise the question names them and Yes stores the others.
ImportResult importPayoutRequests(Session& session, const QString& fileName);

struct PayoutRequest {
    qint64 rowId = 0;  // ROW_ID; 0 when the row has none
    QDate wdate;
    std::optional<double> sno;
    QString code, name, remark;
    std::optional<double> nseBal, amountAsked, clrBal, unclChq;
    double demDr = 0;
    QString bank, account, chqName, ifsc;
    QString post;
    std::optional<double> amountPosted;
    // With MTMVALUE in the margin (the request grid) and without it (the export grid).
    std::optional<double> margin, net, payable;
    std::optional<double> exportMargin, exportNet, exportPayable;
};

// The net balance and the payable amount: min(net, asked), never below zero.
struct NetPayable {
    std::optional<double> margin, net, payable;
};
NetPayable netPayable(std::optional<double> clrBal, std::optional<double> demDr, const std::vector<std::optional<double>>& margins,
                      std::optional<double> asked);

// Today's requests ordered by S.NO, narrowed to one client when `code` is not empty.
std::vector<PayoutRequest> listPayoutRequests(Session& session, const QString& code);

// The client's registered account numbers, in the query's order.
QStringList registeredAccounts(Session& session, const QString& code);

struct BankAccount {
    QString bank, ifsc, chqName;
};
std::optional<BankAccount> bankAccount(Session& session, const QString& code, const QString& account);

struct BankChoice {
    qint64 rowId = 0;
    QString bank, account;
};
// "Save ": stores each request's bank name and account, in one transaction.
void saveBankChoices(Session& session, const std::vector<BankChoice>& choices);

// "Delete ": deletes the unposted requests among these, in one transaction; returns the count.
qint64 deleteRequests(Session& session, const std::vector<qint64>& rowIds);

// The first cheque number: the number the text begins with, blanks ignored; nullopt when the
// text is empty or does not begin with a digit.
std::optional<qint64> firstChequeNumber(const QString& text);

struct VoucherLine {
    bool ticked = false;
    qint64 rowId = 0;
    QString code, bank, account, amount, bankCode, chqNo;
};

struct PayoutPosting {
    QString vouDate;  // dd-mm-yyyy
    QString narration;
    std::vector<VoucherLine> lines;
};

// The voucher narration: "<narration> ( <account>-<bank>)".
QString voucherNarration(const QString& narration, const QString& account, const QString& bank);

// "Posted Successfully" and the counts: "7 vouchers posted, 1 skipped (0.00)".
QString postedCountText(int posted, int skipped);

// "Posting": every ticked line claims its unposted request and gets its voucher, all in one
// transaction; a refused line undoes the run. A line paying 0.00 is skipped: no voucher, no
// number, left unposted. Tells the outcome through the Ui; returns the vouchers written (0, said
// so, when nothing is ticked or every ticked line pays 0.00), or nullopt when refused.
std::optional<int> postPayoutVouchers(Session& session, const PayoutPosting& posting);

}  // namespace tamvex::payout
