// The deposit workbook: the deposit rows shown, under three title lines and a heading line,
// in a copy of the template Deposit.xlsx (sheet "Deposit"), named "<Date>_Deposit.xlsx".
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "firms/zarvo/deposit/DepositFiles.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::deposit {

struct DepositWorkbook {
    QString dateText, nextDateText, codeText;  // the Date, Next Date and Code boxes
    std::vector<DepositRow> rows;
};

// The workbook's path, or nullopt when the template is missing ("Missing File ! - <path>").
std::optional<QString> writeDepositWorkbook(Session& session, const DepositWorkbook& book);

}  // namespace tamvex::zarvo::deposit
