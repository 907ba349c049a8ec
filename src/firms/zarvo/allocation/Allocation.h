// The deposit and allocation report: per client of the clearing member, its ledger balances
// per segment in the capital-market, currency and commodity back offices up to a date, beside
// the cash collateral that the clearing corporation's files allocated to it on the repledge
// date (EN_STOCKRPLG). One statement for the whole report.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::allocation {

struct AllocationOptions {
    QDate date;       // Text1 "Date"
    QDate rateDate;   // Text3 "R Date"
    QDate rplgDate;   // Text2 "RPLG Date"
    bool cpCodes = false;  // Check1 "FOR CPCode": the custodial-participant view
};

struct AllocationDefaults {
    QDate date;      // today
    QDate rplgDate;  // the latest WDATE of EN_STOCKRPLG
    QDate rateDate;  // the latest FOMARGIN day before today
};
AllocationDefaults allocationDefaults(Session& session);

struct Report {
    QString sql;
    Binds binds;
};
// The report's statement (show1 for the custodial-participant view, else show2).
Report allocationReport(Session& session, const AllocationOptions& o);

// ALLO_DETAIL.xlsx in the program folder.
QString allocationExportPath(Session& session);

}  // namespace tamvex::zarvo::allocation
