// The trading members' deposit file: for one date, each member's deposit per segment, loaded
// into EN_TMDEPOSIT with the member's back-office code (the SYSADM.PARTYMST rows whose SHORTNM
// is the file's short name). Lines up to the first "Level 6" line and the line after it are
// headings, and so is any later "Level 6" line with the line after it; empty lines are skipped.
// The whole file is checked first (a bad line is refused by its number and nothing changes),
// then the date's rows are replaced in one transaction.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::charges {

extern const OwnTable kEnTmDeposit;

struct TmDepositImport {
    QString dateText;  // Text4
    QString fileName;  // Text6
};

// Returns the progress counter as the import leaves it (1 + the data lines read), or nullopt
// when refused ("File Name is  Missing or Invalid!", "Invalid Date", a bad line named by file
// and line, a file without data lines). `counter`
// receives the counter after each data line.
std::optional<int> importTmDeposit(Session& session, const TmDepositImport& in,
                                   const std::function<void(int)>& counter = {});

// The query of SHOWDATA: every column of the date's rows.
QString tmDepositQuery(Session& session);

}  // namespace tamvex::zarvo::charges
