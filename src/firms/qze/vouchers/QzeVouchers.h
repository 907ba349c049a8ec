// The firm QZE's deposit and withdrawal vouchers (QZE_VOU): one amount per voucher on a client's
// account, DEBIT for "DEPOSIT" and CREDIT for anything else; a withdrawal may not exceed the
// account's ledger balance on the voucher date. A voucher is addressed by its ROW_ID; once the
// fund voucher screen has posted it (POST_FLAG "Y") it can be neither saved nor deleted here.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::vouchers {

inline constexpr const char* kVoucherMenu = "qzc_vou";

// 1 + the largest SERIALNO (1 for an empty table).
qint64 nextSerialNo(Session& session);

// Serial numbers that more than one voucher carries (vouchers saved before numbers were drawn
// at the save), ascending; the screen names them when it opens.
QStringList duplicateSerialNos(Session& session);

// The account's CREDIT less DEBIT in SYSADM.PARTYTRN up to the date (0 without rows).
double finBal(Session& session, const QString& code, const QDate& date);

// SERIALNO, WDATE, CLIENTCD, PAR_NAME, TYPE, DEBIT, CREDIT, ROW_ID of the vouchers whose code
// has a client-master row; filtered by code ("CLIENT") or date ("DATE") when the value is set.
Result voucherList(Session& session, const QString& filterKind, const QString& filterValue);

struct Voucher {
    qint64 rowId = 0;
    QString serialNo;
    QDate date;
    QString code, type;
    QString amount;  // CREDIT when the type is not "DEPOSIT", else DEBIT
    QString postFlag;  // "N" when empty
};
std::optional<Voucher> loadVoucher(Session& session, qint64 rowId);

struct VoucherInput {
    QString date;  // dd-mm-yyyy
    QString code;
    QString type;
    QString amount;
    QString serialNo;                // the serial shown; a new voucher draws its own at save
    std::optional<qint64> rowId;     // the loaded voucher, replaced by the save
};

struct Outcome {
    bool done = false;
    QString message, title;  // an empty title: the box has none of its own
    double finBal = 0;       // the balance the save checked
    qint64 rowId = 0;        // the row written
    qint64 serialNo = 0;
};

// Checks, then replaces the loaded voucher (or adds one) in one transaction.
Outcome saveVoucher(Session& session, const VoucherInput& input);
// Deletes the loaded voucher unless it is posted.
Outcome deleteVoucher(Session& session, std::optional<qint64> rowId);

}  // namespace tamvex::qze::vouchers
