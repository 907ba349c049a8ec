// What the stock movement screen (FrmHoldingBlock) reads at load and keeps while it is open:
// the transaction types, the firm's beneficiary accounts, the dates it starts from, and the
// movement table it records moves in.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kStockMovementMenu = "stk_mv";

inline constexpr const char* kFoMarginMovement = "F&O Margin Movement";
// The detail log's TYPE of the F&O margin moves.
inline constexpr const char* kFoMarginLogType = "FO Margin Movement";

// A beneficiary account of the firm as the lists show it: DP id, account number and the
// back-office code under which the securities ledger keeps the account.
struct Beneficiary {
    QString dpCode, dpAccount, clientCode;
    bool chosen() const { return !clientCode.isEmpty() || !dpAccount.isEmpty(); }
};

// The list item of an account: each part padded with blanks (or cut) to 10 characters,
// joined by one blank. The screen keeps the account's full values beside the item, so a code
// longer than 10 characters is not cut on the moves.
QString beneficiaryItem(const Beneficiary& account);
// Every distinct "Benf A/c" row of SUBCLIENT with a DP id and an account number.
std::vector<Beneficiary> beneficiaries(Session& session);

// Load defaults; an invalid date (empty text) when there is none.
QDate latestShortReportDate(Session& session);        // largest WDATE of SHORT_RPT_CLIENT
bool hasShortReport(Session& session, const QDate& date);  // SHORT_RPT_CLIENT holds rows of the date
QDate closeRateDate(Session& session, const QDate& holdingDate);  // latest closing-rate date on or before
QDate latestMtfDate(Session& session);                // largest WDATE of MTF_DETAIL with an open position
QString cdslUser(Session& session);                    // PARA.CDSLUSERID, "DPADM" when empty

// Makes sure the movement table DEMATLGR_POA exists with its layout.
void ensureMovementTable(Session& session);

}  // namespace tamvex::movement
