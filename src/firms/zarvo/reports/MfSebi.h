// The mutual-fund derivative exposure report: one client's open derivative positions of the
// three back offices for every day of a period, stored per day in MF_SEBI and listed summed
// over the trade dates.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::reports {

extern const OwnTable kMfSebi;
extern const char* const kCustodianSetting;  // "Firms/ZarvoMfCustodianCode"

// The asset type of an exchange code ("NFO": "EQUITY DERIVATIVE"); empty for others.
QString assetType(const QString& exchange);

struct MfSebiOutcome {
    QString message, title;  // a refusal; empty when the run went
    qint64 rows = 0;         // MF_SEBI rows written
};

// Replaces the period's rows (every client's) with the client's positions, day by day, in
// one transaction. A first day after the last does nothing.
MfSebiOutcome buildMfSebi(Session& session, const QDate& first, const QDate& last, const QString& client);

// The grid's query: the period's rows summed over the trade dates, sums of 0 left out.
QString mfSebiGridSql(Session& session);  // binds :F, :L

}  // namespace tamvex::zarvo::reports
