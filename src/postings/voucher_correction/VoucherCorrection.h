// One posted voucher's ledger rows (date and bill number) corrected in place: party, narration,
// cheque number, debit and credit. Rows are addressed where they were loaded and guarded by the
// values they were loaded with, so a row changed by anyone else since is never overwritten.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/RowLocator.h"

namespace tamvex {
class Session;
}

namespace tamvex::voucher {

struct VoucherRow {
    QString party, narr, billNo, chqNo;
    double debit = 0, credit = 0;  // 0 when missing
    LocatedRow located;
};

// The PARTYTRN rows of the voucher whose party is in PARTYMST, in no particular order; an
// invalid date or an empty number loads nothing.
std::vector<VoucherRow> loadVoucher(Session& session, const QDate& date, const QString& billNo);

// A grid line as typed; `loaded` is the row it shows (none for a line typed into a spare row).
struct VoucherEdit {
    QString party, narr, chqNo, debit, credit;
    const VoucherRow* loaded = nullptr;
};

// The debit and credit totals of the lines with a party, as the screen shows them (the numbers
// at the start of the amount cells).
struct VoucherTotals {
    double debit = 0, credit = 0;
};
VoucherTotals voucherTotals(const std::vector<VoucherEdit>& lines);

// Why the lines cannot be saved, or nullopt: "Amount Mismatch" when the totals shown differ or
// when the voucher as it would be stored (the rows left unsaved keep their amounts) would not
// balance; an amount that is not a number, or a party not in PARTYMST, named with its line.
std::optional<QString> correctionRefusal(Session& session, const std::vector<VoucherEdit>& lines);

// Writes every line with a party and a loaded row in one transaction; returns the rows
// written. Refused lines throw before anything changes; a row changed since it was loaded
// throws RowChanged and nothing is written.
int saveVoucher(Session& session, const std::vector<VoucherEdit>& lines);

}  // namespace tamvex::voucher
