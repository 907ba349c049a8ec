// Pledges and releases of securities as pairs of securities-ledger rows with one control
// number. A pledge ("PLCR") takes the quantity out of the beneficiary account (a "B" credit)
// and puts it into the pledged stock (an "L" debit); a release ("PLUNREL") books the mirror
// pair (an "L" credit and a "B" debit). Both rows carry the beneficiary account's client code
// in CLIENTCD and the pledging client in CLIENTTO.
//
// For the readers: "L" rows summed as DEBIT - CREDIT give the quantity still pledged; on an
// "L" row DPCODE is the pledgee account, ACNO the pledgor's account and CLIENTDP the
// pledgor's participant id; on a "B" row DPCODE is the pledgor's account, ACNO the pledgee
// account and CLIENTDP the pledgee's participant id.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;
class Session;

namespace pledge {

inline constexpr const char* kPledgeScroll = "PLCR";
inline constexpr const char* kReleaseScroll = "PLUNREL";
inline constexpr const char* kBeneficiaryType = "B";
inline constexpr const char* kPledgedType = "L";
inline constexpr int kPledgeNumberWidth = 25;  // AGR_NO, DOC_NO, SR_NO

// DEMATLGR.AGR_NO and DOC_NO (agreement and document numbers of the pairs), added when missing.
void ensurePledgeColumns(Db& db, const QString& owner);

// The accounts of a movement: the beneficiary account the securities leave (pledge) or
// return to (release), and the pledgee account.
struct PairAccounts {
    QDate date;            // DDATE
    QDate scrollDate;      // SCROLLDATE: the day of the posting
    QString clientCd;      // client code of the beneficiary account, CLIENTCD of both rows
    QString clientTo;      // the pledging client, CLIENTTO of both rows
    QString fromBene;      // beneficiary account number
    QString fromDp;        // its participant id
    QString toBene;        // pledgee account number
    QString toDp;          // its participant id
    QString agreementNo;   // AGR_NO of both rows
};

struct PairLine {
    QString scripCd;
    QString isinCode;
    double qty = 0;
    QString docNo;  // DOC_NO
    QString srNo;   // SR_NO
};

enum class PairKind { Pledge, Release };

// Posts one pair per line in one transaction, each pair under a control number of its own
// drawn in one statement; lines with quantity 0 move nothing and are left out. Returns the
// pairs written. A failure writes nothing.
qint64 postPairs(Db& db, const QString& owner, PairKind kind, const PairAccounts& accounts,
                 const std::vector<PairLine>& lines);

}  // namespace pledge
}  // namespace tamvex
