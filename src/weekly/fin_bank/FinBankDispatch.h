// Which builder "Show" runs and which file "Export" writes, for the boxes of the screen
// "Financial and Bank Book Export", the company and the database in use.
#pragma once

#include <QString>
#include <optional>

#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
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

// The clearing member's collateral files of a trading member's and custodial participants'
// clients come with a later version: says so.
void showClearingMemberFiles(Session& session, Build build);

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
