// The PARA settings that the weekly balance screens read, loaded when a screen opens so
// that what it shows never depends on which screen was opened before.
#pragma once

#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct FundsParameters {
    QString proClient;                                  // PRO_CLIENT, empty when null
    QString clientPostingDate = QStringLiteral("Y");    // CLIENT_POSTINGDATE: balance table by posting date
    QString ignDisCode = QStringLiteral("N");           // IGN_DISCODE "Y": disabled accounts left out
    QString en7DaysClient = QStringLiteral("Y");        // EN_7DAYS_CLIENT: "Y" client codes, else short codes
    QString bseInitElm = QStringLiteral("N");           // BSE_INITELM
    QString inclCom = QStringLiteral("N");              // INCL_COM "Y": commodity exchanges offered
    QString enhVoucher = QStringLiteral("N");           // ENH_VOUCHER "Y": bank vouchers make a client active
    QString ignCustCode = QStringLiteral("N");          // IGN_CUSTCODE "Y": custodial clients left out
};

// Runs LoadFinancialYear and LoadSeparateDatabases, reads the first PARA row (a null
// column gives its default; no row leaves every default) and puts gClientPostingDate,
// gInclCom, gEnhVoucher, gBseInitElm and gIgnCustCode into the session. The PARA option
// columns must exist (ensureFundsSecuritiesSchema). DbError on failure.
FundsParameters loadFundsParameters(Session& session);

}  // namespace tamvex::fundsec
