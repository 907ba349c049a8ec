// The trial balance of the supervision report for one As On Date.
//
// The screen's "Calc" reads its boxes into TrialOptions and calls CalcTrialBalance, which
// picks the query, refreshes the date's tables and returns the trial lines in statement
// order: the grid lists them (gr, code, name, bal, ord) and SAVE_1 stores them.
//
//   TrialOptions o;                       // the screen's boxes, check boxes and PARA options
//   o.balance.asOnDate = ...;             // Text1; o.balance.proClient = Text2; ...
//   const std::vector<TrialLine> lines = CalcTrialBalance(session, o);
//
// Lines, in this order (a family in brackets only under its condition):
//   ord 1  account group level 3, account code, account name: grouped accounts' balances
//   ord 2  "Net Debtors/Creditors Summary": "Debtors" / "Creditors" (0 to 2 rows)
//   ord 4  "Client Margin": "Debtors Code", then "Creditors Code" (one row each)
//   ord 5  "PRO Net Debtors/Creditors Summary" (0 or 1 row)
//   ord 6  "Pro Margin" (0 or 1 row)
//   [ord 7 and 8 "Client Margin(MG02)" "Debtors Code" / "Creditors Code", ord 9 "Pro
//    Margin(MG02)": the old format for an As On Date before 01-06-2020]
//   ord 10 "Bank Group": one row per bank account without a group
//   [ord 11 "SEC-CC" when SECCODE_CC is set] [ord 16 "SEC-CM" when SECCODE_CM is set]
//   ord 12 "COL-CC", 13 "COL-CM", 14 "MF-CC", 15 "MF-CM", 16 "SEC-CM", 17 "BG", 18 "SEC-CC"
// Within a family the rows come by group, code and name. A "Debtors"/"Creditors" row is
// named by the sign of its amount and left out when the amount is 0.
//
// Every step replaces the As On Date's rows of its tables in a transaction of its own: a
// failing step throws DbError and leaves that table's earlier rows, and the steps before it
// stay done. An invalid As On Date throws before anything changes.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/Db.h"
#include "supervision/trial/TrialOptions.h"

namespace tamvex {

class Session;

// The query "Calc" runs: Group3_Com when gDbMode is "COM"; else Group3TrialQuery_03 with
// "Stock Rplg Exch Wise"; else Group3TrialQuery_02 with "New Format 01-06-2020" or "New
// Format 10-01-2022"; else Group3TrialQuery.
TrialQuery chooseTrialQuery(const Session& session, const TrialOptions& options);

// Makes sure of the tables a calculation writes and reads: the per-date tables of
// TABLECREATE and the shared tables SUPERVISION and, in capital-market mode, SLB_MG02,
// FOMARGIN_MG17, MARGIN_MG02, MARGIN_BSE, EN_STOCKRPLG and MARGIN_CLMG02.
void ensureTrialTables(Session& session);

// A composed trial statement: one SELECT of ORD, GR, CODE, NAME, BAL with its binds.
struct TrialStatement {
    QString sql;
    Binds binds;
};

// Runs the query's steps for the As On Date and composes its statement (without opening
// it). Capital market: the Margin Date goes into gAsOnDate; SEC_CC and SEC_CM are valued;
// DRCRCODE, DRCRCODE_REAL, DRCRCODE_MARGIN and DRCRCODE_REAL_MARGIN are rebuilt; the newer
// queries add ECODEBAL and FDRBGBAL (Zarvo) or FDRBGBAL_ALL, with MTFBAL in _02 and _03.
// Commodity: FDRBGBAL_com, the commodity DRCRCODE and DRCRCODE_REAL, DRCR_COM.
TrialStatement buildTrialQuery(Session& session, const TrialOptions& options, TrialQuery query);

// Composes the query's statement over the tables as they stand, running no step.
TrialStatement composeTrialStatement(Session& session, const TrialOptions& options, TrialQuery query);

// The named queries.
inline TrialStatement Group3TrialQuery(Session& s, const TrialOptions& o) { return buildTrialQuery(s, o, TrialQuery::Group3TrialQuery); }
inline TrialStatement Group3TrialQuery_01(Session& s, const TrialOptions& o) { return buildTrialQuery(s, o, TrialQuery::Group3TrialQuery_01); }
inline TrialStatement Group3TrialQuery_02(Session& s, const TrialOptions& o) { return buildTrialQuery(s, o, TrialQuery::Group3TrialQuery_02); }
inline TrialStatement Group3TrialQuery_03(Session& s, const TrialOptions& o) { return buildTrialQuery(s, o, TrialQuery::Group3TrialQuery_03); }
inline TrialStatement Group3_Com(Session& s, const TrialOptions& o) { return buildTrialQuery(s, o, TrialQuery::Group3_Com); }

// Opens the statement and reads its lines in order.
std::vector<TrialLine> readTrialLines(Session& session, const TrialStatement& statement);

// "Calc": ensureTrialTables, chooseTrialQuery, buildTrialQuery and readTrialLines.
std::vector<TrialLine> CalcTrialBalance(Session& session, const TrialOptions& options);

}  // namespace tamvex
