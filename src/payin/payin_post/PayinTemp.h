// CalcPayinTemp: a settlement's pay-in rows computed in one set-wise pass through the work
// table PAYIN_TEMP (a TEMP table of the connection): each client's net delivery of the
// settlement, plus its debit balance in the beneficiary (pool) account, copied into
// BENPAYIN. The refresh, the computation and the removal of ignored scrips are one
// transaction. No command of the pay-in screen runs it.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace payin_post {

struct PayinTempOptions {
    QString settNo{};           // "Sett No"
    QString benCode{};          // "Ben Code"
    bool refresh = false;       // "Refresh Previous Entries"
    bool processAllBene = false;
    bool includeAll = false;    // "Include All": credit balances of the account count too
    QString ignoreScrip{};      // "Ignore Scrip": codes separated by commas, as typed
    bool cusaLedger = false;    // "Dematlgr_Cusa"
    // Shown the settlement's scrips without ISIN (SH_CODE, SH_NAME, ISINCODE, SH_SYMBOL,
    // SH_SERIES); false stops the run. Unset: a Yes/No question listing them.
    std::function<bool(const std::vector<Row>&)> confirmMissingIsin{};
};

struct PayinTempResult {
    qint64 rows = 0;             // BENPAYIN rows written
    bool refused = false;        // a message said why nothing was done
    bool computed = false;       // the settlement had no earlier rows, so rows were computed
    bool stopped = false;        // stopped at the scrips without ISIN
    bool duplicateRates = false; // "Double Closing Rate in Settlement: "
    bool refreshDone = false;    // the run got through: "Refresh Previous Entries" is cleared
};

PayinTempResult CalcPayinTemp(Session& session, const PayinTempOptions& options);

}  // namespace payin_post
}  // namespace tamvex
