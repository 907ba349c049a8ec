// Which builder "Show" runs and which file "Export" writes, for the boxes of the screen
// "Financial and Bank Book Export", the company and the database in use.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/rules/DayCoverage.h"
#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
class ReportGrid;
class Session;
}

namespace tamvex::finbank {

enum class Build {
    ClearingStock,       // showdata_SEC_ZARVO
    ClearingStockValue,  // showdata_SECVALUE_ZARVO
    ClearingCommodity,   // showdata_COM_ZARVO
    Clearing,            // showdata_ZARVO
    BankSixDays,         // SHOWDATA
    BankOneDate,         // SHOWDATA_BANK
    Commodity2022,       // showdata_COM_14022022
    Capital2022,         // showdata_2022
    Commodity2021,       // showdata_NEW_COM
    Capital2021,         // showdata_NEW
    Pelko,               // showdata_PELKO
    First,               // showdata_fin
};

// The first rule that holds: the clearing-member path ("Bank Book" not chosen and a company
// Like "XAN*" or "ZAR*", or the "Jaxmor" box), "Bank Book" (the From and To texts differ:
// six days), "14022022", "16012021", Corvel and Pelko, else the first layout.
Build chooseBuild(const Session& session, const FinBankRequest& request);
bool isClearingMember(Build build);

// The clearing member's collateral files (weekly/clearing_member) in the grid; false when
// nothing was shown (the user was told why).
bool showClearingMemberFiles(Session& session, Build build, const FinBankRequest& request, const FinBankParameters& parameters,
                             ReportGrid& grid);

// The days whose saved supervision data a file of the boxes is built from: the ledger files
// every day of From..To (a holiday or a week-end day the balance tables hold is a day of the
// file), the one-date bank file its From date, the six-day bank file the From date and the
// five calendar days after it (none skipped). nullopt for the
// clearing-member files, which read no per-date balances of their own.
struct FileDays {
    DayFile kind = DayFile::WeeklyLedger;
    QDate from, to;           // the period of a ledger file
    std::vector<QDate> days;  // the bank file's days, taken as they are
};
std::optional<FileDays> fileDays(Build build, const FinBankRequest& request);

// Refuses (kit::Refusal) naming the days of the file that lack their saved supervision data;
// with `buildDay` it first offers to build them (DayCoverage.h). Returns the days built.
int requireFileDays(Session& session, Build build, const FinBankRequest& request, const BuildDay& buildDay = {});

// The file that "Export" writes for the boxes: its name in the program folder and whether it
// is a workbook (a legacy ".xls" name, written as ".xlsx"). nullopt when nothing is written
// (the clearing-member export without "Fin Ledger"). `pan` is the member PAN.
struct ExportFile {
    QString name;
    bool workbook = false;
    bool namedByPan = false;
};
std::optional<ExportFile> exportFile(Session& session, const FinBankRequest& request, const QString& pan);

}  // namespace tamvex::finbank
