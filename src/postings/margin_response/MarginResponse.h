// The firm QZE's bank margin money: the bank's response files imported into MARGIN_RESP and
// posted as pairs on the clients' margin accounts against the ledger account "52" (bill
// number "MRGRESP-<margin account>"), the matching QZE_VOU vouchers marked posted; the
// vouchers still pending for a date, and the deposit and release instruction files for the
// bank, less the answers imported but not yet posted.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tamvex {
class Session;
class Result;
}

namespace tamvex::mresp {

// Deposit: the bank debits the clients' accounts ("Debit" responses, QZE_VOU.DEBIT);
// Release: it credits them ("Credit" responses, QZE_VOU.CREDIT).
enum class Side { Deposit, Release };
QString fileTypeOf(Side side);  // "Debit", "Credit"

// The margin account's contra account.
inline constexpr const char* kContraAccount = "52";

// A response file or a waiting answer that cannot be read: nothing of the run is kept.
class ResponseError : public std::runtime_error {
public:
    explicit ResponseError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// MARGIN_RESP (POST and EXCH added to an older layout) and QZE_VOU.
void ensureMarginTables(Session& session);

struct ImportOptions {
    QString path;
    Side side = Side::Deposit;
    bool post = false;  // post right after the import
};

struct ImportOutcome {
    bool imported = false;  // false: refused before anything changed
    QString message, title;
    bool focusPath = false;  // the file is missing: the path box takes the focus
    qint64 rows = 0;         // response lines stored
    qint64 pairs = 0;        // voucher pairs posted
};

// Imports the file in one transaction and, with `post`, posts every unposted accepted response
// of the side. A file name is imported once (checked again under a lock inside the
// transaction). Blank lines are passed over; a file without a data line is refused
// ("<file> has no data lines") and posts nothing. A line with fewer fields than its layout
// reads, a blank account, an amount that is not a plain number fitting NUMBER(15,2) (or is
// written "1,234.50"), a date that is not dd-mm-yyyy, or a value wider than its column, throws
// ResponseError naming the file, the line and the field; so does a posting that meets an
// amount or a date stored earlier that does not read. Everything is then rolled back.
ImportOutcome importResponses(Session& session, const ImportOptions& options);

// Posts every unposted accepted response of the side inside the caller's transaction; returns
// the pairs written. Each pair's rows carry the logged-in user and the server's time.
qint64 postResponses(Session& session, Side side);

// The pending vouchers of a date with the client's bank accounts whose BANK_MAND is 'Y'
// (bankMand) or 'N': BANKACNO1, CLIENTCD, BDATE, BALANCE, OWNER. An invalid date lists nothing.
Result pendingVouchers(Session& session, const QDate& date, Side side, bool bankMand);

struct InstructionRow {
    QString account;        // the bank account, "0"-filled to 14 characters
    QString marginAccount;
    double remainder = 0;   // the voucher balance less the waiting answers
    QString line;           // as written into the file
};

struct InstructionFile {
    QString fileName;  // "QZE7DDMM.001", "QZE3DDMM.001" (DDMM: the session's today)
    std::vector<InstructionRow> rows;
    QStringList lines;  // the whole file
    double total = 0;
    // The accounts whose waiting answers exceed the vouchers' balance (negative remainders,
    // written as they are).
    QStringList negative;
};

// The instruction file of the date and side; nullopt when no row remains (an invalid date
// gives none).
std::optional<InstructionFile> buildInstructionFile(Session& session, const QDate& date, Side side);
// Writes the file into the program folder (replacing one of that name); returns its path.
QString writeInstructionFile(Session& session, const InstructionFile& file);

// The settlement of a date (PERIODFROM) whose SETTNO begins "NN" for "NSE", "BR" otherwise,
// and the settlement of a number.
struct Settlement {
    QString settNo, nseSettNo;
    QDate periodFrom, payinDate;
};
std::optional<Settlement> settlementOfDate(Session& session, const QDate& date, const QString& exchange);
std::optional<Settlement> settlementOfNumber(Session& session, const QString& settNo);

}  // namespace tamvex::mresp
