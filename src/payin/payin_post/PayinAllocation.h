// Transfer quantities (TRFBAL) of a settlement's BENPAYIN rows: Auto Allocate, Save and the
// access-code guarded Update. Each operation is one transaction under the settlement's lock.
//
// A client can have several rows of one scrip and beneficiary account (one per scroll of
// unpaid stock, and per receipt date). Quantities are given row by row in scroll order
// (receipt date, then scroll number): the client's obligation (TRNBAL) and held stock
// (DEMBAL) are consumed by what the rows already carry and by each row given, and a row never
// takes more than its scroll's balance (BENBAL), so the rows together never exceed the
// obligation.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "payin/payin_post/PayinPosting.h"

namespace tamvex {

class Session;

namespace payin_post {

// One row of a client, scrip and beneficiary account, as the spread sees it.
struct AllocationRow {
    double trnBal = 0;     // obligation (NULL: 0)
    double demBal = 0;     // held stock (NULL: 0)
    double benBal = 0;     // scroll balance, a magnitude
    double trfBal = 0;     // quantity already given (NULL: 0)
    bool empty = false;    // TRNBAL or DEMBAL is NULL
};

// Auto Allocate of one client, scrip and account: the new quantity of each row in the order
// given, or -1 where the row keeps its quantity. `ignoreScroll`: the firm rule that takes no
// account of the scroll balance.
std::vector<double> allocateRows(const std::vector<AllocationRow>& rows, bool ignoreScroll);
// The same spread of a total (Save's typed quantity, Update's minimum) over the rows that may
// take it (`open`): each but the last open row capped by its scroll balance, the last taking
// the rest. Returns the new quantity of each row, -1 where it keeps its own.
std::vector<double> spreadTotal(const std::vector<AllocationRow>& rows, const std::vector<bool>& open, double total);

struct AllocateOptions {
    QString settNo{};          // "Sett No"
    QString benCode{};         // "Ben Code": empty for every beneficiary account
    QDate payinDate{};         // the receipt date of Show's per-date pass; invalid: every date
    bool processAllBene = false;
    bool cusaLedger = false;   // "Dematlgr_Cusa": the ledger of what is still owed
};

struct SaveLine {
    QString client{};   // grid column 1
    QString scrip{};    // column 3
    QString qtyText{};  // column 9 "Trf. Bal."
};

struct SaveOptions {
    QString settNo{};
    QString benCode{};
    QString refNo{};          // "Ref No."
    bool updateRefNo = false;  // "Update RefNo"
    bool processAllBene = false;
    std::vector<SaveLine> lines{};
    PostOptions post{};       // the demat ledger update some firms run after the save
};

struct AllocationResult {
    qint64 rows = 0;                       // rows given a quantity
    PayinField refused = PayinField::None; // the box to focus after a refusal
    bool failed = false;                   // a database error, shown; nothing changed
    PostResult posting{};                    // Save's demat ledger update, when the firm runs one
};

// Auto Allocate: fills the empty quantities from obligation, held stock and scroll balance,
// never more in all than what each client still owes of the scrip across receipt dates and
// accounts (the ledger's open obligation less what other rows were given and not posted).
// Says "Data Updated Successfully" unless it runs in Show's per-date or all-beneficiary pass;
// the caller then refills the grid.
AllocationResult AutoAllocate(Session& session, const AllocateOptions& options);

// Save(F9): the grid's quantities and the reference onto the rows not yet posted; then the
// firm's demat ledger update, and the pool accounts' ACTYPE and CMBPID.
AllocationResult SavePayin(Session& session, const SaveOptions& options);

// The Update button's access code: the setting "Firms/PayinUpdateCode" (empty: Update stays
// locked). True when `typed` equals it exactly.
inline constexpr const char* kUpdateCodeKey = "Firms/PayinUpdateCode";
bool updateCodeMatches(Session& session, const QString& typed);
// "Validate" naming the setting, when it is empty; true then.
bool refuseEmptyUpdateCode(Session& session);

// Update: every still empty quantity of the settlement from the obligation and the held stock
// plus the security deposit. Says "Data Updated Successfully"; the caller runs Show.
AllocationResult UpdatePayin(Session& session, const QString& settNo);

}  // namespace payin_post
}  // namespace tamvex
