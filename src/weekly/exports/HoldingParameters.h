// The holding parameters (the one-row table HOLD_PARA): the member's own demat accounts,
// its PAN and the options of the holding statements. The Export Reports screen loads them
// into its boxes when it opens and saves its boxes over them; other screens read the row.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tamvex {

class Session;

namespace exports {

struct HoldingParameters {
    QString proCode;   // PRO_CODE   "Pro Code"
    QString nBene;     // N_BENE     "BENE ACNO"
    QString bBene;     // B_BENE     "BENE ACNO(B)"
    QString pro;       // PRO        "PRO-ACNO"
    QString coll;      // COLL       "COLL ACNO"
    QString cmColl;    // CM_COLL    "CM COLL ACNO"
    QString nNpool;    // N_NPOOL    "NSDL POOL(N)"
    QString nCpool;    // N_CPOOL    "CDSL POOL(N)"
    QString bNpool;    // B_NPOOL    "NSDL POOL(B)"
    QString bCpool;    // B_CPOOL    "CDSL POOL(B)"
    QString mNpool;    // M_NPOOL    "NSDL POOL(M)"
    QString mCpool;    // M_CPOOL    "CDSL POOL(M)"
    QString clientId;  // CLIENTID   "ClientID"
    QString ignCode;   // IGN_CODE   "Ignore Code"
    bool benMinusPlg = false;      // BEN_MINUS_PLG
    bool holdingMst = false;       // HOLDINGMST
    bool securityDeposit = false;  // SECURITYDEPOSIT
    bool ignNegHold = false;       // IGN_NEGHOLD
    QString memPanNo;  // MEM_PANNO  "Mem PAN.No"
    QString epi;       // EPI        "EPI ACNO"
    QString nsecm;     // NSECM      "NSECM ACNO"

    bool operator==(const HoldingParameters&) const = default;
};

// A text column, the label of its box and the value's member.
struct HoldingParameterField {
    const char* column;
    const char* label;
    QString HoldingParameters::*value;
};
const std::vector<HoldingParameterField>& holdingParameterFields();

// The first row of the owner's HOLD_PARA (made when missing); nullopt when it has none.
std::optional<HoldingParameters> loadHoldingParameters(Session& session);

// A value longer than its column, as the "Validate" message that names its box; nullopt
// when every value fits.
std::optional<QString> holdingParametersTooLong(const HoldingParameters& p);

// Replaces the row with these values (empty text stores NULL, the flags "1" or "0") in one
// transaction; a failure leaves the earlier row. The caller has checked the widths.
void saveHoldingParameters(Session& session, const HoldingParameters& p);

}  // namespace exports
}  // namespace tamvex
