// The work of the pledge entry screen: its account lists and lookups, the holdings of a
// beneficiary account, the pledge-account rows of a day with their document numbers, the
// open pledges, and the postings (pairs in PledgePairs).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "pledge/entry/PledgePairs.h"

namespace tamvex {

class Session;

namespace pledge {

// Account numbers of the firm's beneficiary accounts (ACCOUNT_TYPE beginning "B" or "V") and
// of the pledgee accounts (BENTYPE beginning "P"), in the order of SUBCLIENT, duplicates kept.
enum class AccountList { Beneficiary, Pledgee };
QStringList accountNumbers(Session& session, AccountList list);

// The client code and participant id of the first account of that list with the number;
// empty texts when there is none.
struct AccountOwner {
    QString clientCd;
    QString dpCode;
};
AccountOwner accountOwner(Session& session, AccountList list, const QString& acNo);

// Per scrip of the account's client code, up to and including the date: the free quantity
// (its "B" balance, 0 unless positive) and the pledged one (its "L" balance, likewise);
// scrips with neither positive are left out. By scrip name.
struct Holding {
    QString scripCd, shName, isin;
    double freeQty = 0, pledgedQty = 0;
};
std::vector<Holding> holdings(Session& session, const QString& clientCd, const QDate& date);

// What the transfer cell holds once left: above the free quantity or not above 0 it becomes 0
// and the row is not to be posted; otherwise the row is ticked.
struct TransferCell {
    double qty;
    bool post;
};
TransferCell transferCell(double freeQty, double transferQty);

// The "L" rows dated on the day, of every client and account.
struct PledgeRow {
    QDate date;
    QString scripCd, shName, isin, dpCode, docNo;
    double stock = 0;    // DEBIT, 0 when empty
    qint64 controlNo = 0;  // the pair's number
};
std::vector<PledgeRow> pledgeRowsOn(Session& session, const QDate& date);

// Gives the "L" rows their document numbers, in one transaction: the "L" row of the pair's
// number that still holds the scrip and the stock shown; rows whose number is empty are
// skipped. Returns the rows changed.
struct DocNumber {
    qint64 controlNo = 0;
    QString scripCd;
    double stock = 0;
    QString docNo;
};
qint64 updateDocNumbers(Session& session, const std::vector<DocNumber>& rows);

// The open pledges up to the date, grouped by serial, scrip and document number, those whose
// "L" balance is not 0; each non-empty filter narrows them. By scrip name.
struct ReleaseFilter {
    QDate date;
    QString docNo, agreementNo, srNo, toBene, fromBene;
};
struct OpenPledge {
    QString srNo, docNo, scripCd, shName, isin;
    double qty = 0;
};
std::vector<OpenPledge> openPledges(Session& session, const ReleaseFilter& filter);

// Posts the pledges of the beneficiary account's holdings at accounts.date, in one
// transaction that first locks the pledges of the owner: a line without a quantity above 0, or
// lines of a scrip above its free stock at that date (as another workstation may have left
// it), are refused (supv::Refusal) and nothing is posted. Returns the pairs written.
qint64 postPledges(Session& session, const PairAccounts& accounts, const std::vector<PairLine>& lines);

// Posts the releases of open pledges (the groups of openPledges under `filter`) the same
// way: a line without a quantity above 0, or lines of a group above its open quantity, are
// refused and nothing is posted.
qint64 postReleases(Session& session, const PairAccounts& accounts, const std::vector<PairLine>& lines,
                    const ReleaseFilter& filter);

}  // namespace pledge
}  // namespace tamvex
