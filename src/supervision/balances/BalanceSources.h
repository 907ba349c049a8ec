// Helpers shared by the proprietary-code, Hesko, early pay-in, MTF and collateral builders:
// their client conditions, a ledger source read through a master, the codes of an
// installation setting, and the run that replaces one date's rows of an owner table.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "supervision/balances/BalanceSql.h"

namespace tamvex {

class Session;

namespace balance {

// The account group of clients and proprietary accounts, on the master alias a:
// GROUPCODE "Sundry Debtors/Creditors" and equal to GROUPLEVEL1.
QString groupTest(const QString& a);

// " AND NVL(a.BRANCHIND,'HO') NOT LIKE 'TM%'" unless "Include TM Code" is ticked.
QString tmBranch(const Context& ctx, const QString& a);

// Restriction to the PRO codes: empty when the box is empty, no account when it holds
// no code (only commas), else " AND a.PAR_CODE IN (...)".
QString proOnly(const Context& ctx, const QString& a);

// A master A joined to its ledger B by PARTY_CD = PAR_CODE, rows up to the as-on date,
// grouped by A's code.
struct Source {
    QString master;        // qualified master table
    QString ledger;        // qualified ledger table
    bool outer = false;    // an account without rows up to the date still gives a row
    QString scope;         // conditions on A (and the joins' aliases), without "AND"
    QString rows;          // further conditions on B, each " AND ..."; tested after the join
    QString joins;         // further joins after A (exclusions)
    bool cash = false;     // CASH is the balance
    std::array<QString, kExchCount> exch;  // row condition per exchange column; empty: 0
};
Part source(const Context& ctx, const Source& s);
// A source of the master and ledger with its scope, row conditions and exchange columns.
Source sourceOf(const QString& master, const QString& ledger, const QString& scope, const QString& rows,
                const std::array<QString, kExchCount>& exch);

// Row conditions per exchange column on B.EXCHANGE.
std::array<QString, kExchCount> exchangeIs(std::initializer_list<std::pair<Exch, const char*>> columns);

// The codes of an installation setting, separated by commas or blanks, bound as :<prefix>0, :<prefix>1 ... into `binds`; returns the list of names
// for an IN (...), empty when the setting holds no code.
QString settingCodes(Session& session, const QString& key, const QString& prefix, Binds& binds);

// Replaces the as-on date's rows of the owner's `target`: the select (which yields
// `columns` in order) is run into this connection's temporary `scratch`, then the date's
// rows are deleted and the scratch rows inserted in one transaction. A failure leaves the
// date's earlier rows in place.
void replaceRows(const Context& ctx, const QString& target, const QString& scratch, const QStringList& columns,
                 const QString& select, const Binds& binds);

}  // namespace balance
}  // namespace tamvex
