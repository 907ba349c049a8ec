// What the segment allocation of a date reads, each read once: the uncovered requirements
// of ALLO_MRG, the report rows of EN_DAILY_REP per client, and the client registrations of
// UCC_CODE for the date.
#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "daily_collateral/allocation/Waterfall.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily::allo {

// The run's inputs besides the date's rows.
struct AllocationOptions {
    QDate date;
    QStringList proCodes;  // the firm's own accounts: no row of the no-requirement tables
    bool mtfRule = true;   // 65-field screen: report rows whose A52 is "MTF" take no part
};

// One report row that takes part; empty amounts are 0.
struct ReportLine {
    int ucc = -1;  // its registration code in AllocationInputs::uccCodes; -1 when empty
    Money a10 = 0, a11 = 0, a12 = 0, a19 = 0, a20 = 0, a21 = 0;
    Money retained[3] = {0, 0, 0};  // A25, A26, A27
};

struct ClientInput {
    QString code;
    bool hasRequirement = false;        // an ALLO_MRG row of the date
    SegAmounts uncovered = zeroAmounts();  // NFO_D, CM_D .. SLB_D
    std::vector<ReportLine> lines;
};

// A registration code's rows in UCC_CODE for the date.
struct Registration {
    SegMask active = 0;  // segments with ACTIVE "Y"
};

struct AllocationInputs {
    std::vector<ClientInput> clients;  // by code
    std::vector<QString> uccCodes;
    QHash<QString, Registration> registrations;  // every code with a row for the date
    QSet<QString> pro;
};

// Reads the three inputs (three statements).
AllocationInputs readAllocationInputs(Session& session, const AllocationOptions& options);

}  // namespace tamvex::daily::allo
