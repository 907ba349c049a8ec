// Deliveries of clients' securities to the firm's beneficiary account ("Ben Code") in the
// securities ledger: per line a pair of DEMATLGR legs under one slip number and execution date,
// the client leg (DEBIT, TRXTYPE "C") and the contra leg on the Ben Code (CREDIT, "B"), sharing
// one CONTROLNO. The delivery file import and "Update Dematlgr" both post through it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/rules/Postings.h"

namespace tamvex {

class Session;

namespace unpaid {

// One client's quantity of a scrip, delivered to the Ben Code.
struct BenLine {
    QString client;
    QString settno, scrip, isin;
    QString clientDp, acNo;  // the client's DPCODE and DPACCOUNTNO
    double qty = 0;
};

struct BenPostingOptions {
    QString slipNo;   // SCROLLNO
    QDate execution;  // DDATE and SCROLLDATE
    QString benCode;  // a client code of PARTYMST
};

// A party's demat account as the client master holds it.
struct DpAccount {
    QString dpCode, acNo;
};
// nullopt when the code is not in PARTYMST.
std::optional<DpAccount> partyDpAccount(Session& session, const QString& code);

// The posting's rows in DEMATLGR: both legs carry the slip number, the execution date, MKTTO
// "CC", ACTYPE "P" and the Ben Code as CLIENTCD or CLIENTTO.
postings::RunIdentity benPostingRun(const BenPostingOptions& o);
// True when DEMATLGR already holds rows of that posting.
bool benPostingExists(Session& session, const BenPostingOptions& o);

// Replaces the posting's rows (none, the first time) by a pair per line with a quantity above
// 0, in one transaction, the run locked against other workstations. The Ben Code must be in
// PARTYMST (DbError otherwise, nothing written). Returns the pairs written.
qint64 postToBenCode(Session& session, const BenPostingOptions& o, const std::vector<BenLine>& lines);

// "A1, B2, ... 40 in all": the first few of a list, for a message.
QString shortList(const QStringList& items);

}  // namespace unpaid
}  // namespace tamvex
