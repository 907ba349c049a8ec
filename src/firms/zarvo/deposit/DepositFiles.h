// The daily deposit and position files of the members Zarvo clears for. The deposit file
// puts each sundry client's cash (ledger, margin account and fixed deposits as on the Next
// Date) beside its securities collateral of the securities file of the Date; the position
// file lists the positions of the Date. Computed once per run into memory, so the mail run
// slices the same figures per recipient.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::deposit {

extern const OwnTable kSecFile;

// The screen's client filters, all of them applied together.
struct DepositFilters {
    QString branch;       // Combo2: BRANCHIND or SUBBRANCHIND equals it
    QString codes;        // Text2: PAR_CODE one of the comma-separated codes (not trimmed)
    QString branchCodes;  // Text3: BRANCHIND or SUBBRANCHIND one of the codes
};

struct DepositOptions {
    QDate date;      // the securities file's date, the positions' date
    QDate nextDate;  // the cut-off of the cash side; invalid (empty box): no date matches
    QString exch = QStringLiteral("ALL");  // ALL, NFO, NSE, NSE-SX
    bool stock50 = false;
};

// One client's sums before grouping and filtering.
struct ClientValues {
    QString parCode, shown, name, branch, subBranch;
    double cash = 0, sec = 0, coll = 0, ncoll = 0;
};

// Every sundry client's sums of the run (one statement).
std::vector<ClientValues> depositClients(Session& session, const DepositOptions& options);

struct DepositRow {
    QString code, name;
    double cash = 0, cashCollateral = 0, nonCashCollateral = 0, totalStock = 0, deposit = 0;
};

// The rows of the clients that pass the filters, one per shown code and name, in code order.
std::vector<DepositRow> depositRows(const std::vector<ClientValues>& clients, const DepositFilters& filters, bool stock50);
std::vector<DepositRow> depositRows(Session& session, const DepositOptions& options, const DepositFilters& filters);

// "CODE", "NAME", "CASH", "CASH_COLLATERAL", "NON_CASH_COLLATERAL", "TOTAL_STOCK", "DEPOSIT".
const QStringList& depositHeadings();
// The 37 column names of the position file.
const QStringList& positionHeadings();

// The position rows of the date (cells as text: dates DD-MON-YY, CLIENTCD 0).
std::vector<QStringList> positionRows(Session& session, const DepositOptions& options, const DepositFilters& filters);

// The CSV files: the deposit file with its heading line, amounts with two decimals; the
// position file without one. Written whole or not at all.
void writeDepositCsv(const QString& path, const std::vector<DepositRow>& rows);
void writePositionCsv(const QString& path, const std::vector<QStringList>& rows);
QStringList depositCells(const DepositRow& row);

// ":<prefix>0, :<prefix>1, ..." for the comma-separated items of `text`, each item bound in
// `binds` under its name.
QString inList(const QString& text, const char* prefix, Binds& binds);

// "DEPOSIT_ddmmyyyy.csv" / "PS04_ddmmyyyy.csv" from the Date box's text.
QString depositFileName(const QString& dateText);
QString positionFileName(const QString& dateText);

}  // namespace tamvex::zarvo::deposit
