// The money side of the pledge statement: each client's ledger balance on the as-on date in
// the work table DRCR_PLEDGE (own, margin and MGN accounts, and the currency and F&O back
// offices when their links are set), and the balance of the pledgee's account(s).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class RowReplace;
class Session;

namespace pledge {

class ListedClients;

QString drCrPledgeTable(Session& session);

// DRCR_PLEDGE: replaces the date's rows of the listed clients inside the caller's transaction.
qint64 buildPledgeBalances(Session& session, RowReplace& replace, const QDate& asOn, const ListedClients& clients);

// DRCR_CODE: the absolute value of the total balance up to the as-on date of the codes of the
// Pledge Code box (split at commas); 0 when none has ledger rows or the box is empty.
double pledgeCodeBalance(Session& session, const QDate& asOn, const QString& pledgeCodes);

}  // namespace pledge
}  // namespace tamvex
