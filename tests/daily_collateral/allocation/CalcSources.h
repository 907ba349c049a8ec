// What Calc's segment allocation needs of a back office beyond the report rows: the date's
// client balances and the firm's repledge accounts.
#pragma once

#include <QDate>
#include <QStringList>

#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/Requirements.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {

// The repledge accounts (one row when `accounts` names any: column -> account).
inline void repledgeAccounts(Db& db, const std::vector<std::pair<QString, QString>>& accounts = {})
{
    QStringList layout;
    for (const QString& c : daily::repledgeAccountColumns()) layout << c + " VARCHAR2(10)";
    ddl::ensureTable(db, "SYSADM", "REPLEDGE_ACCOUNT", layout.join(", "));
    if (accounts.empty()) return;
    QStringList cols, marks;
    Binds binds;
    for (const auto& [col, account] : accounts) {
        cols << col;
        marks << ':' + col;
        binds.push_back({col, account});
    }
    db.exec(QStringLiteral("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")), binds);
}

// What the requirement legs read beyond the back-office tables: SLB_MG02, DEMATLGR.QZE_CODE,
// the balance tables and an empty REPLEDGE_ACCOUNT.
inline void requirementSources(Session& s, Db& db)
{
    ensureTable(s, kSlbMg02);
    ensureColumns(s, daily::kDematQzeCode);
    TABLECREATE(s);
    repledgeAccounts(db);
}

// The balance tables with a balance of `code` on the date, and the repledge accounts.
inline void allocationSources(Session& s, Db& db, const QDate& date, const QString& code = "C1", double bal = 0)
{
    TABLECREATE(s);
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL"})
        db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (WDATE, CODE, BAL) VALUES (:D, :C, :B)").arg(t),
                {{"D", date}, {"C", code}, {"B", bal}});
    repledgeAccounts(db);
}

}  // namespace tamvex::test
